#!/usr/bin/python3
"""Manual control of the demonstration unit: the schematic window shows the analyzer's valves; Unit 1 > Manual
Control makes them operable (light yellow); a double click on valve 6 opens it on the analyzer, and the next
status turns it green on the screen. The diagnostics window shows its panels on grey."""
import journey
from analysis_window import (UNIT, VALVE6, WHITE, demo_settings, documents, exit_program, largest_child, pixel,
                             start_program)

GREEN, YELLOW = (0, 192, 0), (255, 255, 128)


def view_of(j, title):
    """The drawn view of the document window."""
    return largest_child(j, j.wait_for(lambda: documents(j).get(title), 'the window %r' % title))


def run(j):
    demo_settings(j)
    start_program(j)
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
    exit_program(j)


journey.main(run)
