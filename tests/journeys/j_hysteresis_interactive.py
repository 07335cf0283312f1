#!/usr/bin/python3
"""A sample with three scanning curves and the differential hysteresis report selected opens in its window on the
report's interactive window: the map, the scans' distributions and the scans' isotherms beside the option fields.
The scan list offers "All scans" and 1 to 3; choosing scan 2 draws fewer curves in both curve graphs (their pixels
change), the contour box turns the contour map into the density map and the legend box shows the curves' legends.
A new regularization is chosen and the sample saved: its record (read by a reader of the record's layout) holds
the new regularization with the switches, model and exclusions as they were; the window's own choices are no
part of it."""
import journey  # first: it puts lib/ on the path
import hysteresis_sample  # noqa: E402
import sample_file
from sample_window import save_and_read, screen

SCAN_LIST = 100
CONTOUR_BOX = 105
LEGEND_BOX = 106
REGULARIZATION = 10010
# The keys that move a dropped list to its first item.
TOP = ['Up'] * 16


def crop(image, rect):
    left, top, right, bottom = rect
    return image.crop((left + 2, top + 2, right - 2, bottom - 2))


def differing(a, b):
    """The number of pixels in which two pictures of one size differ."""
    from PIL import ImageChops
    diff = ImageChops.difference(a, b).convert('L').point(lambda v: 255 if v > 24 else 0)
    return diff.histogram()[255]


def coloured(image):
    """Pixels of a strong colour (the map's bands and curves, not the black, white or grey of the frame)."""
    return sum(1 for r, g, b in image.getdata() if max(r, g, b) - min(r, g, b) > 80)


def run(j):
    sample = j.files / 'SCANS.SMP'
    hysteresis_sample.write(sample)
    j.start(str(sample))
    window = j.wait_window(has='Report')

    def graphs():
        w = j.refresh(window)
        if not w.control(id=SCAN_LIST):
            return None
        found = [c for c in w.controls if c['class'] == 'CReportItemWindow']
        return found if len(found) == 3 else None

    found = j.wait_for(graphs, 'the hysteresis interactive window with its three graphs', timeout=60)
    view = j.refresh(window).control(id=1427)
    assert view and 'Hysteresis' in view['text'], 'the window shows the view %r' % (view and view['text'])
    top = min(c['rect'][1] for c in found)
    map_graph = next(c for c in found if c['rect'][1] == top)
    lower = sorted((c for c in found if c is not map_graph), key=lambda c: c['rect'][0])
    assert len(lower) == 2, 'graphs at %r' % [c['rect'] for c in found]
    distributions, isotherms = lower

    def settle():
        """The screen once the program has drawn all it was asked to."""
        j.wait_idle('the window redrawn')
        return screen(j)

    first = settle()
    j.shot('interactive')
    shown = j.refresh(window).control(id=SCAN_LIST)['text']

    def choose(control_id, keys, text=None):
        """Drops the combo's list and moves through it with the keys, then Return; waits until the combo shows
        the text (any other text than before when none is given)."""
        was = j.refresh(window).control(id=control_id)['text']
        j.click(window, id=control_id)
        j.wait_for(lambda: [w for w in j.windows() if w.cls == 'ComboLBox'], 'the list of %d' % control_id)
        j.key(*(keys + ['Return']), window=window)
        # Each new selection in the list draws the window anew (seconds each on a loaded machine).
        j.wait_for(lambda: not [w for w in j.windows() if w.cls == 'ComboLBox'], 'the list of %d closed' % control_id,
                   timeout=60)
        shown = j.wait_for(lambda: (t := j.refresh(window).control(id=control_id)['text']) == text and t or
                           (text is None and t != was) and t, 'the choice %r' % text)
        return shown

    # The list: "All scans" first, then 1 to 3, the last.
    listed = [shown, choose(SCAN_LIST, ['Down'] * 6, '3'), choose(SCAN_LIST, TOP + ['Down'], '1'),
              choose(SCAN_LIST, TOP + ['Down', 'Down'], '2')]
    assert listed == ['All scans', '3', '1', '2'], 'the scan list showed %r' % listed
    second = settle()
    j.shot('scan-2')
    for graph in (distributions, isotherms):
        changed = differing(crop(first, graph['rect']), crop(second, graph['rect']))
        assert changed > 200, 'choosing scan 2 changed %d pixels of the graph at %r' % (changed, graph['rect'])
    assert differing(crop(first, map_graph['rect']), crop(second, map_graph['rect'])) == 0, \
        'the scan choice redrew the map'

    bands = coloured(crop(second, map_graph['rect']))
    j.click(window, id=CONTOUR_BOX)
    third = j.wait_for(lambda: (p := settle()) and differing(crop(second, map_graph['rect']),
                                                             crop(p, map_graph['rect'])) > 1000 and p,
                       'the density map in place of the contours')
    j.shot('density-map')
    density = coloured(crop(third, map_graph['rect']))
    assert bands > 2 * density, 'the contour map has %d coloured pixels, the density map %d' % (bands, density)

    j.click(window, id=LEGEND_BOX)
    fourth = j.wait_for(lambda: (p := settle()) and differing(crop(third, isotherms['rect']),
                                                             crop(p, isotherms['rect'])) > 100 and p,
                        'the legends of the curves')
    j.shot('legends')
    assert differing(crop(third, distributions['rect']), crop(fourth, distributions['rect'])) > 100, \
        'the legend box left the distributions unchanged'

    before = hysteresis_sample.read_record(sample_file.read_sample(sample)['raw']['subset_%d' %
                                                                               hysteresis_sample.HYSTERESIS_SUBSET])
    regularization = choose(REGULARIZATION, TOP + ['Down'] * 3)
    settle()
    saved = save_and_read(j, window, sample)
    record = hysteresis_sample.read_record(saved['raw']['subset_%d' % hysteresis_sample.HYSTERESIS_SUBSET])
    assert record['regularization'] == 3, 'the saved regularization is %d' % record['regularization']
    for key in ('switches', 'flag', 'model', 'values'):
        assert record[key] == before[key], '%s saved as %r, was %r' % (key, record[key], before[key])
    assert hysteresis_sample.HYSTERESIS in saved['report_options']['selected']
    print('scan list %r; scan 2 redrew the curves; contour map %d coloured pixels, density map %d; saved '
          'regularization %d (%s), model %r' % (listed, bands, density, record['regularization'], regularization,
                                                record['model'][4][1]))


journey.main(run)
