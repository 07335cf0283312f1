#!/usr/bin/python3
"""The live isotherm of a normal analysis on the demonstration unit: Unit 1 > Start Analysis... with a new
sample on port 2; while the run goes, pictures taken as the sample file gains points show port 2's curve
growing in the graph of the running step; the graph's context menu opens the graph options, whose absolute
pressure and logarithmic scale change the axis and are kept in the unit's section of the profile; the review
shows the finished isotherm."""
import configparser

import journey
from analysis_window import (CLOSE, START, STOP, UNIT, answer_question, choose_sample, close_window, control,
                             demo_settings, exit_program, open_analysis, under, wait_review)
from sample_file import FormatError, read_sample, write_sample

TITLE = 'Analysis - ' + UNIT
PORT2_FILE = 751
ABSOLUTE, LOGARITHMIC = 12802, 12805


def graph_rect(j, frame):
    """The graph's item window inside the analysis window."""
    window = next((c for c in under(j, frame) if c['class'] == 'CReportItemWindow'), None)
    return window['rect'] if window else None


def curve_pixels(png, rect):
    """Pixels of a curve's colour inside the plot's frame: each port's curve and marks are drawn in a colour of
    their own, the frame and grid in black and grey. The frame is the outermost rows and columns that are dark
    over most of their length."""
    from PIL import Image
    with Image.open(png) as picture:
        crop = picture.convert('RGB').crop(tuple(rect))
        width, height = crop.size
        pixels = [[crop.getpixel((x, y)) for x in range(width)] for y in range(height)]
    dark = [[sum(p) < 300 for p in row] for row in pixels]
    rows = [y for y in range(height) if sum(dark[y]) > width / 2]
    cols = [x for x in range(width) if sum(dark[y][x] for y in range(height)) > height / 2]
    if len(rows) < 2 or len(cols) < 2:
        return 0
    top, bottom, left, right = rows[0] + 2, rows[-1] - 2, cols[0] + 2, cols[-1] - 2
    return sum(1 for y in range(top, bottom) for x in range(left, right)
               if max(pixels[y][x]) - min(pixels[y][x]) > 60)


def changed_pixels(first, second, rect):
    from PIL import Image, ImageChops
    with Image.open(first) as a, Image.open(second) as b:
        diff = ImageChops.difference(a.convert('L').crop(tuple(rect)), b.convert('L').crop(tuple(rect)))
        return sum(1 for v in diff.getdata() if v > 60)


def profile_section(j, name):
    """The section of the program's profile file (the settings folder's one .ini)."""
    for ini in sorted(j.settings.rglob('*.ini')):
        parser = configparser.ConfigParser(strict=False, interpolation=None)
        parser.optionxform = str
        try:
            parser.read(ini, encoding='utf-8')
        except configparser.Error:
            continue
        if parser.has_section(name) and parser.has_option(name, 'Serial'):
            return dict(parser[name])
    return {}


def point_count(sample):
    try:
        return len(read_sample(sample)['collected']['table']['points'])
    except (FormatError, OSError, KeyError, ValueError, IndexError):
        return None  # written meanwhile


def run(j):
    demo_settings(j)
    sample = j.settings / 'port2.smp'
    write_sample(sample, [], line1='Port 2 sample')
    frame = open_analysis(j)
    choose_sample(j, frame, 2, sample)
    j.click_at(*journey.center(control(j, frame, START)['rect']))
    answer_question(j)
    j.wait_for(lambda: (control(j, frame, STOP) or {}).get('enabled'), 'the running step')
    rect = j.wait_for(lambda: graph_rect(j, frame), 'the live graph')
    # A picture before the first point, then one as each point arrives (the curve is redrawn right after
    # the file is written).
    shots, seen = [], 0
    if not point_count(sample):
        shots.append((0, j.shot('running-no-points')))
    def next_point():
        """The point count once it has grown (and the program has drawn it), or 'done' once the run has ended."""
        if control(j, frame, STOP) is None:
            return 'done'
        count = point_count(sample)
        return count if count and count > seen else None

    while True:
        count = j.wait_for(next_point, 'the next point or the end of the run', timeout=90)
        if count == 'done':
            break
        j.wait_idle('the curve drawn with %d points' % count, after=j.serial())
        seen = count
        shots.append((count, j.shot('running-%d-points' % count)))
    grown = [(count, curve_pixels(png, rect)) for count, png in shots]
    print('curve pixels by points:', grown)
    assert len(grown) >= 2 and grown[-1][0] >= 3, grown
    # The curve grows: at most a mark before its second point, a line from then on.
    assert all(pixels < 150 for count, pixels in grown if count < 2), grown
    assert all(pixels > 500 for count, pixels in grown if count >= 2), grown
    assert grown[0][1] < grown[-1][1], grown
    wait_review(j, frame)
    stored = read_sample(sample)
    assert stored['attributes'][3] == '1', stored['attributes']  # complete
    points = len(stored['collected']['table']['points'])
    assert points >= 3, points
    rect = j.wait_for(lambda: graph_rect(j, frame), 'the graph of the review')
    j.wait_idle('the review drawn', after=j.serial())
    review = j.shot('review')
    finished = curve_pixels(review, rect)
    assert finished > 200 and finished >= grown[0][1], (finished, grown)

    # The graph's context menu: Graph Options..., absolute pressure on a logarithmic scale.
    j.click_at((rect[0] + rect[2]) // 2, (rect[1] + rect[3]) // 2, button=3)
    popup = j.wait_for(lambda: next((w for w in j.windows() if w.cls == '#32768'), None), 'the context menu')
    item = next((i for i in popup.menu if not i['separator'] and journey.label(i['text']).startswith('Graph Options')),
                None)
    assert item and not item['grayed'], popup.menu
    j.click_at(*journey.center(item['rect']))
    options = j.wait_window('Graph Options', has='OK')
    j.shot('options')
    j.click(options, id=ABSOLUTE)
    j.click(options, id=LOGARITHMIC)
    j.click(options, 'OK')
    j.wait_gone(options)
    j.wait_idle('the graph drawn with the new options')
    after = j.shot('absolute-logarithmic')
    changed = changed_pixels(review, after, rect)
    assert changed > 300, changed
    assert curve_pixels(after, rect) > 200
    section = profile_section(j, 'Unit 1')
    assert section.get('LiveGraphPressMode') == 'Absolute', section
    assert section.get('LiveGraphPressScale') == 'Logarithmic', section

    assert control(j, frame, CLOSE), under(j, frame)
    close_window(j, frame, TITLE)
    exit_program(j)


journey.main(run)
