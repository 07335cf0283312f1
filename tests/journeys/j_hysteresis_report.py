#!/usr/bin/python3
"""A sample whose collected points hold two scanning curves after its isotherm, with the differential
hysteresis report selected on a DFT model that the journey writes into the settings' models folder, opens in
its window; its Report button opens the report window on the hysteresis results, and the viewer's PDF export prints every
hysteresis page (results, contours, the two maps, the scan distributions): the results table, the model and the scans'
curve names; the contour page is kept as a PNG (pdftoppm) and shows the coloured bands of the contour job."""
import math
import re
import struct
import subprocess
import sys
from pathlib import Path

import journey
import sample_file
import sample_records

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / 'reports' / 'pore' / 'data'))
import hysteresis_records  # noqa: E402

PO_MMHG = 760.0
HYSTERESIS = 128
HYSTERESIS_SUBSET = 345
OPTIONS_SUBSET = 304
MODEL_NAME = 'N2 at 77 K, slit pores'


def step_kernel(pressure_count=90, width_count=8):
    """Pore w fills near p = exp(-12/w) over a thin film: the kernel of the model file."""
    pressures = [math.exp(math.log(1e-6) + (math.log(0.98) - math.log(1e-6)) * i / (pressure_count - 1))
                 for i in range(pressure_count)]
    widths = [4 * (200 / 4) ** (j / (width_count - 1)) for j in range(width_count)]
    kernel = [[0.23 * (0.1 + 0.9 / (1 + math.exp(-(math.log(p) + 12 / w) / 0.15))) * w / 3.5 for w in widths]
              for p in pressures]
    return pressures, widths, kernel


def model_file(pressures, widths, kernel):
    """Version 2: category, type, geometry, bath temperature, four texts, density, pressures, widths, kernel."""
    out = bytes([2]) + struct.pack('<HHHd', 0, 1, 1, 77.3)
    out += b''.join(hysteresis_records.text(t) for t in ('N2', MODEL_NAME, 'test', ''))
    out += struct.pack('<dI', 0.06, len(pressures)) + struct.pack('<%dd' % len(pressures), *pressures)
    out += struct.pack('<I', len(widths)) + struct.pack('<%dd' % len(widths), *widths)
    out += struct.pack('<II', len(kernel), len(widths))
    return out + b''.join(struct.pack('<%dd' % len(row), *row) for row in kernel)


def scanning_points(pressures, kernel):
    """Up to p = 0.27 and down to 0.02, then loops up to 0.43 and 0.98, each loop holding a third more in the
    pores; (p mmHg, q cm3/g) and the adsorption count of the isotherm."""
    areas = [1, 5, 20, 40, 10, 10, 30, 5]
    points = []

    def add(indices, scale):
        for i in indices:
            points.append((pressures[i] * PO_MMHG, sum(k * a * scale for k, a in zip(kernel[i], areas))))

    low = 64
    add(range(0, 81), 1)
    add(range(79, low - 1, -1), 1)
    scale = 1
    for top in (85, 89):
        scale += 1 / 3
        add(range(low + 1, top + 1), scale)
        add(range(top - 1, low - 1, -1), scale)
    return points, 81


def select_hysteresis(subsets):
    record = hysteresis_records.record(2, [1, 1, 1, 1, 1], hysteresis_records.regularization(0, 1),
                                       hysteresis_records.model(0, 1, 1, 77.3, ['N2', MODEL_NAME, 'test', '']))
    out = [(t, sample_records.report_options_record(selected=(HYSTERESIS,)) if t == OPTIONS_SUBSET else p)
           for t, p in subsets if t != HYSTERESIS_SUBSET]
    # The record, then no point exclusions.
    return out + [(HYSTERESIS_SUBSET, record + struct.pack('<I', 0))]


def run(j):
    pressures, widths, kernel = step_kernel()
    (j.settings / 'models').mkdir(exist_ok=True)
    (j.settings / 'models' / 'STEP.DF2').write_bytes(model_file(pressures, widths, kernel))
    points, adsorption = scanning_points(pressures, kernel)
    sample = j.files / 'SCANS.SMP'
    sample.write_bytes(sample_file.sample_bytes(points, adsorption_count=adsorption, bath_temperature=77.3,
                                                line1='Scanning curves', po=PO_MMHG, change=select_hysteresis))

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
