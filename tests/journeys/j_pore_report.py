#!/usr/bin/python3
"""A sample written from the measured MCM-41 isotherm with the BJH adsorption report selected (its tabular
report and cumulative pore-volume plot switched on in the sample's stored options) opens in its window; its
Report button opens the report window with the BJH pages, and the viewer's PDF export prints the tabular
report: the option rows, one "%0.1f - %4.1f" size range per row with its average size, and a cumulative pore
volume that grows from row to row up to the total pore volume of an independent BJH peeling of the same
points (standard BJH without correction, Harkins-Jura thickness, Kelvin factor 9.53 Å)."""
import re
import sys
from pathlib import Path

import journey
import bjh_sample
from report_text import export_pdf_text, wait_report_window

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / 'reports' / 'pore' / 'data'))
import bjh_peeling  # noqa: E402

LIQUID_MOLAR_VOLUME = 34.67  # cm3/mol of liquid nitrogen


def bjh_total_volume(points):
    """The total pore volume of a standard BJH peeling of the branch (tests/reports/pore/data)."""
    return sum(v for _, v in bjh_peeling.selected_intervals('bjh', LIQUID_MOLAR_VOLUME / 22414.0, points))


def run(j):
    sample = j.files / 'MCM41.SMP'
    points = bjh_sample.write_bjh_sample(sample)

    j.start(str(sample))
    window = j.wait_window(has='Report')
    j.click(window, 'Report')
    pages = wait_report_window(j, 'MCM41.SMP')
    j.shot('report-window')
    assert sum('BJH' in p for p in pages) >= 2, 'no BJH tabular and plot pages in the report window: %r' % pages

    text = export_pdf_text(j, j.files / 'MCM41-bjh.PDF')
    assert 'MCM-41 reference' in text, 'the sample is not named in the PDF'
    (j.out / 'bjh.txt').write_text(text)
    for heading in ('BJH Adsorption Report', 'No correction', 'Harkins and Jura', 'Cumulative Pore Volume', 'Adsorptive factor:',
                    'range:', 'Density conversion factor:', 'BJH Adsorption Cumulative Pore Volume'):
        assert heading in text, '%r missing from the PDF:\n%s' % (heading, text[:3000])
    rows = re.findall(r'^\s*([0-9.]+) - +([0-9.]+)\s+([0-9.]+)\s+([0-9.]+)\s+([0-9.]+)', text, re.M)
    assert len(rows) >= 3, 'fewer than three size-range rows in the PDF:\n%s' % text[:4000]
    for upper, lower, average, _, _ in rows:
        assert float(lower) <= float(average) <= float(upper), 'average %s outside %s - %s' % (average, upper, lower)
    cumulative = [float(r[4]) for r in rows]
    assert cumulative == sorted(cumulative) and cumulative[-1] > 0, 'cumulative volume not rising: %r' % cumulative
    total = bjh_total_volume(points)
    assert abs(cumulative[-1] - total) <= 0.6e-5, 'total pore volume %s printed, the peeling gives %.6f' % (
        cumulative[-1], total)
    print('BJH: %d size ranges, total pore volume %.5f cm3/g (peeling %.6f)' % (len(rows), cumulative[-1], total))


journey.main(run)
