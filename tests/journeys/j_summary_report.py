#!/usr/bin/python3
"""A sample written from the measured MCM-41 isotherm with the Freundlich, Temkin, Dubinin (both methods) and
summary reports selected, the summary holding four pass/fail tests (one passing, one below its lower limit, one
above its upper limit, one whose source report, BJH adsorption, is not selected); its Report button opens the report window
and the viewer's PDF export prints the Freundlich, Temkin, both Dubinin and the summary pages in that order, the
summary's BET area equal to an independent least-squares fit of the same points with numpy, and the verdicts.
report-files on the same sample with the silica and NaY samples as overlays adds the overlays' curves to the
Dubinin transform plots, whose legends name them."""
import csv
import re
import struct
import subprocess
from pathlib import Path

import numpy

import journey
import sample_file
from isotherm_points import ISOTHERMS, adsorption_points
import sample_records
from subset_file import cstr

PO_MMHG = 760.0
STP_CM3_PER_MMOL = 22.414
SIGMA_NM2 = 0.162
SELECTED = (113, 114, 109, 103, 100)


def expected_bet_area(points):
    x = numpy.array([p for p, _ in points if 0.05 <= p <= 0.3])
    q = numpy.array([q for p, q in points if 0.05 <= p <= 0.3])
    slope, intercept = numpy.polyfit(x, x / ((1 - x) * q), 1)
    return SIGMA_NM2 * 6.02214129e23 / ((slope + intercept) * 2.2414e22)


def plot(flags=(1, 1, 1, 1, 0)):
    return struct.pack('<5H', *flags) + struct.pack('<H2d', 2, 0.0, 0.0) + struct.pack('<H2d', 2, 1.0, 1000.0)


def dubinin_record(overlays=False):
    """Subset 319, version 5: both methods with a fitted exponent, the tables (and with overlays the transform
    plots with their overlays); no point flags."""
    ads = [('N2', 0.33), ('Ar', 0.267), ('CO2', 0.461)] + [('', 0.0)] * 5
    return (b'\x05' + struct.pack('<3H', 1, 1, 1) + struct.pack('<4H', 1, 1 if overlays else 0, 0, 0) +
            struct.pack('<d', 2.0) + b'\x01' + plot() + b'\x02' + plot((1, 1, 1, 1, 1 if overlays else 0)) + struct.pack('<4d', 0.0001, 0.05, 0.0001, 0.05) +
            struct.pack('<H', 0) + b'\x01' + struct.pack('<6H', 2, 1, 3, 4, 5, 6) + b'\x01' +
            b''.join(b'\xe0' + cstr(n) + struct.pack('<2d', v, 0.0) for n, v in ads) +
            struct.pack('<BddH', 2, 0.0, 1.0, 1) + struct.pack('<I', 0))


def test_entry(kind, lower_on, upper_on, lower, upper, upper_text='', lower_text=''):
    return (struct.pack('<BHHHHdddd', 2, 1, kind, lower_on, upper_on, 0.3, 0.3, lower, upper) + cstr(upper_text) +
            cstr(lower_text))


def summary_record():
    """Subset 306, version 11: every row on, four tests (BET area twice, DR area, BJH adsorption area)."""
    flags = lambda n: struct.pack('<%dH' % n, *([1] * n))
    tests = (test_entry(1, 1, 1, 100.0, 5000.0) + test_entry(1, 1, 0, 5000.0, 0.0, '', 'Area too small') +
             test_entry(18, 0, 1, 0.0, 100.0, 'Micropores too large') + test_entry(5, 1, 0, 1.0, 0.0))
    return (b'\x0b' + flags(2) + struct.pack('<d', 0.0) + flags(7) + struct.pack('<d', 0.95) + flags(1) +
            struct.pack('<d', 0.95) + flags(6) + flags(3) + flags(2) + flags(1) + flags(9) + tests + flags(6) +
            flags(1) + flags(1) + struct.pack('<I', 0))


def options_with_overlays(overlays):
    """Report options version 4 with the overlay list's paths."""
    ids = list(SELECTED) + [0] * (30 - len(SELECTED))
    pairs = [(p, '') for p in overlays] + [('', '')] * (25 - len(overlays))
    return (bytes([4]) + struct.pack('<HH', 4, len(SELECTED)) + struct.pack('<30H', *ids) + cstr('Journey reports') +
            struct.pack('<HH', 0, 0) + bytes([5]) + b''.join(cstr(a) + cstr(b) for a, b in pairs) +
            struct.pack('<dH', 9.53, 0) + bytes([1]) + struct.pack('<I', 0))


def choose_reports(overlays=None):
    def apply(subsets):
        out = []
        for t, p in subsets:
            out.append((t, options_with_overlays(overlays or []) if t == 304 else p))
            if t == 304:
                out += [(319, dubinin_record(overlays is not None)), (306, summary_record())]
        return out
    return apply


def points_of(name):
    with open(ISOTHERMS / name) as f:
        rows = [r for r in csv.DictReader(f) if r['branch'] == 'adsorption']
    return [(float(r['relative_pressure']) * PO_MMHG, float(r['quantity_mmol_per_g']) * STP_CM3_PER_MMOL)
            for r in rows]


def report_files_with_overlays(j, points):
    overlays = []
    for name, data in (('SILICA', 'silica-n2-77k.csv'), ('NAY', 'nay-n2-77k.csv')):
        path = j.files / (name + '.SMP')
        path.write_bytes(sample_file.sample_bytes(points_of(data), line1=name, po=PO_MMHG, change=choose_reports()))
        overlays.append(str(path))
    sample = j.files / 'OVER.SMP'
    sample.write_bytes(sample_file.sample_bytes([(p * PO_MMHG, q) for p, q in points], line1='MCM-41 overlays',
                                                po=PO_MMHG, change=choose_reports(overlays)))
    binary = Path(j.program).parent / 'report-files'
    source = Path(__file__).resolve().parents[2]
    out = j.files / 'out'
    out.mkdir()
    run = subprocess.run([str(binary), str(source / 'resources'), str(sample), str(out)], capture_output=True,
                         text=True, timeout=60 * journey.load_factor())
    assert run.returncode == 0, 'report-files answered %d: %s' % (run.returncode, run.stderr)
    text = subprocess.run(['pdftotext', '-layout', str(out / 'OVER.PDF'), '-'], capture_output=True, text=True,
                          check=True).stdout
    for title in ('Dubinin-Radushkevich Plot', 'Dubinin-Astakhov Plot', 'Summary Report', 'Freundlich Results'):
        assert title in text, '%r missing from the report-files PDF' % title
    # Each transform plot's legend names the sample and both overlays by file and title.
    for plot in ('Dubinin-Radushkevich Plot', 'Dubinin-Astakhov Plot'):
        legend = text[text.find(plot):text.find(plot) + 1500]
        for name in ('OVER: MCM-41 overlays', 'SILICA: SILICA', 'NAY: NAY'):
            assert name in legend, '%r missing from the legend of the %s:\n%s' % (name, plot, legend)
    return len(text)


def run(j):
    points = adsorption_points()
    sample = j.files / 'MCM41.SMP'
    sample.write_bytes(sample_file.sample_bytes([(p * PO_MMHG, q) for p, q in points], line1='MCM-41 models',
                                                po=PO_MMHG, change=choose_reports()))
    area = expected_bet_area(points)

    j.start(str(sample))
    window = j.wait_window(has='Report')
    j.click(window, 'Report')
    title = re.compile(r'^Report: .*MCM41\.SMP$')
    j.wait_for(lambda: j.refresh(j.main).control(title), 'the report window of MCM41.SMP')
    j.shot('report-window')

    pdf = j.files / 'MCM41-models.PDF'
    j.click(j.main, 'PDF', id=100)
    chooser = j.choose_file(pdf)
    j.wait_gone(chooser)
    j.wait_file(pdf)
    j.shot('exported')
    text = subprocess.run(['pdftotext', '-layout', str(pdf), '-'], capture_output=True, text=True, check=True).stdout
    # The report list's order: the summary first, then the model types.
    order = ['Summary Report', 'Freundlich Results', 'Temkin Results', 'Dubinin-Radushkevich Results',
             'Dubinin-Astakhov Results']
    places = [text.find(h) for h in order]
    assert all(p >= 0 for p in places), 'missing from the PDF: %r\n%s' % (
        [h for h, p in zip(order, places) if p < 0], text[:4000])
    assert places == sorted(places), 'the parts are out of order: %r' % list(zip(order, places))
    summary = text[places[0]:places[1]]
    found = re.search(r'BET Surface Area:\s+([-0-9.]+)', summary)
    assert found, 'no BET row in the summary:\n%s' % summary[:3000]
    assert abs(float(found.group(1)) - area) <= 0.5e-4 * 1.001 + 1e-9 * area, \
        'summary BET area %s, numpy gives %.6f' % (found.group(1), area)
    for verdict in ('Passed', 'Failed: below the lower limit', 'Area too small', 'Failed: above the upper limit',
                    'Micropores too large', 'Not evaluated'):
        assert verdict in summary, '%r missing from the summary:\n%s' % (verdict, summary[:4000])
    for row in ('Characteristic energy', 'Micropore volume', 'Freundlich exponent n'):
        assert row in text, '%r missing from the PDF' % row
    size = report_files_with_overlays(j, points)
    print('summary BET area %s m2/g (numpy %.6f); parts at %r; report-files PDF of %d characters' % (
        found.group(1), area, places, size))


journey.main(run)
