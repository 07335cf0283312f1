#!/usr/bin/python3
"""Manual control of a demonstration degas unit: Kestrova > Add DEMO1 opens the unit's schematic beside its status
window, its valves white while manual control is off; Kestrova > Kestrova 1 > Manual Control makes them operable
(light yellow); a double click on the closed port valve 3 opens it on the unit, and the unit's next manual
status turns it green on the screen. A double click on port 1's heating mantle, which the unit keeps on (green),
switches it off (light yellow with the next status); the next one asks for its setpoint in the dialog "Heater 1",
and OK switches it on again."""
import journey
from analysis_window import WHITE, documents, largest_child, pixel
from degas_unit import UNIT, add_demo_unit

GREEN, YELLOW = (0, 192, 0), (255, 255, 128)
# Port valve 3 sits at column 37, row 23 of the 8-pixel grid; inside its body, off its bars.
VALVE3 = (37 * 8 + 16, 23 * 8 + 8)
# Port 1's mantle at column 20, row 30; inside it, between its coils.
HEATER1 = (20 * 8 + 12, 30 * 8 + 10)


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

    mantle = (view['rect'][0] + HEATER1[0], view['rect'][1] + HEATER1[1])
    j.wait_for(lambda: pixel(j, 'heater-1-on', mantle) == GREEN, 'heater 1 on')
    j.click_at(*mantle, double=True)
    j.wait_for(lambda: pixel(j, 'heater-1-off', mantle) == YELLOW, 'heater 1 off with the next status')
    j.click_at(*mantle, double=True)
    dialog = j.wait_window('Heater 1', has='OK')
    j.fill(dialog, '423', id=152)
    j.shot('heater-1-dialog')
    j.click(dialog, 'OK')
    j.wait_gone(dialog)
    j.wait_for(lambda: pixel(j, 'heater-1-on-again', mantle) == GREEN, 'heater 1 on again')


journey.main(run)
