#!/usr/bin/python3
"""A sample written from the measured NaY zeolite isotherm with the Horvath-Kawazoe report selected opens in its
window on the HK interactive window: the cumulative and differential pore volume graph, the summary table, the
isotherm range graph on a logarithmic pressure axis (1e-10 to 1) with the markers of the report's pressure range,
and the option fields of the report. The upper marker is dragged to the left with the mouse and the cylinder
geometry chosen; saved, the sample's HK record (read back by a reader of the record's version-6 layout) holds the
new range end at the dropped place of the log axis, the range start as it was and the cylinder geometry, and
the sample's report prints that range and geometry with a pore volume."""
import math
import re
import struct

import journey
import sample_file
from isotherm_points import NAY, adsorption_points
import sample_records
from sample_window import drag, graphs_beside_table, marker_columns, save_and_read, screen
from report_text import export_pdf_text, wait_report_window

PO_MMHG = 760.0
STP_CM3_PER_MMOL = 22.414
HK_REPORT = 108
HK_SUBSET = 317
CYLINDER = 11222
CUMULATIVE_BLUE = (31, 119, 180)
DIFFERENTIAL_ORANGE = (255, 127, 14)


def select_hk(subsets):
    """The HK report selected."""
    return [(t, sample_records.report_options_record(selected=(HK_REPORT,)) if t == 304 else p) for t, p in subsets]


def coloured_pixels(image, rect, colour):
    """How many pixels of the screen rect have the colour (within a few levels)."""
    left, top, right, bottom = rect
    pixels = image.load()
    return sum(1 for x in range(left, right) for y in range(top, bottom)
               if all(abs(a - b) <= 8 for a, b in zip(pixels[x, y][:3], colour)))


def hk_options(payload):
    """Of an HK record, version 6: the four part words, a reserved word, the interaction-parameter source, the
    entered parameter and the pore geometry at the front; at the end the pressure range record (version byte 2,
    start, end, relative word) and the smoothing word, then the point flags of the report type's data (a 32-bit
    count, then a word per point)."""
    if not payload or payload[0] != 6 or len(payload) < 1 + 22 + 25:
        raise journey.JourneyError('HK record version %r, %d bytes' % (payload[:1], len(payload)))
    parts = struct.unpack_from('<4H', payload, 1)
    source, entered, geometry = struct.unpack_from('<HdH', payload, 11)
    if source not in (0, 1) or geometry > 2 or not all(p in (0, 1) for p in parts) or \
            not 1e-46 <= entered <= 9.99e-40:
        raise journey.JourneyError('HK record front: %r' % ((parts, source, entered, geometry),))
    for count in range(0, (len(payload) - 48) // 2 + 1):
        tail = 4 + 2 * count
        if struct.unpack_from('<I', payload, len(payload) - tail)[0] != count:
            continue
        at = len(payload) - tail - 21
        version, start, end, relative, smooth = struct.unpack_from('<B2dHH', payload, at)
        flags = struct.unpack_from('<%dH' % count, payload, len(payload) - 2 * count) if count else ()
        if version == 2 and relative in (0, 1) and smooth in (0, 1) and all(f in (0, 1) for f in flags):
            return {'geometry': geometry, 'range': (start, end), 'relative': relative, 'parts': parts}
    raise journey.JourneyError('no pressure range at the end of the HK record of %d bytes' % len(payload))


def run(j):
    points = adsorption_points(NAY)
    sample = j.files / 'NAY.SMP'
    sample.write_bytes(sample_file.sample_bytes([(p * PO_MMHG, q) for p, q in points], line1='NaY zeolite',
                                                po=PO_MMHG, change=select_hk))
    assert 'subset_%d' % HK_SUBSET not in sample_file.read_sample(sample)['raw'], 'the HK options start as defaults'
    j.start(str(sample))
    window = j.wait_window(has='Report')

    graphs, table = j.wait_for(lambda: graphs_beside_table(j, window, 2),
                               'the HK interactive window with its two graphs and its table')
    view = j.refresh(window).control(id=1427)
    assert view and 'Horvath-Kawazoe' in view['text'], 'the window shows the view %r' % (view and view['text'])
    for control in (11204, 11205, 11213, 11032, 11221, CYLINDER, 11223, 11224, 11225):
        assert j.refresh(window).control(id=control), 'no control %d beside the graphs' % control
    assert not j.refresh(window).control(id=11007), 'the interactive window shows the report-part list'
    j.shot('hk-interactive')
    distribution = min(graphs, key=lambda c: (c['rect'][1], c['rect'][0]))
    # Both curves are drawn: the cumulative volume in the first series colour, dV/dw in the second.
    left, top, right, bottom = distribution['rect']
    plot_area = (left, top + (bottom - top) // 3, right, bottom)
    for name, colour in (('cumulative', CUMULATIVE_BLUE), ('differential', DIFFERENTIAL_ORANGE)):
        assert coloured_pixels(screen(j), plot_area, colour) > 40, 'no %s curve on the HK graph' % name
    isotherm = max(graphs, key=lambda c: (c['rect'][1], c['rect'][0]))
    assert distribution['rect'][1] < table['rect'][1] <= isotherm['rect'][1] + 5, 'the graphs and table are placed ' \
        '%r, %r, %r' % (distribution['rect'], table['rect'], isotherm['rect'])

    before = j.wait_for(lambda: (lambda m: m if len(m) == 2 else None)(marker_columns(screen(j), isotherm['rect'])),
                        'the two markers of the pressure range on the range graph')
    low_x, high_x = before
    _, top, _, bottom = isotherm['rect']
    target = high_x - (high_x - low_x) // 4
    drag(j, high_x, target, (top + bottom) // 2)
    j.wait_for(lambda: (lambda m: len(m) == 2 and m[1] < high_x - 5 or None)(marker_columns(screen(j),
                                                                                            isotherm['rect'])),
               'the upper marker of the range graph to move')
    j.click(window, id=CYLINDER)
    j.shot('range-dragged')

    saved = save_and_read(j, window, sample)
    options = hk_options(saved['raw']['subset_%d' % HK_SUBSET])
    start, end = options['range']
    assert options['geometry'] == 1, 'the pore geometry saved is %d' % options['geometry']
    assert options['relative'] == 1, 'the range is not in relative pressure'
    assert abs(start - 1e-9) <= 1e-21, 'the range start moved to %r' % start
    assert 1e-9 < end < 0.18, 'the range end after the drag is %r' % end
    # The markers lie on a log axis: the range keeps the share of decades the marker was moved by.
    decades = math.log10(0.18) - math.log10(1e-9)
    share = (math.log10(end) - math.log10(1e-9)) / decades
    pixel_share = (target - low_x) / (high_x - low_x)
    assert abs(share - pixel_share) < 0.05, 'dropped at %.3f of the range, stored at %.3f' % (pixel_share, share)
    assert HK_REPORT in saved['report_options']['selected']
    j.click(window, 'Report')
    wait_report_window(j, 'NAY.SMP')
    text = export_pdf_text(j, j.files / 'NAY-hk.PDF')
    (j.out / 'hk.txt').write_text(text)
    printed = re.search(r'Pressure range\s+([0-9.]+)\s+to\s+([0-9.]+)', text)
    assert printed, 'no pressure range in the HK report:\n%s' % text[:3000]
    assert abs(float(printed.group(1)) - start) < 1e-9 and abs(float(printed.group(2)) - end) < 1e-9, \
        'the report prints the range %s to %s, the record holds %r to %r' % (printed.group(1), printed.group(2),
                                                                          start, end)
    assert 'Saito-Foley' in text, 'the report does not print the cylinder geometry'
    volume = re.search(r'Maximum pore volume\s+([0-9.]+)', text)
    assert volume and float(volume.group(1)) > 0.0, 'the report gives no pore volume'
    used = sum(1 for p, _ in points if start <= p <= end)
    print('HK range %.3g-%.4g on %d points, cylinder geometry; markers %r, dropped at %d' % (
        start, end, used, before, target))


journey.main(run)
