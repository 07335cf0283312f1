#!/usr/bin/python3
"""The analysis window's panes on the demonstration unit: Unit 1 > Start Analysis... opens the window on the
wizard's step under a header whose selector offers the step, the unit's instrument log and its schematic; after
Start the log pane lists the run's start line for port 2, the schematic pane draws the analyzer (valve 6 white
while manual control is off), the header's Port 2 button previews the port's sample as a report, and back on the
step pane the run ends in the review, whose Close ends the window."""
import re
import subprocess
import sys
from pathlib import Path

from PIL import Image

import journey

TOP = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(TOP / 'tests' / 'journeys' / 'lib'))
from sample_file import write_sample  # noqa: E402

UNIT = 'Unit 1 (DEM1)'
TITLE = 'Analysis - ' + UNIT
SELECTOR, PORT2_BUTTON, STATUS = 1441, 521, 504
PORT2_FILE, PORT2_BROWSE = 751, 601
START, STOP, CLOSE = 501, 502, 503
LOG_LIST = 109
PANES = ['Analysis', 'Instrument Log', 'Schematic']
# Valve 6 of the schematic's layout (column 17, row 8 of its 8-pixel grid), inside its body.
VALVE6 = (17 * 8 + 8, 8 * 8 + 8)
WHITE = (255, 255, 255)


def documents(j):
    main = j.refresh(j.main)
    client = next((c['hwnd'] for c in main.controls if c['class'] == 'MDIClient'), None)
    return {c['text']: c for c in main.controls if c['parent'] == client}


def under(j, frame):
    """The visible controls inside the document window, at any depth."""
    controls = j.refresh(j.main).controls
    inside, found = {frame['hwnd']}, []
    for c in controls:
        if c['parent'] in inside:
            inside.add(c['hwnd'])
            found.append(c)
    return found


def control(j, frame, cid):
    return next((c for c in under(j, frame) if c['id'] == cid), None)


def button(j, frame, cid):
    """A wizard button: the header's action buttons share the ids 500 to 503, the wizard's bar is the lowest."""
    found = [c for c in under(j, frame) if c['id'] == cid and c['class'] == 'Button']
    return max(found, key=lambda c: c['rect'][1]) if found else None


def pane(j, frame):
    """The frame's largest child window: the hosted pane."""
    children = [c for c in j.refresh(j.main).controls if c['parent'] == frame['hwnd']]
    return max(children, key=lambda c: (c['rect'][2] - c['rect'][0]) * (c['rect'][3] - c['rect'][1]))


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


def pixel(j, step, point):
    with Image.open(j.shot(step)) as picture:
        return picture.convert('RGB').getpixel(point)


def run(j):
    subprocess.run([str(TOP / 'tools' / 'first-settings.sh'), '--demo', str(j.program.parent), str(j.settings)],
                   env=j.env, check=True)
    sample = j.settings / 'port2.smp'
    write_sample(sample, [], line1='Port 2 sample')
    j.start()
    j.wait_for(lambda: any(journey.label(i['text']) == 'Unit 1' for i in j.refresh(j.main).menu), 'the unit menu')
    j.menu('Unit 1', 'Unit Information...')
    info = j.wait_window(has='OK')
    j.fill(info, 'N2', id=111)
    j.click(info, 'OK')
    j.wait_gone(info)
    item = j.wait_for(lambda: next((i for i in j.menu_items('Unit 1') if journey.label(i['text']).startswith(
        'Start Analysis') and not i['grayed']), None), 'Start Analysis enabled')
    j.menu('Unit 1', journey.label(item['text']))
    frame = j.wait_for(lambda: documents(j).get(TITLE), 'the analysis window')
    # The step pane: the selection's fields under the header, whose selector shows the step and whose status
    # button belongs to the selection.
    j.wait_for(lambda: control(j, frame, PORT2_FILE), 'the sample row of port 2')
    assert control(j, frame, SELECTOR)['text'] == 'Analysis', control(j, frame, SELECTOR)
    assert control(j, frame, STATUS), under(j, frame)
    j.click_at(*journey.center(control(j, frame, PORT2_BROWSE)['rect']))
    j.wait_gone(j.choose_file(sample))
    j.wait_for(lambda: 'port2' in (control(j, frame, PORT2_FILE) or {}).get('text', '').lower(), 'port 2 row filled')
    start = button(j, frame, START)
    assert start and start['enabled'], start
    j.click_at(*journey.center(start['rect']))
    question = j.wait_window(cls='#32770', has='&Yes')
    j.click(question, '&Yes')
    j.wait_gone(question)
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
    assert box['parent'] == pane(j, frame)['hwnd'], 'the log list is not in the content pane'
    assert (button(j, frame, STOP) or {}).get('enabled'), 'Stop is gone on the log pane of a running analysis'
    j.shot('log-pane')
    # The schematic pane draws the analyzer in the content area.
    choose_pane(j, frame, 'Schematic')
    j.wait_for(lambda: control(j, frame, LOG_LIST) is None, 'the log pane gone')
    view = pane(j, frame)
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
    items = [journey.label(i['text']) for i in j.menu_items('File') if not i['separator']]
    j.menu('File', next(t for t in items if t.startswith('Exit')))
    assert j.wait_exit() == 0


journey.main(run)
