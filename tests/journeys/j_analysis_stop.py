#!/usr/bin/python3
"""Stopping and failing ports of a running analysis on the demonstration unit. A run of two ports: after port 1's
second point the wizard's Cancel shows the stop prompt over the analysis window; port 1 alone is stopped and ends
with its finished points (read by the struct reader), while port 2 runs to its last target; no file written
during the run holds a point without its relative pressure; the review names both samples in the Sample column.
A second run on a sample whose conditions ask for the tube seal: the seal prompt shows when the analyzer waits,
Continue lets the run go on, the header's Mark Failed marks the port failed and Acknowledge clears the mark (its
log says both)."""
import re

from PIL import Image, ImageChops

import journey
from analysis_window import (UNIT, choose_sample, demo_settings, documents, exit_program, open_analysis, under)
from sample_file import FormatError, read_sample, sample_bytes, write_sample
from sample_records import conditions_record

TITLE = 'Analysis - ' + UNIT
SCREEN = (1280, 1024)
PO_MMHG = 760.0
TARGETS = 5  # the written samples' target table
# The wizard's bar (the lowest buttons of these ids) and the header's action buttons (the highest).
START, STOP, CLOSE = 501, 502, 503
MARK_FAILED, ACKNOWLEDGE = 501, 502
FIRST_CHECK = 100
# The live graph's curve colours of ports 1 and 2.
PORT1_COLOUR, PORT2_COLOUR = (31, 119, 180), (255, 127, 14)
SEAL_TEXT = 2017


def button(j, frame, cid, lowest=True):
    found = [c for c in under(j, frame) if c['id'] == cid and c['class'] == 'Button']
    if not found:
        return None
    return (max if lowest else min)(found, key=lambda c: c['rect'][1])


def enabled(j, frame, cid, lowest=True):
    found = button(j, frame, cid, lowest)
    return found if found and found['enabled'] else None


def press(j, frame, cid, lowest=True, what=None):
    found = j.wait_for(lambda: enabled(j, frame, cid, lowest), what or 'button %d enabled' % cid)
    j.click_at(*journey.center(found['rect']))


def start_run(j, frame):
    """Start, and Yes to each question of the start check, until the running step's Cancel shows."""
    press(j, frame, START, what='Start')
    while not enabled(j, frame, STOP):
        box = j.find_window(cls='#32770', has='&Yes')
        if box is not None:
            j.click(box, '&Yes')
            j.wait_gone(box)
        j.wait_for(lambda: enabled(j, frame, STOP) or j.find_window(cls='#32770', has='&Yes'),
                   'the running step or a question')


def stored(path):
    """The sample file as it stands, or None while it is being written."""
    try:
        return read_sample(path)
    except (FormatError, OSError, KeyError, ValueError, IndexError):
        return None


def points(sample):
    return [p['columns'] for p in sample['collected']['table']['points']]


class Watch:
    """Every state of the sample files that the run writes, checked as it is read: each point holds its
    relative pressure (p / Po, Po entered)."""

    def __init__(self, *paths):
        self.paths = paths
        self.seen = {p: 0 for p in paths}

    def read(self):
        for path in self.paths:
            sample = stored(path)
            if sample is None:
                continue
            held = points(sample)
            for p in held:
                assert abs(p[1] - p[0] / PO_MMHG) < 1e-9, ('a point without its relative pressure', path.name, held)
            self.seen[path] = max(self.seen[path], len(held))
        return self.seen

    def until(self, j, condition, what, timeout=60):
        return j.wait_for(lambda: condition(self.read()), what, timeout=timeout)


def shown_over(j, frame, window, before, step):
    """The prompt as the user sees it: visible, inside the screen and over the analysis window, active, and
    drawn in the picture where it stands (the region changed from the picture before it opened)."""
    left, top, right, bottom = window.rect
    assert 0 <= left < right <= SCREEN[0] and 0 <= top < bottom <= SCREEN[1], window.rect
    over = documents(j)[TITLE]['rect']
    assert over[0] <= left and right <= over[2] and over[1] <= top and bottom <= over[3], (window.rect, over)
    picture = j.picture()
    assert picture['active'] == window.hwnd, ('the prompt is not active', picture['active'], window.hwnd)
    focused = [c for c in window.controls if c['focused']]
    assert focused and focused[0]['enabled'], ('no enabled control has the focus', window.controls)
    after = j.shot(step)
    with Image.open(before) as a, Image.open(after) as b:
        diff = ImageChops.difference(a.convert('L').crop(tuple(window.rect)), b.convert('L').crop(tuple(window.rect)))
        changed = sum(1 for v in diff.getdata() if v > 8)
    area = (right - left) * (bottom - top)
    assert changed > area / 4, ('the prompt is not drawn where it stands', changed, area)


def curve_colours(j, frame, png):
    """Pixels of the live graph in the first two curve colours (port 1, port 2)."""
    graph = next(c for c in under(j, frame) if c['class'] == 'CReportItemWindow')
    with Image.open(png) as picture:
        crop = picture.convert('RGB').crop(tuple(graph['rect']))
        colours = crop.getcolors(1 << 20) or []

    def near(colour):
        return sum(n for n, c in colours if all(abs(a - b) < 40 for a, b in zip(c, colour)))
    return near(PORT1_COLOUR), near(PORT2_COLOUR)


def log_texts(path):
    return [e['text'] for e in read_sample(path)['log']['entries']]


def sample_column_rows(j, frame, step):
    """The rows of the last-point panel's Sample column that hold drawn text: the panel is the analysis window's
    lowest child; its first seventh past the port numbers is the Sample column; text rows are bands of dark
    pixels."""
    panel = max((c for c in under(j, frame) if c['parent'] == frame['hwnd']), key=lambda c: c['rect'][3])
    left, top, right, bottom = panel['rect']
    column = (left + (right - left) // 14, top, left + (right - left) // 5, bottom)
    with Image.open(j.shot(step)) as picture:
        crop = picture.convert('L').crop(column)
        width, height = crop.size
        dark = [sum(1 for x in range(width) if crop.getpixel((x, y)) < 100) for y in range(height)]
    bands, inside = [], False
    for y, count in enumerate(dark):
        if count and not inside:
            bands.append(y)
        inside = count > 0
    return bands


def first_run(j, frame, first, second):
    choose_sample(j, frame, 1, first)
    choose_sample(j, frame, 2, second)
    start_run(j, frame)
    watch = Watch(first, second)
    watch.until(j, lambda seen: seen[first] >= 2, 'port 1\'s second point')
    # Cancel shows the stop prompt with both running ports checked.
    before = j.shot('two-points')
    # The live graph draws the two ports apart, each in its own colour.
    port1_pixels, port2_pixels = curve_colours(j, frame, before)
    assert port1_pixels > 20 and port2_pixels > 20, (port1_pixels, port2_pixels)
    press(j, frame, STOP, what='Cancel')
    prompt = j.wait_window(re.compile(r'^Stop Ports - ' + re.escape(UNIT)), has='OK')
    shown_over(j, frame, prompt, before, 'stop-prompt')
    checks = {c['id']: c for c in prompt.controls if FIRST_CHECK <= c['id'] < FIRST_CHECK + 6}
    assert checks[FIRST_CHECK]['enabled'] and checks[FIRST_CHECK + 1]['enabled'], checks
    assert not checks[FIRST_CHECK + 2]['enabled'], 'port 3 has no sample'
    # Port 1 only: port 2's box cleared.
    j.click(prompt, id=FIRST_CHECK + 1)
    j.click(prompt, 'OK')
    j.wait_gone(prompt)
    stopped_at = watch.read()[first]
    # Port 2 runs to its last target, then the review.
    watch.until(j, lambda seen: seen[second] >= TARGETS, 'port 2\'s last point', timeout=90)
    j.wait_for(lambda: button(j, frame, STOP) is None and button(j, frame, START), 'the review step', timeout=60)
    watch.read()
    port1, port2 = read_sample(first), read_sample(second)
    held = points(port1)
    assert 2 <= len(held) <= stopped_at + 1 < TARGETS, (len(held), stopped_at)
    assert port1['collected']['adsorption_count'] == len(held), port1['collected']['adsorption_count']
    assert all(abs(p[1] - p[0] / PO_MMHG) < 1e-9 and p[0] > 0 for p in held), held
    assert port1['attributes'][3] == '1', port1['attributes']  # complete with what it measured
    assert any('was stopped' in t and 'port 1' in t for t in log_texts(first)), log_texts(first)
    assert len(points(port2)) == TARGETS and port2['attributes'][3] == '1', port2['attributes']
    assert any('has finished' in t and 'port 2' in t for t in log_texts(second)), log_texts(second)
    # The review names both samples: the Sample column holds its heading and two rows of text.
    j.wait_idle('the review drawn', after=j.serial())
    rows = sample_column_rows(j, frame, 'review')
    assert len(rows) == 3, ('the Sample column does not name both samples', rows)


def second_run(j, frame, sealed):
    press(j, frame, START, what='the review\'s new analysis')
    choose_sample(j, frame, 2, sealed)
    start_run(j, frame)
    before = j.shot('second-run')
    # The analyzer waits for the tube seal of port 2: the prompt names it.
    prompt = j.wait_window(UNIT, cls='#32770', has='Continue', timeout=30)
    shown_over(j, frame, prompt, before, 'seal-prompt')
    text = prompt.control(id=SEAL_TEXT)['text']
    assert 'Port 2 is waiting' in text, text
    watch = Watch(sealed)
    assert watch.read()[sealed] == 0, 'points before the seal'
    j.click(prompt, 'Continue')
    j.wait_gone(prompt)
    watch.until(j, lambda seen: seen[sealed] >= 1, 'a point after the seal')
    # Mark Failed: its prompt, port 2 checked; the port is failed, so Acknowledge offers itself.
    before = j.shot('after-seal')
    press(j, frame, MARK_FAILED, lowest=False, what='Mark Failed')
    prompt = j.wait_window(re.compile(r'^Mark Ports Failed - ' + re.escape(UNIT)), has='OK')
    shown_over(j, frame, prompt, before, 'fail-prompt')
    j.click(prompt, 'OK')
    j.wait_gone(prompt)
    j.wait_for(lambda: enabled(j, frame, ACKNOWLEDGE, lowest=False), 'Acknowledge for the failed port')
    assert not enabled(j, frame, MARK_FAILED, lowest=False), 'Mark Failed with no port running'
    before = j.shot('failed')
    # Acknowledge clears the mark: the port runs again, Mark Failed offers itself once more.
    press(j, frame, ACKNOWLEDGE, lowest=False, what='Acknowledge')
    prompt = j.wait_window(re.compile(r'^Clear Failed Ports - ' + re.escape(UNIT)), has='OK')
    shown_over(j, frame, prompt, before, 'acknowledge-prompt')
    j.click(prompt, 'OK')
    j.wait_gone(prompt)
    j.wait_for(lambda: enabled(j, frame, MARK_FAILED, lowest=False), 'Mark Failed for the running port')
    assert not enabled(j, frame, ACKNOWLEDGE, lowest=False), 'Acknowledge with no port failed'
    # The port is stopped; the run ends in the review.
    press(j, frame, STOP, what='Cancel')
    prompt = j.wait_window(re.compile(r'^Stop Ports - '), has='OK')
    j.click(prompt, 'OK')
    j.wait_gone(prompt)
    j.wait_for(lambda: button(j, frame, STOP) is None and button(j, frame, START), 'the review step', timeout=60)
    texts = log_texts(sealed)
    assert any('was marked failed' in t and 'port 2' in t for t in texts), texts
    assert any('failed mark' in t and 'was cleared' in t and 'port 2' in t for t in texts), texts
    assert any('was stopped' in t and 'port 2' in t for t in texts), texts


def sealed_conditions(subsets):
    return [(kind, conditions_record(PO_MMHG, 77.35, 'N2', seal_prompt=True) if kind == 302 else payload)
            for kind, payload in subsets]


def run(j):
    demo_settings(j)
    first, second, sealed = (j.settings / name for name in ('port1.smp', 'port2.smp', 'sealed.smp'))
    write_sample(first, [], line1='Port 1 sample')
    write_sample(second, [], line1='Port 2 sample')
    sealed.write_bytes(sample_bytes([], line1='Sealed sample', change=sealed_conditions))
    frame = open_analysis(j)
    first_run(j, frame, first, second)
    second_run(j, frame, sealed)
    press(j, frame, CLOSE, what='Close')
    j.wait_for(lambda: documents(j).get(TITLE) is None, 'the analysis window closing')
    exit_program(j)


journey.main(run)
