#!/usr/bin/python3
"""A sample written from the measured MCM-41 isotherm with the BET report selected opens in its window on the
BET interactive window, the sample window's view named after the report: the BET plot, the result table (from
the top left corner of its page), the isotherm plot and the range graph. The upper marker of the fit range on the
isotherm fit plot is dragged with the mouse; both fit-range graphs show the new range, the sample is saved and keeps
it (its BET record read back by a reader of the record's layout), and the report of the saved sample gives numpy's
BET surface area for that range."""
import re
import struct
import subprocess

import numpy

import journey
from sample_window import drag, graphs_beside_table, marker_columns, save_and_read, screen
import sample_file
from isotherm_points import adsorption_points
import sample_records

PO_MMHG = 760.0
STP_CM3_PER_MMOL = 22.414
SIGMA_NM2 = 0.162
BET_REPORT = 103
BET_SUBSET = 311


def numpy_area(points, low, high):
    """The BET line x/((1-x)Q) against x over low <= x <= high, from numpy."""
    x = numpy.array([p for p, _ in points if low <= p <= high])
    q = numpy.array([q for p, q in points if low <= p <= high])
    y = x / ((1 - x) * q)
    slope, intercept = numpy.polyfit(x, y, 1)
    return SIGMA_NM2 * 6.02214129e23 / ((slope + intercept) * 2.2414e22), len(x)


def select_bet(subsets):
    return [(t, sample_records.report_options_record(selected=(BET_REPORT,)) if t == 304 else p) for t, p in subsets]


def bet_fit_range(payload):
    """FitRangeStart and FitRangeEnd of a BET record (version 7): the record ends with the report pressure
    range (version byte 2, start, end, relative word), the two fit doubles, the use-pressure-table word and
    the point flags (a 32-bit count, then a word per point); read from the end, every field checked."""
    if not payload or payload[0] != 7:
        raise journey.JourneyError('BET record version %r' % (payload[:1],))
    for count in range(0, (len(payload) - 1) // 2):
        tail = 4 + 2 * count
        if len(payload) < 1 + 12 + 8 + 72 + 19 + 18 + tail:
            break
        if struct.unpack_from('<I', payload, len(payload) - tail)[0] != count:
            continue
        flags = struct.unpack_from('<%dH' % count, payload, len(payload) - 2 * count) if count else ()
        use_at = len(payload) - tail - 2
        start, end = struct.unpack_from('<2d', payload, use_at - 16)
        range_at = use_at - 16 - 19
        version, r_start, r_end, relative = struct.unpack_from('<B2dH', payload, range_at)
        use = struct.unpack_from('<H', payload, use_at)[0]
        if version == 2 and relative in (0, 1) and use in (0, 1) and all(f in (0, 1) for f in flags) \
                and 0.0 <= start <= 1.0 and 0.0 <= end <= 1.0:
            return start, end
    raise journey.JourneyError('no fit range in the BET record of %d bytes' % len(payload))


def run(j):
    points = adsorption_points()
    sample = j.files / 'MCM41.SMP'
    sample.write_bytes(sample_file.sample_bytes([(p * PO_MMHG, q) for p, q in points], line1='MCM-41 reference',
                                                po=PO_MMHG, change=select_bet))
    j.start(str(sample))
    window = j.wait_window(has='Report')

    graphs, _ = j.wait_for(lambda: graphs_beside_table(j, window, 3),
                           'the BET interactive window with its three graphs')
    view = j.refresh(window).control(id=1427)
    assert view and 'BET' in view['text'], 'the window shows the view %r' % (view and view['text'])
    j.shot('bet-interactive')
    page = j.refresh(window).control(cls='CReportPageWin')
    tables = [c for c in j.refresh(window).controls if c['parent'] == page['hwnd']]
    assert tables, 'the result page shows no table'
    first = min(tables, key=lambda c: (c['rect'][1], c['rect'][0]))
    left, top, right, bottom = page['rect']
    # The results table starts at the page's top left corner, wide and tall enough for its first rows.
    assert abs(first['rect'][0] - left) <= 2 and abs(first['rect'][1] - top) <= 2, \
        'the results table lies at %r in the page at %r' % (first['rect'], page['rect'])
    assert first['rect'][2] - first['rect'][0] > (right - left) // 2 and first['rect'][3] - first['rect'][1] > 40, \
        'the results table window is %r in the page at %r' % (first['rect'], page['rect'])
    assert all(abs(c['rect'][0] - left) <= 2 for c in tables), \
        'the tables lie at %r in the page at %r' % ([c['rect'] for c in tables], page['rect'])
    top_left = min(graphs, key=lambda c: (c['rect'][1], c['rect'][0]))
    bottom_left = min((c for c in graphs if c is not top_left), key=lambda c: c['rect'][0])

    assert len(marker_columns(screen(j), top_left['rect'])) == 2, 'no fit-range markers on the BET plot'
    before = marker_columns(screen(j), bottom_left['rect'])
    assert len(before) == 2, 'the isotherm fit plot shows markers at %r' % before
    _, top, _, bottom = bottom_left['rect']
    y = (top + bottom) // 2
    grab = before[1]
    target = before[0] + (before[1] - before[0]) * 2 // 3
    drag(j, grab, target, y)

    def moved():
        after = marker_columns(screen(j), bottom_left['rect'])
        return after if len(after) == 2 and after[1] < before[1] - 5 else None

    after = j.wait_for(moved, 'the upper marker of the isotherm fit plot to move')
    j.wait_for(lambda: len(marker_columns(screen(j), top_left['rect'])) == 2 or None, 'the markers of the BET plot')
    j.shot('range-dragged')

    saved = save_and_read(j, window, sample)
    low, high = bet_fit_range(saved['raw']['subset_%d' % BET_SUBSET])
    assert abs(low - 0.05) < 1e-9, 'the fit range starts at %r' % low
    assert 0.1 < high < 0.29, 'the dragged fit range ends at %r' % high
    assert BET_REPORT in saved['report_options']['selected']
    area, count = numpy_area(points, low, high)

    j.click(window, 'Report')
    title = re.compile(r'^Report: .*MCM41\.SMP$')
    j.wait_for(lambda: j.refresh(j.main).control(title), 'the report window of MCM41.SMP')
    pdf = j.files / 'MCM41-bet.PDF'
    j.click(j.main, 'PDF', id=100)
    chooser = j.choose_file(pdf)
    j.wait_gone(chooser)
    j.wait_file(pdf)
    text = subprocess.run(['pdftotext', '-layout', str(pdf), '-'], capture_output=True, text=True, check=True).stdout
    found = re.search(r'BET Surface Area:\s+([-0-9.]+)\s+\u00b1', text)
    assert found, 'no BET surface area row in the PDF:\n%s' % text[:3000]
    printed = float(found.group(1))
    assert abs(printed - area) <= 0.5e-4 * 1.001, 'BET area %s printed, numpy gives %.6f over %.6f-%.6f' % (
        printed, area, low, high)
    other, _ = numpy_area(points, 0.05, 0.30)
    assert abs(other - area) > 1e-3, 'the dragged range gives the area of the default range'
    print('fit range %.6f-%.6f: BET area %.4f m2/g on %d points (numpy %.6f); markers %r -> %r' % (
        low, high, printed, count, area, before, after))


journey.main(run)
