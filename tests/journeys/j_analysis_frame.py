#!/usr/bin/python3
"""The analysis window's panes on the demonstration unit: Unit 1 > Start Analysis... opens the window on the
wizard's step under a header whose selector offers the step, the unit's instrument log and its schematic; after
Start the log pane lists the run's start line for port 2, the schematic pane draws the analyzer (valve 6 white
while manual control is off), the header's Port 2 button previews the port's sample as a report, and back on the
step pane the run ends in the review, whose Close ends the window."""
import re

from PIL import Image

import journey
from analysis_window import (CLOSE, START, STOP, UNIT, VALVE6, WHITE, answer_question, choose_sample, control,
                             demo_settings, documents, exit_program, largest_child, open_analysis, pixel, under)
from sample_file import write_sample

TITLE = 'Analysis - ' + UNIT
SELECTOR, PORT2_BUTTON, STATUS = 1441, 521, 504
PORT2_FILE = 751
LOG_LIST = 109
PANES = ['Analysis', 'Instrument Log', 'Schematic']


def button(j, frame, cid):
    """A wizard button: the header's action buttons share the ids 500 to 503, the wizard's bar is the lowest."""
    found = [c for c in under(j, frame) if c['id'] == cid and c['class'] == 'Button']
    return max(found, key=lambda c: c['rect'][1]) if found else None


def choose_pane(j, frame, name):
    """Drops the pane selector's list and clicks the pane's entry."""
    selector = control(j, frame, SELECTOR)
    if selector['text'] == name:
        return

    def dropped():
        return [w for w in j.windows() if w.cls == 'ComboLBox']

    j.click_at(*journey.center(selector['rect']))
    listed = j.wait_for(dropped, 'the pane list')[0]
    left, top, right, bottom = listed.rect
    row = (bottom - top - 2) / len(PANES)
    j.click_at((left + right) // 2, int(top + 1 + row * (PANES.index(name) + 0.5)))
    j.wait_for(lambda: not dropped(), 'the pane list closed')
    j.wait_for(lambda: control(j, frame, SELECTOR)['text'] == name, 'the selector on %s' % name)


def run(j):
    demo_settings(j)
    sample = j.settings / 'port2.smp'
    write_sample(sample, [], line1='Port 2 sample')
    frame = open_analysis(j)
    assert control(j, frame, SELECTOR)['text'] == 'Analysis', control(j, frame, SELECTOR)
    assert control(j, frame, STATUS), under(j, frame)
    choose_sample(j, frame, 2, sample)
    start_button = button(j, frame, START)
    assert start_button and start_button['enabled'], start_button
    j.click_at(*journey.center(start_button['rect']))
    answer_question(j)
    j.wait_for(lambda: (button(j, frame, STOP) or {}).get('enabled'), 'the running step')
    assert control(j, frame, STATUS) is None, 'the status button shows in the running step'
    j.shot('running')
    # The instrument log pane lists the run's start.
    choose_pane(j, frame, 'Instrument Log')
    started = re.compile(r'Analysis started.*port2\.smp on port 2', re.I)

    def log_lines():
        box = control(j, frame, LOG_LIST)
        return [i['text'] for i in (box or {}).get('items', [])]

    j.wait_for(lambda: any(started.search(t) for t in log_lines()), 'the start line in the log pane')
    box = control(j, frame, LOG_LIST)
    assert box['parent'] == largest_child(j, frame)['hwnd'], 'the log list is not in the content pane'
    assert (button(j, frame, STOP) or {}).get('enabled'), 'Stop is gone on the log pane of a running analysis'
    j.shot('log-pane')
    # The schematic pane draws the analyzer in the content area.
    choose_pane(j, frame, 'Schematic')
    j.wait_for(lambda: control(j, frame, LOG_LIST) is None, 'the log pane gone')
    view = largest_child(j, frame)
    at = (view['rect'][0] + VALVE6[0], view['rect'][1] + VALVE6[1])
    j.wait_for(lambda: pixel(j, 'schematic-pane', at) == WHITE, 'valve 6 drawn white on the schematic pane')
    with Image.open(j.shot('schematic-colours')) as picture:
        box = tuple(view['rect'][:2]) + (view['rect'][0] + 400, view['rect'][1] + 300)
        colours = picture.convert('RGB').crop(box).getcolors(1 << 16)
    assert colours and len(colours) > 3, 'the schematic pane is blank: %r' % colours
    # The header's port 2 button previews the sample's report.
    port2 = control(j, frame, PORT2_BUTTON)
    assert port2 and port2['enabled'], under(j, frame)
    assert not control(j, frame, PORT2_BUTTON + 1)['enabled'], 'port 3 has no sample'
    j.click_at(*journey.center(port2['rect']))
    title = re.compile(r'^Report: .*port2\.smp$', re.I)
    j.wait_for(lambda: j.refresh(j.main).control(title), 'the report of port 2')
    j.shot('port-report')
    # Back on the step pane the run ends in the review.
    # The analysis window comes forward by its caption, right of the report window.
    frame = j.wait_for(lambda: documents(j).get(TITLE), 'the analysis window')
    j.click_at(frame['rect'][2] - 120, frame['rect'][1] + 10)
    j.wait_for(lambda: control(j, frame, SELECTOR), 'the analysis window in front')
    choose_pane(j, frame, 'Analysis')
    j.wait_for(lambda: button(j, frame, STOP) is None and button(j, frame, START) is not None, 'the review step',
               timeout=90)
    close = j.wait_for(lambda: (button(j, frame, CLOSE) or {}).get('enabled') and button(j, frame, CLOSE),
                       'the review\'s Close')
    assert control(j, frame, 500) is None, 'the action buttons stay after the run'
    j.shot('review')
    j.click_at(*journey.center(close['rect']))
    j.wait_for(lambda: documents(j).get(TITLE) is None, 'the analysis window closing')
    exit_program(j)


journey.main(run)
