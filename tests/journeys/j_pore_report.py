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
import csv
import re
import struct
import subprocess
import sys
from pathlib import Path

import journey
import sample_file
import sample_records

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / 'reports' / 'pore' / 'data'))
import bjh_peeling  # noqa: E402
import bjh_records  # noqa: E402
import hkmp_records  # noqa: E402

PO_MMHG = 760.0
STP_CM3_PER_MMOL = 22.414
DATA = Path('/work/shared/data/isotherms/mcm41-n2-77k.csv')
BJH_ADSORPTION = 106
BJH_ADSORPTION_SUBSET = 315
HK = 108
HK_SUBSET = 317
OPTIONS_SUBSET = 304


def adsorption_points():
    with open(DATA) as f:
        rows = [r for r in csv.DictReader(f) if r['branch'] == 'adsorption']
    return [(float(r['relative_pressure']), float(r['quantity_mmol_per_g']) * STP_CM3_PER_MMOL) for r in rows]


LIQUID_MOLAR_VOLUME = 34.67  # cm3/mol of liquid nitrogen


def bjh_total_volume(points):
    """The total pore volume of a standard BJH peeling of the branch (tests/reports/pore/data)."""
    return sum(v for _, v in bjh_peeling.selected_intervals('bjh', LIQUID_MOLAR_VOLUME / 22414.0, points))


def liquid_volume_table():
    """The empty compressibility table with a liquid molar volume of nitrogen (34.67 cm3/mol, that is
    0.0015468 cm3 liquid per cm3 STP) from 70 to 80 K, the density conversion of the pore volumes."""
    u8, i32, u32, f64, darray = (sample_records.u8, sample_records.i32, sample_records.u32, sample_records.f64,
                                 sample_records.darray)
    return (u8(7) + i32(1) + f64(0.0, 1.0) + i32(0) + f64(0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0) + darray([]) +
            darray([70.0, 80.0]) + u32(0, 0) + darray([]) + darray([]) + darray([]) + darray([34.67, 34.67]))


def select_bjh(subsets):
    empty = sample_records.compressibility_table()
    subsets = [(t, p.replace(empty, liquid_volume_table()) if empty in p else p) for t, p in subsets]
    out = [(t, sample_records.report_options_record(selected=(BJH_ADSORPTION, HK)) if t == OPTIONS_SUBSET else p)
           for t, p in subsets if t not in (BJH_ADSORPTION_SUBSET, HK_SUBSET)]
    # Each record, then no point exclusions.
    return out + [(BJH_ADSORPTION_SUBSET, bjh_records.journey_record(correction=0) + struct.pack('<I', 0)),
                  (HK_SUBSET, hkmp_records.hk_journey_record() + struct.pack('<I', 0))]


def run(j):
    points = adsorption_points()
    sample = j.files / 'MCM41.SMP'
    sample.write_bytes(sample_file.sample_bytes([(p * PO_MMHG, q) for p, q in points], line1='MCM-41 reference',
                                                po=PO_MMHG, change=select_bjh))

    j.start(str(sample))
    window = j.wait_window(has='Report')
    j.click(window, 'Report')
    title = re.compile(r'^Report: .*MCM41\.SMP$')
    j.wait_for(lambda: j.refresh(j.main).control(title), 'the report window of MCM41.SMP')
    j.shot('report-window')
    pages = [c['text'] for c in j.refresh(j.main).controls if c['class'] == 'CReportPageWin']
    assert sum('BJH' in p for p in pages) >= 2, 'no BJH tabular and plot pages in the report window: %r' % pages

    pdf = j.files / 'MCM41-bjh.PDF'
    j.click(j.main, 'PDF', id=100)
    chooser = j.choose_file(pdf)
    j.wait_gone(chooser)
    j.wait_file(pdf)
    text = subprocess.run(['pdftotext', '-layout', str(pdf), '-'], capture_output=True, text=True, check=True).stdout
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
