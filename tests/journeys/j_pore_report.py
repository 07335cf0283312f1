#!/usr/bin/python3
"""A sample written from the measured MCM-41 isotherm with the BJH adsorption and the Horvath-Kawazoe reports
selected (the BJH tabular report and cumulative pore-volume plot, the HK tabular report and cumulative plot
switched on in the sample's stored options) opens in its window; its Report button opens the report window
with the BJH and HK pages, and the viewer's PDF export prints the tabular reports: the BJH option rows, one
"%0.1f - %4.1f" size range per row with its average size, and a cumulative pore volume that grows from row to
row up to the total pore volume of an independent BJH peeling of the same points (standard BJH without
correction, Harkins-Jura thickness, Kelvin factor 9.53 Å); the HK model text, its maximum pore volume and a
row per point of the range below 0.18 whose cumulative pore volume is the quantity adsorbed times the density
conversion factor."""
import re
import sys
from pathlib import Path

import journey
import bjh_sample
from report_text import export_pdf_text, wait_report_window

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / 'reports' / 'pore' / 'data'))
import bjh_peeling  # noqa: E402

LIQUID_MOLAR_VOLUME = 34.67  # cm3/mol of liquid nitrogen
STP_CM3_PER_MMOL = bjh_sample.STP_CM3_PER_MMOL


def bjh_total_volume(points):
    """The total pore volume of a standard BJH peeling of the branch (tests/reports/pore/data)."""
    return sum(v for _, v in bjh_peeling.selected_intervals('bjh', LIQUID_MOLAR_VOLUME / 22414.0, points))


def run(j):
    sample = j.files / 'MCM41.SMP'
    points = bjh_sample.write_bjh_sample(sample, hk=True)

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
    check_hk(text, points)
    print('BJH: %d size ranges, total pore volume %.5f cm3/g (peeling %.6f)' % (len(rows), cumulative[-1], total))


def check_hk(text, points):
    """The HK tabular report: its model, its facts and one row per point of the range, each row's relative
    pressure, quantity and cumulative volume (quantity times 0.0015468) as printed, the widths rising."""
    for heading in ('Horvath-Kawazoe Tabular Report', 'Original HK (slit pore geometry)', 'Maximum pore volume',
                    'Median pore width', 'Horvath-Kawazoe Cumulative Pore Volume Plot'):
        assert heading in text, '%r missing from the PDF:\n%s' % (heading, text[:3000])
    used = [(p, q) for p, q in points if 1e-9 <= p <= 0.18]
    rows = re.findall(r'^\s*([0-9.]+)\s+(0\.[0-9]{9})\s+([0-9.]+)\s+([0-9.]+)\s+(0\.[0-9]{4})\s+(-?[0-9.]+)\s*$',
                      text, re.M)
    assert len(rows) == len(used), 'HK rows %d, points in the range %d:\n%s' % (len(rows), len(used), text[-4000:])
    factor = LIQUID_MOLAR_VOLUME / 22414.0
    for (absolute, relative, quantity, width, cumulative, _), (p, q) in zip(rows, used):
        assert abs(float(relative) - p) <= 1e-9, 'relative pressure %s for %.9f' % (relative, p)
        # The quantity shows in the display unit, mmol/g.
        assert abs(float(quantity) - q / STP_CM3_PER_MMOL) <= 1e-5 * q / STP_CM3_PER_MMOL + 1e-5, 'quantity %s for %.5f' % (quantity, q)
        assert abs(float(cumulative) - q * factor) <= 1e-4, 'cumulative %s for %.5f' % (cumulative, q * factor)
    widths = [float(r[3]) for r in rows]
    assert widths == sorted(widths), 'HK pore widths not rising: %r' % widths
    print('HK: %d points, pore widths %.3f to %.3f' % (len(rows), widths[0], widths[-1]))


if __name__ == '__main__':
    journey.main(run)
