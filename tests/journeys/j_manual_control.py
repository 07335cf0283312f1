#!/usr/bin/python3
"""Manual control of the demonstration unit: the schematic window shows the analyzer's valves; Unit 1 > Manual
Control makes them operable (light yellow); a double click on valve 6 opens it on the analyzer, and the next
status turns it green on the screen. The diagnostics window shows its panels on grey."""
import subprocess
from pathlib import Path

from PIL import Image

import journey

TOP = Path(__file__).resolve().parents[2]
UNIT = 'Unit 1 (DEM1)'
# Valve 6 of the layout: placed at column 17, row 8 of the 8-pixel grid; a point inside its body, away from
# the bars that show its state.
VALVE6 = (17 * 8 + 8, 8 * 8 + 8)
GREEN, YELLOW, WHITE = (0, 192, 0), (255, 255, 128), (255, 255, 255)


def documents(j):
    main = j.refresh(j.main)
    client = next((c['hwnd'] for c in main.controls if c['class'] == 'MDIClient'), None)
    return {c['text']: c for c in main.controls if c['parent'] == client}


def view_of(j, title):
    """The largest child window of the document window: its drawn view."""
    frame = j.wait_for(lambda: documents(j).get(title), 'the window %r' % title)
    children = [c for c in j.refresh(j.main).controls if c['parent'] == frame['hwnd']]
    area = lambda c: (c['rect'][2] - c['rect'][0]) * (c['rect'][3] - c['rect'][1])
    return max(children, key=area)


def pixel(j, step, point):
    with Image.open(j.shot(step)) as picture:
        return picture.convert('RGB').getpixel(point)


def run(j):
    subprocess.run([str(TOP / 'tools' / 'first-settings.sh'), '--demo', str(j.program.parent), str(j.settings)],
                   env=j.env, check=True)
    j.start()
    j.wait_for(lambda: any(journey.label(i['text']) == 'Unit 1' for i in j.refresh(j.main).menu), 'the unit menu')
    view = view_of(j, UNIT + ' Schematic')
    left, top = view['rect'][0], view['rect'][1]
    at = (left + VALVE6[0], top + VALVE6[1])
    # Manual control is off: the valves are white and a double click does nothing.
    j.wait_for(lambda: pixel(j, 'schematic', at) == WHITE, 'valve 6 drawn white')
    j.menu('Unit 1', 'Manual Control')
    j.wait_for(lambda: pixel(j, 'manual-control-on', at) == YELLOW, 'valve 6 operable (light yellow)')
    j.click_at(*at, double=True)
    j.wait_for(lambda: pixel(j, 'valve-6-opened', at) == GREEN, 'valve 6 green with the next status')
    # The diagnostics window.
    j.menu('Unit 1', 'Diagnostics')
    diag = view_of(j, UNIT + ' Diagnostics')
    grey = (105, 105, 105)
    j.wait_for(lambda: pixel(j, 'diagnostics', (diag['rect'][0] + 5, diag['rect'][1] + 5)) == grey,
               'the diagnostics background')
    # The first panel (15, 15) is white inside its grey rim.
    assert pixel(j, 'diagnostics-panel', (diag['rect'][0] + 30, diag['rect'][1] + 20)) == WHITE
    items = [journey.label(i['text']) for i in j.menu_items('File') if not i['separator']]
    j.menu('File', next(t for t in items if t.startswith('Exit')))
    assert j.wait_exit() == 0


journey.main(run)
