#!/usr/bin/python3
"""A sample whose collected points hold two scanning curves after its isotherm, with the differential hysteresis
report selected on the shipped DFT model, opens in its window; its Report button opens the report window on the
hysteresis results, and the viewer's PDF export prints every hysteresis page (results, contours, the two maps, the
scan distributions): the results table, the model and the scans' curve names; the contour page is kept as a PNG
(pdftoppm) and shows the coloured bands of the contour job."""
import re
import subprocess

import journey  # first: it puts lib/ on the path
import hysteresis_sample  # noqa: E402

MODEL_NAME = hysteresis_sample.MODEL_NAME


def run(j):
    sample = j.files / 'SCANS.SMP'
    hysteresis_sample.write(sample)

    j.start(str(sample))
    window = j.wait_window(has='Report')
    j.click(window, 'Report')
    title = re.compile(r'^Report: .*SCANS\.SMP$')
    j.wait_for(lambda: j.refresh(j.main).control(title), 'the report window of SCANS.SMP', timeout=60)
    j.shot('report-window')
    pages = [c['text'] for c in j.refresh(j.main).controls if c['class'] == 'CReportPageWin']
    assert any('Differential Hysteresis Results' in p for p in pages), 'no hysteresis results page: %r' % pages

    pdf = j.files / 'SCANS-hysteresis.PDF'
    j.click(j.main, 'PDF', id=100)
    chooser = j.choose_file(pdf)
    j.wait_gone(chooser)
    j.wait_file(pdf)
    text = subprocess.run(['pdftotext', '-layout', str(pdf), '-'], capture_output=True, text=True, check=True).stdout
    text = text.replace('\ufb00', 'ff').replace('\ufb01', 'fi')
    (j.out / 'hysteresis.txt').write_text(text)
    for part in ('Scanning curves', 'Differential Hysteresis Results', 'Total added pore volume:',
                 'Total pore volume of the last scan:', MODEL_NAME, 'Differential Hysteresis Contours',
                 'Differential Hysteresis Density Map', 'Differential Hysteresis Volume Map',
                 'DFT Distributions of the Scans', 'Scan 3,'):
        assert part in text, '%r missing from the PDF:\n%s' % (part, text[:3000])
    added = float(re.search(r'Total added pore volume:\s+([0-9.]+)', text).group(1))
    assert added > 0.001, 'no pore volume added by the scans: %s' % added

    info = subprocess.run(['pdfinfo', str(pdf)], capture_output=True, text=True, check=True).stdout
    count = int(re.search(r'Pages:\s+(\d+)', info).group(1))
    contour = next(n for n in range(1, count + 1) if 'Differential Hysteresis Contours' in subprocess.run(
        ['pdftotext', '-f', str(n), '-l', str(n), str(pdf), '-'], capture_output=True, text=True,
        check=True).stdout.replace('\ufb00', 'ff'))
    stem = j.out / 'contour-page'
    subprocess.run(['pdftoppm', '-f', str(contour), '-l', str(contour), '-r', '50', '-singlefile', str(pdf),
                    str(stem)], check=True)
    subprocess.run(['pdftoppm', '-f', str(contour), '-l', str(contour), '-r', '50', '-png', '-singlefile',
                    str(pdf), str(stem)], check=True)
    data = (j.out / 'contour-page.ppm').read_bytes()
    (j.out / 'contour-page.ppm').unlink()
    header = data.split(b'\n', 3)
    width, height = map(int, header[1].split())
    pixels = header[3]
    coloured = sum(1 for i in range(0, width * height * 3, 3)
                   if max(pixels[i:i + 3]) - min(pixels[i:i + 3]) > 80)
    assert coloured > width * height // 20, 'the contour page has no coloured bands (%d pixels)' % coloured
    print('hysteresis: %d pages in the report window, added pore volume %.6f cm3/g, contour page %d with %d '
          'coloured pixels' % (len(pages), added, contour, coloured))


journey.main(run)
