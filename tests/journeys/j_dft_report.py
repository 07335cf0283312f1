#!/usr/bin/python3
"""A sample of the measured MCM-41 adsorption points with the DFT pore-size report selected on the shipped DFT
model (its pore table, the cumulative volume graph with the overlays and the goodness-of-fit graph on, smoothing
off, the model chosen in the sample's stored options), with an overlay measured at 87.3 K that the model does
not fit: the sample's Report button opens the report window with the DFT pages, and the viewer's PDF export
prints the error page first (the overlay's temperature), then the header, the "<=" and ">=" rows and the pore
table, whose widths are the published kernel's and whose areas and pore volume are those of scipy's nnls of that
kernel against the same points, and the goodness of fit with the fit's standard deviation as its subtitle."""
import re
import subprocess

import journey
import dft_reference
import sample_file
from dft_sample import KERNEL, MODEL_NAME, PO_MMHG, select_dft
from isotherm_points import MCM41, adsorption_points


def run(j):
    points = adsorption_points()
    widths = dft_reference.widths(KERNEL)
    volumes = dft_reference.pore_volumes(KERNEL, MCM41)
    # A slit of width w (Å) holding V cm3/g has walls of 2 V / w m²/g.
    areas = [2e4 * v / w for v, w in zip(volumes, widths)]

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
    assert 'Overlay: WARM.SMP' in first and 'not within 2 K of the DFT model %s' % MODEL_NAME in first, (
        'the error page is not first:\n%s' % pages[0][:3000])
    fit = [page for page in pages if 'Goodness of Fit' in page]
    assert fit and re.search(r'Fit standard deviation: [0-9.]+ (mmol/g|cm³/g STP)', fit[0]), (
        'no goodness-of-fit page with its subtitle:\n%s' % text[-3000:])
    text = '\f'.join(page for page in pages if 'Pore Size Distribution' in page and 'Goodness of Fit' not in page)
    for heading in ('MCM-41 reference', MODEL_NAME, 'Pore Size Distribution', 'Fit standard deviation:',
                    'Isotherm branch:', 'Adsorption'):
        assert heading in text, '%r missing from the PDF:\n%s' % (heading, text[:3000])
    rows = [(float(w), float(a)) for w, a in re.findall(r'^\s*([0-9]+\.[0-9]{2})\s+([0-9.eE+-]+)\s*$', text, re.M)]
    # The table holds the kernel's widths from the smallest that the lowest measured pressure leaves unfilled;
    # the volume of the smaller ones is the "<" row.
    first = len(widths) - len(rows)
    assert 0 < first < len(widths) - 10 and all(abs(w - e) <= 0.006 for (w, _), e in zip(rows, widths[first:])), (
        'the pore table\'s widths %r are not the end of the kernel\'s %r' % ([w for w, _ in rows], widths))
    shown = areas[first:]
    for label, sign, width, expected, unit in (
            ('Pore volume in pores', '<', widths[first], sum(volumes[:first]), 'cm³/g'),
            ('Total pore volume in pores', '<=', widths[-1], sum(volumes), 'cm³/g'),
            ('Total surface area in pores', '>=', widths[first], sum(shown), 'm²/g')):
        found = re.search(r'%s\s+%s\s+%s Å\s+:\s+([0-9.]+) %s' % (label, sign, re.escape('%.2f' % width), unit), text)
        assert found, 'no %r row at %.2f:\n%s' % (sign, width, text[:3000])
        value = float(found.group(1))
        assert abs(value - expected) <= 0.02 * expected, '%s %s %.2f: %s printed, scipy gives %.5f' % (
            label, sign, width, value, expected)
    # The fit interpolates the measured points onto the kernel's pressures its own way: each width's area is held
    # to scipy's within half a percent of the whole.
    total = sum(shown)
    for (width, area), expected in zip(rows, shown):
        assert abs(area - expected) <= 0.005 * total, 'area %s printed at %.2f, scipy gives %.3f' % (
            area, width, expected)
    print('DFT: %d widths from %.2f A, total area %.3f m2/g, scipy %.3f' % (len(rows), rows[0][0],
                                                                       sum(a for _, a in rows), total))

if __name__ == '__main__':
    journey.main(run)
