#!/usr/bin/python3
"""A sample written from the measured MCM-41 isotherm with the Freundlich, Temkin, Dubinin (both methods) and
summary reports selected, the summary holding four pass/fail tests (one passing, one below its lower limit, one
above its upper limit, one whose source, BJH desorption, has no branch to work on); its Report button opens the report window
and the viewer's PDF export prints the Freundlich, Temkin, both Dubinin and the summary pages in that order, the
summary's BET area equal to an independent least-squares fit of the same points with numpy, and the verdicts.
report-files on the same sample with the silica and NaY samples as overlays adds the overlays' curves to the
Dubinin transform plots, whose legends name them.
The BET report fits 0.05 to 0.20 and the t-plot is selected: in the PDF (pdftocairo -svg, pdftotext -bbox) the BET
transform plot draws every point of the table its range considers, the fitted and the others, inside its axes, the
t-plot draws each of its data table's points, no legend reads "Twin", and the text of a table without rows lies
below that table's title. A sample without density data (report-files, without fluid files) shows the density
conversion message on its t-plot and Dubinin-Astakhov pages where the micropore volumes stand, not 0.000000."""
import csv
import re
import struct
import subprocess
from pathlib import Path

import numpy

import journey
import pdf_plots
import sample_file
from isotherm_points import ISOTHERMS, adsorption_points
import sample_records
from subset_file import cstr

PO_MMHG = 760.0
STP_CM3_PER_MMOL = 22.414
SIGMA_NM2 = 0.162
SELECTED = (113, 114, 109, 103, 105, 100)
BET_FIT = (0.05, 0.20)
BET_RANGE = (0.05, 0.3)
DENSITY_MESSAGE = 'The density conversion factor is not above 0.'


def expected_bet_area(points):
    x = numpy.array([p for p, _ in points if BET_FIT[0] <= p <= BET_FIT[1]])
    q = numpy.array([q for p, q in points if BET_FIT[0] <= p <= BET_FIT[1]])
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


def bet_record():
    """Subset 311, version 7: the axes scaling themselves, the tabular part and the transform plot, included in
    the summary; the default corners and pressure table; the points considered from 0.05 to 0.3, fitted over
    BET_FIT; no point flags."""
    corner = lambda x, y: struct.pack('<Hdd', 2, x, y)
    targets = (0.05, 0.125, 0.2, 0.275, 0.35)
    table = sample_records.pressure_table([sample_records.pressure_point(0.0, p, 0.0, step_start=s)
                                           for s, p in zip((0.0,) + targets[:-1], targets)])
    return (b'\x07' + struct.pack('<6H', 1, 1, 0, 0, 1, 1) + struct.pack('<4H', 1, 1, 0, 1) + corner(0.0, 0.0) +
            corner(1.0, 99.999999) + corner(0.0, 0.0) + corner(1.0, 9999.9999) + table +
            struct.pack('<BddH', 2, BET_RANGE[0], BET_RANGE[1], 1) + struct.pack('<ddH', BET_FIT[0], BET_FIT[1], 0) +
            struct.pack('<I', 0))


def test_entry(kind, lower_on, upper_on, lower, upper, upper_text='', lower_text=''):
    return (struct.pack('<BHHHHdddd', 2, 1, kind, lower_on, upper_on, 0.3, 0.3, lower, upper) + cstr(upper_text) +
            cstr(lower_text))


def summary_record():
    """Subset 306, version 11: every row on, four tests (BET area twice, DR area, BJH desorption area, which the
    sample's adsorption branch alone cannot give)."""
    flags = lambda n: struct.pack('<%dH' % n, *([1] * n))
    tests = (test_entry(1, 1, 1, 100.0, 5000.0) + test_entry(1, 1, 0, 5000.0, 0.0, '', 'Area too small') +
             test_entry(18, 0, 1, 0.0, 100.0, 'Micropores too large') + test_entry(6, 1, 0, 1.0, 0.0))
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
                out += [(319, dubinin_record(overlays is not None)), (306, summary_record()), (311, bet_record())]
        return out
    return apply


def points_of(name):
    with open(ISOTHERMS / name) as f:
        rows = [r for r in csv.DictReader(f) if r['branch'] == 'adsorption']
    return [(float(r['relative_pressure']) * PO_MMHG, float(r['quantity_mmol_per_g']) * STP_CM3_PER_MMOL)
            for r in rows]


def drawn_points(pdf, pages, title):
    """The markers of the plot whose title (and subtitle) reads so, as (x, y) values of its axes' scales."""
    for number, page in enumerate(pages, 1):
        heading = pdf_plots.find_phrase(page, title)
        if not heading:
            continue
        box = (0.0, heading[3], 10000.0, 10000.0)
        sx = pdf_plots.axis_scale(pdf_plots.x_ticks(page, box), 1)
        sy = pdf_plots.axis_scale(pdf_plots.y_ticks(page, box), 2)
        return [((x - sx[1]) / sx[0], (y - sy[1]) / sy[0], abs(2.0 / sx[0]), abs(2.0 / sy[0]))
                for x, y, _ in pdf_plots.markers(pdf, number)]
    raise AssertionError('no plot titled %r in the PDF' % title)


def missing(points, drawn, with_y=True):
    """The points no marker is drawn at (within 2 pt)."""
    return [(x, y) for x, y in points
            if not any(abs(x - mx) <= tx and (not with_y or abs(y - my) <= ty) for mx, my, tx, ty in drawn)]


def tplot_rows(text):
    """(thickness, quantity) of the rows of the t-plot's data table."""
    rows = []
    for page in text.split('\f'):
        if 't-Plot Report Data' not in page:
            continue
        for line in page[page.find('t-Plot Report Data'):].splitlines():
            tokens = line.split()
            if len(tokens) >= 3 and all(pdf_plots.NUMBER.match(t) for t in tokens[:3]):
                rows.append((float(tokens[1]), float(tokens[2])))
    return rows


def check_plots(pdf, text, points):
    """The BET transform plot draws every point its range considers, the t-plot every point of its data table;
    no legend says "Twin"; the summary's title-only table writes its no-rows text below the title."""
    pages = pdf_plots.words(pdf)
    considered = [(p, 0.0) for p, _ in points if BET_RANGE[0] <= p <= BET_RANGE[1]]
    lost = missing(considered, drawn_points(pdf, pages, 'BET Surface Area Plot'), with_y=False)
    assert not lost, 'the BET plot draws no marker at P/Po %r of %d considered' % (lost, len(considered))
    rows = tplot_rows(text)
    assert len(rows) >= 20, 't-plot data table of %d rows' % len(rows)
    lost = missing(rows, drawn_points(pdf, pages, 't-Plot Harkins and Jura'))
    assert not lost, 'the t-plot draws no marker at %r of its %d points' % (lost, len(rows))
    assert 'Twin' not in text, 'a legend reads "Twin"'
    summary = next(page for page in pages if pdf_plots.find_phrase(page, 'Summary Report'))
    title = pdf_plots.find_phrase(summary, 'Summary Report')
    empty = pdf_plots.find_phrase(summary, 'No data in this table.')
    assert empty and empty[1] >= title[3] - 0.5, 'the no-rows text at %r, its title at %r' % (empty, title)
    return len(considered), len(rows)


def report_files_text(j, sample):
    """The report-files PDF of the sample, as pdftotext -layout reads it."""
    binary = Path(j.program).parent / 'report-files'
    source = Path(__file__).resolve().parents[2]
    out = j.files / ('out-' + sample.stem)
    out.mkdir()
    run = subprocess.run([str(binary), str(source / 'resources'), str(sample), str(out)], capture_output=True,
                         text=True, timeout=60 * journey.load_factor())
    assert run.returncode == 0, 'report-files answered %d: %s' % (run.returncode, run.stderr)
    return subprocess.run(['pdftotext', '-layout', str(out / (sample.stem + '.PDF')), '-'], capture_output=True,
                          text=True, check=True).stdout


def report_files_with_overlays(j, points):
    overlays = []
    for name, data in (('SILICA', 'silica-n2-77k.csv'), ('NAY', 'nay-n2-77k.csv')):
        path = j.files / (name + '.SMP')
        path.write_bytes(sample_file.sample_bytes(points_of(data), line1=name, po=PO_MMHG, change=choose_reports()))
        overlays.append(str(path))
    sample = j.files / 'OVER.SMP'
    sample.write_bytes(sample_file.sample_bytes([(p * PO_MMHG, q) for p, q in points], line1='MCM-41 overlays',
                                                po=PO_MMHG, change=choose_reports(overlays)))
    text = report_files_text(j, sample)
    for title in ('Dubinin-Radushkevich Plot', 'Dubinin-Astakhov Plot', 'Summary Report', 'Freundlich Results'):
        assert title in text, '%r missing from the report-files PDF' % title
    # Each transform plot's legend names the sample and both overlays by file and title.
    for plot in ('Dubinin-Radushkevich Plot', 'Dubinin-Astakhov Plot'):
        legend = text[text.find(plot):text.find(plot) + 1500]
        for name in ('OVER: MCM-41 overlays', 'SILICA: SILICA', 'NAY: NAY'):
            assert name in legend, '%r missing from the legend of the %s:\n%s' % (name, plot, legend)
    return len(text)


def without_density(j, points):
    """A sample whose gas has no liquid density (and no fluid files to give one): the t-plot's and the
    Dubinin-Astakhov micropore volumes say why they are missing."""
    sample = j.files / 'NODENSITY.SMP'
    sample.write_bytes(sample_file.sample_bytes([(p * PO_MMHG, q) for p, q in points], line1='MCM-41 no density',
                                                po=PO_MMHG, change=choose_reports(), density=False))
    text = report_files_text(j, sample)
    rows = {}
    for label in ('Micropore Volume:', 'Micropore volume:'):
        rows[label] = [line for line in text.splitlines() if line.strip().startswith(label)]
        assert rows[label], 'no %r row in the PDF of the sample without density data' % label
        for line in rows[label]:
            assert DENSITY_MESSAGE in line and '0.000000' not in line, 'the row reads %r' % line
    return sum(len(r) for r in rows.values())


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
    considered, tplot = check_plots(pdf, text, points)
    size = report_files_with_overlays(j, points)
    messages = without_density(j, points)
    print('summary BET area %s m2/g (numpy %.6f); parts at %r; BET plot draws its %d considered points, the t-plot '
          'its %d; report-files PDF of %d characters; %d volume rows without a density factor say so' % (
              found.group(1), area, places, considered, tplot, size, messages))


journey.main(run)
