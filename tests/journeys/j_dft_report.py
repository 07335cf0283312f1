#!/usr/bin/python3
"""A DFT model written into the settings' models/ folder (a kernel over the measured MCM-41 adsorption points)
and a sample of those points with the DFT pore-size report selected (its pore table, the cumulative volume
graph with the overlays and the goodness-of-fit graph on, smoothing off, the model chosen in the sample's
stored options), with an overlay measured at 87.3 K that the model does not fit: the sample's Report button
opens the report window with the DFT pages, and the viewer's PDF export prints the error page first (the
overlay's temperature), then the header, the "<=" and ">=" rows and the pore table, whose widths and
incremental areas equal scipy.optimize.nnls of that kernel against the same points, in Å and m²/g, and the
goodness of fit with the fit's standard deviation as its subtitle."""
import re
import subprocess

import journey
import sample_file
from dft_sample import PO_MMHG, select_dft, write_model
from isotherm_points import adsorption_points


def scipy_areas(kernel, quantities):
    program = ('import sys, json, numpy\nfrom scipy.optimize import nnls\nk, q = json.load(sys.stdin)\n'
               'print(json.dumps(list(nnls(numpy.array(k), numpy.array(q), maxiter=5000)[0])))')
    import json
    out = subprocess.run(['/usr/bin/python3', '-c', program], input=json.dumps([kernel, quantities]),
                         capture_output=True, text=True, check=True).stdout
    return json.loads(out)


def run(j):
    points = adsorption_points()
    _, widths, kernel = write_model(j, points)
    # The model's pressures are the measured ones but the two ends: the targets are the measured quantities.
    areas = scipy_areas(kernel, [q for _, q in points[1:-1]])

    sample = j.files / 'MCM41.SMP'
    overlay = j.files / 'WARM.SMP'
    measured = [(p * PO_MMHG, q) for p, q in points]
    overlay.write_bytes(sample_file.sample_bytes(measured, line1='Warm overlay', po=PO_MMHG, bath_temperature=87.3,
                                                 change=select_dft))
    sample.write_bytes(sample_file.sample_bytes(measured, line1='MCM-41 reference', po=PO_MMHG,
                                                change=lambda subsets: select_dft(subsets, str(overlay))))
    j.start(str(sample))
    window = j.wait_window(has='Report')
    j.click(window, 'Report')
    title = re.compile(r'^Report: .*MCM41\.SMP$')
    j.wait_for(lambda: j.refresh(j.main).control(title), 'the report window of MCM41.SMP')
    j.shot('report-window')
    pages = [c['text'] for c in j.refresh(j.main).controls if c['class'] == 'CReportPageWin']
    assert any('DFT Pore Size' in p for p in pages), 'no DFT page in the report window: %r' % pages

    pdf = j.files / 'MCM41-dft.PDF'
    j.click(j.main, 'PDF', id=100)
    chooser = j.choose_file(pdf)
    j.wait_gone(chooser)
    j.wait_file(pdf)
    text = subprocess.run(['pdftotext', '-layout', str(pdf), '-'], capture_output=True, text=True, check=True).stdout
    (j.out / 'dft.txt').write_text(text)
    pages = text.split('\f')
    first = ' '.join(pages[0].split())
    assert 'Overlay: WARM.SMP' in first and 'not within 2 K of the DFT model Journey slit kernel' in first, (
        'the error page is not first:\n%s' % pages[0][:3000])
    fit = [page for page in pages if 'Goodness of Fit' in page]
    assert fit and re.search(r'Fit standard deviation: [0-9.]+ (mmol/g|cm³/g STP)', fit[0]), (
        'no goodness-of-fit page with its subtitle:\n%s' % text[-3000:])
    text = '\f'.join(page for page in pages if 'Pore Size Distribution' in page and 'Goodness of Fit' not in page)
    for heading in ('MCM-41 reference', 'Journey slit kernel', 'Pore Size Distribution', 'Fit standard deviation:',
                    'Isotherm branch:', 'Adsorption'):
        assert heading in text, '%r missing from the PDF:\n%s' % (heading, text[:3000])
    # The summary rows: the volume up to the largest width, the area from the smallest.
    for label, sign, width in (('Total pore volume in pores', '<=', widths[-1]),
                               ('Total surface area in pores', '>=', widths[0])):
        assert re.search(r'%s\s+%s\s+%s' % (label, sign, re.escape('%.2f' % width)), text), 'no %r row:\n%s' % (
            sign, text[:3000])
    rows = re.findall(r'^\s*([0-9]+\.[0-9]{2})\s+([0-9.eE+-]+)\s*$', text, re.M)
    assert len(rows) == len(widths), 'the pore table has %d rows, the kernel %d widths:\n%s' % (
        len(rows), len(widths), text[:4000])
    total = sum(areas)
    for (width, area), w, expected in zip(rows, widths, areas):
        assert abs(float(width) - w) <= 0.006, 'width %s printed, %.4f in the kernel' % (width, w)
        assert abs(float(area) - expected) <= 0.0006 + 2e-7 * total, 'area %s printed at %s, scipy gives %.6f' % (
            area, width, expected)
    print('DFT: %d widths, total area %.3f m2/g as scipy gives' % (len(rows), total))


if __name__ == '__main__':
    journey.main(run)
