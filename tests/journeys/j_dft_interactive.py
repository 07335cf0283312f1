#!/usr/bin/python3
"""A sample of the measured MCM-41 adsorption points with the DFT pore-size report selected on the shipped DFT
model (smoothing off): the sample opens in its window on the DFT interactive window, the isotherm, the result graph
and the goodness of fit over the smoothing values beside the option fields. The fit over all smoothing values runs
in idle time until both curves of the goodness-of-fit graph and the result curves are drawn. The smoothing marker
dragged to the middle of its graph picks another smoothing value (the choice list shows it) and the result graph is
drawn again; the upper range marker dragged on the isotherm recalculates, and the saved sample keeps the new range
(its DFT record read back by a reader of the record's layout)."""
import struct

import journey
import sample_file
from dft_sample import DFT_PORE_SIZE_SUBSET, PO_MMHG, select_dft
from isotherm_points import adsorption_points
from sample_window import drag, marker_columns, save_and_read, screen

CURVE_COLORS = ((31, 119, 180), (255, 127, 14))
MARKER_BLUE = (0, 0, 225)
RANGE_BLUE = (0, 0, 255)
REGULARIZATION_CHOICE = 10010


def dft_pressure_range(payload):
    """The pressure range of a DFT record (version 4): the version byte, the regularization (version byte, the
    chosen entry, fifteen doubles, the flag), the model (version byte, three words, the temperature, four texts
    each a 0xE0 byte, a word and a 32-bit byte count before its UTF-16 bytes), then the range (version byte 2,
    start, end, the relative word); every field checked."""
    if not payload or payload[0] != 4:
        raise journey.JourneyError('DFT record version %r' % (payload[:1],))
    at = 1
    if payload[at] != 3:
        raise journey.JourneyError('regularization version %d' % payload[at])
    at += 1 + 2 + 15 * 8 + 2
    if payload[at] != 2:
        raise journey.JourneyError('model version %d' % payload[at])
    at += 1 + 6 + 8
    for _ in range(4):
        marker, _width, size = struct.unpack_from('<BHI', payload, at)
        if marker != 0xE0 or size > len(payload):
            raise journey.JourneyError('model text at %d' % at)
        at += 7 + size
    version, start, end, relative = struct.unpack_from('<BddH', payload, at)
    if version != 2 or relative != 1 or not 0.0 <= start <= end <= 1.0:
        raise journey.JourneyError('pressure range %r' % ((version, start, end, relative),))
    return start, end


def count_colour(image, rect, colour):
    left, top, right, bottom = rect
    pixels = image.load()
    return sum(1 for x in range(left, right) for y in range(top, bottom) if pixels[x, y][:3] == colour)


def run(j):
    points = adsorption_points()
    sample = j.files / 'MCM41.SMP'
    sample.write_bytes(sample_file.sample_bytes([(p * PO_MMHG, q) for p, q in points], line1='MCM-41 reference',
                                                po=PO_MMHG, change=select_dft))
    j.start(str(sample))
    window = j.wait_window(has='Report')

    def graphs():
        w = j.refresh(window)
        found = [c for c in w.controls if c['class'] == 'CReportItemWindow']
        return found if len(found) >= 3 else None

    found = j.wait_for(graphs, 'the DFT interactive window with its three graphs')
    view = j.refresh(window).control(id=1427)
    assert view and 'DFT' in view['text'], 'the window shows the view %r' % (view and view['text'])
    isotherm = min(found, key=lambda c: (c['rect'][1], c['rect'][0]))
    lower = sorted((c for c in found if c is not isotherm), key=lambda c: c['rect'][0])
    result, smoothing = lower[0], lower[-1]

    def complete():
        image = screen(j)
        counts = [count_colour(image, smoothing['rect'], c) for c in CURVE_COLORS]
        drawn = count_colour(image, result['rect'], CURVE_COLORS[0])
        return (counts, drawn) if min(counts) > 40 and drawn > 40 else None

    # The steps draw as they go, one per idle pass: the fits are done when the program is idle.
    def settled():
        return j.idle() and complete()

    counts, drawn = j.wait_for(settled, 'the goodness of fit and the result curves drawn in idle time')
    j.shot('dft-complete')
    choice = j.refresh(window).control(id=REGULARIZATION_CHOICE)
    assert choice and float(choice['text']) == 0.0, 'the smoothing choice shows %r' % (choice and choice['text'])

    before = screen(j).crop(tuple(result['rect']))
    left, top, right, bottom = smoothing['rect']
    markers = marker_columns(screen(j), smoothing['rect'], MARKER_BLUE)
    assert len(markers) == 1, 'the smoothing graph shows markers at %r' % markers
    drag(j, markers[0], (left + right) // 2, (top + bottom) // 2)

    def picked():
        c = j.refresh(window).control(id=REGULARIZATION_CHOICE)
        return c['text'] if c and c['text'].strip() and float(c['text'].split()[0]) > 0 else None

    smoothing_value = j.wait_for(picked, 'the smoothing choice to follow the marker')
    j.wait_for(lambda: screen(j).crop(tuple(result['rect'])).tobytes() != before.tobytes() or None,
               'the result graph drawn for the picked smoothing value')
    j.shot('marker-moved')

    left, top, right, bottom = isotherm['rect']
    ranges = marker_columns(screen(j), isotherm['rect'], RANGE_BLUE)
    assert ranges, 'no range marker on the isotherm'
    grab = ranges[-1]
    drag(j, grab, left + (grab - left) * 9 // 10, (top + bottom) // 2)
    j.wait_for(lambda: (marker_columns(screen(j), isotherm['rect'], RANGE_BLUE) or [grab])[-1] < grab - 5 or None,
               'the upper range marker to move')
    j.wait_for(settled, 'the goodness of fit and the result curves drawn again for the new range')
    j.shot('range-dragged')

    saved = save_and_read(j, window, sample)
    low, high = dft_pressure_range(saved['raw']['subset_%d' % DFT_PORE_SIZE_SUBSET])
    assert low == 0.0 and 0.01 < high < 0.95, 'the saved DFT range is %r to %r' % (low, high)
    print('smoothing %s picked; goodness-of-fit pixels %r, result pixels %d; range 0 to %.4f saved' % (
        smoothing_value, counts, drawn, high))


journey.main(run)
