#!/usr/bin/python3
"""Manual control of a demonstration degas unit: Kestrova > Add DEMO1 opens the unit's schematic beside its status
window, its valves white while manual control is off; Kestrova > Kestrova 1 > Manual Control makes them operable
(light yellow); a double click on the closed port valve 3 opens it on the unit, and the unit's next manual
status turns it green on the screen."""
import journey
from analysis_window import WHITE, documents, largest_child, pixel
from degas_unit import UNIT, add_demo_unit

GREEN, YELLOW = (0, 192, 0), (255, 255, 128)
# Port valve 3 sits at column 37, row 23 of the 8-pixel grid; inside its body, off its bars.
VALVE3 = (37 * 8 + 16, 23 * 8 + 8)


def run(j):
    add_demo_unit(j)
    title = UNIT + ' Schematic'
    frame = j.wait_for(lambda: documents(j).get(title), 'the window %r' % title)
    j.wait_idle()
    view = largest_child(j, frame)
    at = (view['rect'][0] + VALVE3[0], view['rect'][1] + VALVE3[1])
    j.wait_for(lambda: pixel(j, 'schematic', at) == WHITE, 'valve 3 drawn white')
    j.menu('Kestrova', 'Kestrova 1', 'Manual Control')
    j.wait_for(lambda: pixel(j, 'manual-control-on', at) == YELLOW, 'valve 3 operable (light yellow)')
    j.click_at(*at, double=True)
    j.wait_for(lambda: pixel(j, 'valve-3-opened', at) == GREEN, 'valve 3 green with the next status')


journey.main(run)
