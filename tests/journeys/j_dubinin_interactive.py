#!/usr/bin/python3
"""A sample written from the measured NaY zeolite isotherm with the Dubinin report selected opens in its window on
the Dubinin-Radushkevich interactive window: the transform plot (log W over log^2(p0/p)) with the markers of the
Radushkevich range, the results and the isotherm range graph; the Astakhov window is the sample's second view. The
marker of the low-pressure end (the right one, x = log^2(1/p)) is dragged to the left with the mouse: the stored
range's minimum becomes 10^-sqrt(x) of where it was dropped. Saved, the sample's Dubinin record (read back by a
reader of the record's version-5 layout) holds the new Radushkevich range, its maximum and the Astakhov range as
they were; the results table names the Radushkevich results."""
import math
import struct

import journey
import sample_file
from isotherm_points import NAY, adsorption_points
import sample_records
from sample_window import SAVE, drag, graphs_beside_table, marker_columns, save_and_read, screen

PO_MMHG = 760.0
STP_CM3_PER_MMOL = 22.414
DUBININ_REPORT = 109
DUBININ_SUBSET = 319


def select_dubinin(subsets):
    return [(t, sample_records.report_options_record(selected=(DUBININ_REPORT,)) if t == 304 else p)
            for t, p in subsets]


def plot_record(payload, at, version):
    """A framed plot options record: version byte, five 16-bit flags, two points (16-bit version 2, x, y)."""
    if payload[at] != version:
        raise journey.JourneyError('plot record at %d has version %d' % (at, payload[at]))
    for point in (at + 11, at + 29):
        if struct.unpack_from('<H', payload, point)[0] != 2:
            raise journey.JourneyError('plot record point at %d' % point)
    return at + 47


def dubinin_ranges(payload):
    """The Radushkevich and Astakhov ranges of a Dubinin record, version 5: version byte, seven 16-bit flags, the
    fixed exponent, the distribution plot (version 1) and the transform plot (version 2) records, then the four
    range doubles, the reserved word and the column set (version byte 1, six 16-bit ids)."""
    if not payload or payload[0] != 5:
        raise journey.JourneyError('Dubinin record version %r' % (payload[:1],))
    flags = struct.unpack_from('<7H', payload, 1)
    exponent = struct.unpack_from('<d', payload, 15)[0]
    at = plot_record(payload, 23, 1)
    at = plot_record(payload, at, 2)
    ranges = struct.unpack_from('<4d', payload, at)
    reserved = struct.unpack_from('<H', payload, at + 32)[0]
    columns_at = at + 34
    if payload[columns_at] != 1 or reserved != 0:
        raise journey.JourneyError('no column set after the ranges (reserved %d)' % reserved)
    columns = struct.unpack_from('<6H', payload, columns_at + 1)
    if not all(0 <= c <= 7 for c in columns) or not 1.0 <= exponent <= 9.9999:
        raise journey.JourneyError('columns %r, exponent %r' % (columns, exponent))
    return {'flags': flags, 'radushkevich': ranges[:2], 'astakhov': ranges[2:]}


def run(j):
    points = adsorption_points(NAY)
    sample = j.files / 'NAY.SMP'
    sample.write_bytes(sample_file.sample_bytes([(p * PO_MMHG, q) for p, q in points], line1='NaY zeolite',
                                                po=PO_MMHG, change=select_dubinin))
    # The sample holds no Dubinin record: the report starts from its defaults.
    assert 'subset_%d' % DUBININ_SUBSET not in sample_file.read_sample(sample)['raw']
    stored = {'radushkevich': (0.0001, 0.05), 'astakhov': (0.0001, 0.05)}
    j.start(str(sample))
    window = j.wait_window(has='Report')

    graphs, table = j.wait_for(lambda: graphs_beside_table(j, window, 2),
                               'the Dubinin interactive window with its two graphs and its table')
    view = j.refresh(window).control(id=1427)
    assert view and view['text'] == 'Dubinin-Radushkevich', 'the window shows the view %r' % (view and view['text'])
    assert j.refresh(window).control(id=11447), 'no affinity coefficients button beside the graphs'
    assert not j.refresh(window).control(id=11445), 'the Radushkevich window shows the exponent field'
    j.shot('dubinin-interactive')
    transform = min(graphs, key=lambda c: (c['rect'][1], c['rect'][0]))
    assert transform['rect'][0] < table['rect'][0] + 5 and transform['rect'][1] < table['rect'][1], \
        'the transform plot is not above the table: %r, %r' % (transform['rect'], table['rect'])

    before = j.wait_for(lambda: (lambda m: m if len(m) == 2 else None)(marker_columns(screen(j), transform['rect'])),
                        'the two range markers on the transform plot')
    _, top, _, bottom = transform['rect']
    low_x, high_x = before
    target = low_x + (high_x - low_x) // 2
    drag(j, high_x, target, (top + bottom) // 2)

    # The drop taken: the window holds a change to save, and has drawn the plot for the new range (whose axis may
    # then end at the new marker).
    j.wait_for(lambda: j.refresh(window).control(id=SAVE)['enabled'], 'the dragged range taken')
    after = marker_columns(screen(j), transform['rect'])
    j.shot('range-dragged')

    saved = save_and_read(j, window, sample)
    ranges = dubinin_ranges(saved['raw']['subset_%d' % DUBININ_SUBSET])
    (low, high), (old_low, old_high) = ranges['radushkevich'], stored['radushkevich']
    assert all(math.isfinite(v) for v in ranges['radushkevich'] + ranges['astakhov']), ranges
    assert ranges['astakhov'] == stored['astakhov'], 'the Astakhov range changed: %r' % (ranges['astakhov'],)
    assert ranges['flags'][:3] == (1, 0, 1), 'the method flags changed: %r' % (ranges['flags'],)
    assert abs(high - old_high) <= 1e-12 * old_high, 'the range maximum moved from %r to %r' % (old_high, high)
    # The marker went half way along x = log^2(1/p): the minimum lies between the old bounds on that axis.
    x_old, x_max, x_new = (math.log10(1 / v) ** 2 for v in (old_low, old_high, low))
    assert x_max < x_new < x_old - 0.2 * (x_old - x_max), 'range minimum %r (x %.3f) after the drag' % (low, x_new)
    # The axis keeps its scale while the marker moves: the share of the range on it is where the mouse let go.
    share = (x_new - x_max) / (x_old - x_max)
    pixel_share = (target - low_x) / (high_x - low_x)
    assert abs(share - pixel_share) < 0.05, 'dropped at %.3f of the range, stored at %.3f' % (pixel_share, share)
    assert DUBININ_REPORT in saved['report_options']['selected']

    # The second view is the Astakhov window: its exponent fields beside its own transform plot and markers.
    j.click(window, id=1427)
    j.wait_for(lambda: [w for w in j.windows() if w.cls == 'ComboLBox'], 'the view list')
    j.key('Down', 'Return', window=window)
    j.wait_for(lambda: j.refresh(window).control(id=1427)['text'] == 'Dubinin-Astakhov', 'the Astakhov window')
    fields = j.wait_for(lambda: (w := j.refresh(window)).control(id=11445) and w.control(id=11444) and w,
                        'the exponent fields of the Astakhov window')
    assert fields.control(id=11444)['enabled'] and not fields.control(id=11445)['enabled'], \
        'a fitted exponent leaves only the fit check to edit'
    def astakhov_markers():
        shown = graphs_beside_table(j, window, 2)
        plot = shown and min(shown[0], key=lambda c: (c['rect'][1], c['rect'][0]))
        return plot and len(marker_columns(screen(j), plot['rect'])) == 2 or None

    j.wait_for(astakhov_markers, 'the markers of the Astakhov range on its transform plot')
    j.shot('astakhov-window')
    used = sum(1 for p, _ in points if low <= p <= high)
    print('Radushkevich range %.6g-%.6g (was %.6g-%.6g): x %.3f, %d points; markers %r -> %r' % (
        low, high, old_low, old_high, x_new, used, before, after))


journey.main(run)
