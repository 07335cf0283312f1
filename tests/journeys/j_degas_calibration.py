#!/usr/bin/python3
"""The two script calibrations of a demonstration degas unit from its menu: Kestrova > Add DEMO1; Kestrova >
Kestrova 1 > Pressure Zero Calibration... opens its window with Start; Start sends the calibration to the unit and
the window shows the manifold pressure while the unit runs it (the wizard's state, read from the unit's state
file by the subset reader, is 2 then); at the end the window closes by itself, a message names the unit, the
unit's log (read by the instrument-log reader) holds the calibration event once and the stored state is 0 again.
Then the same for Servo Valve Calibration...."""
import re
import struct
import subprocess
from pathlib import Path

import journey
from analysis_window import control, documents
from degas_unit import UNIT, add_demo_unit
from subset_file import read_container

TOP = Path(__file__).resolve().parents[2]
START = 500
PRESSURE = 172
CALIBRATIONS = (
    ('Pressure Zero Calibration...', 'Pressure Zero Calibration - ' + UNIT, 1352, 'Pressure zero calibrated.',
     'The pressure zero calibration of ' + UNIT + ' has finished.'),
    ('Servo Valve Calibration...', 'Servo Valve Calibration - ' + UNIT, 1355, 'Servo valve calibrated.',
     'The servo valve calibration of ' + UNIT + ' has finished.'),
)


def log_entries(path):
    out = subprocess.run(['/usr/bin/python3', str(TOP / 'tests' / 'instrument' / 'data' / 'instlog_read.py'),
                          str(path)], capture_output=True, text=True, check=True).stdout
    return [tuple(line.split('|')[:2]) for line in out.splitlines()]


def stored_state(path, subset):
    """The wizard's stored state: version 1, the u16 state, then the type's own record (version 1, empty)."""
    payload = read_container(path.read_bytes())['payloads'].get(subset)
    if payload is None:
        return None
    version, state, own = struct.unpack('<BHB', payload)
    assert (version, own) == (1, 1), payload.hex()
    return state


def run(j):
    add_demo_unit(j)
    j.wait_for(lambda: UNIT + ' Status' in documents(j), 'the status window')
    j.wait_idle()
    state_file = j.settings / 'Hardware' / 'DEMO1.sst'
    log = j.settings / 'Hardware' / 'DEMO1.log'

    for command, title, subset, event, message in CALIBRATIONS:
        j.menu('Kestrova', 'Kestrova 1', command)
        frame = j.wait_for(lambda: documents(j).get(title), 'the window ' + title)
        start = j.wait_for(lambda: control(j, frame, START), 'its Start button')
        assert journey.label(start['text']) == 'Start' and start['enabled'], start
        j.shot(str(subset) + '-page')
        j.click_at(*journey.center(start['rect']))
        shown = j.wait_for(lambda: (control(j, frame, PRESSURE) or {}).get('text') or title not in documents(j),
                           'the manifold pressure shown')
        # A value with the user's pressure unit.
        assert isinstance(shown, str) and re.fullmatch(r'-?\d+\.\d+ \S+', shown), shown
        assert stored_state(state_file, subset) == 2
        j.shot(str(subset) + '-running')
        j.wait_for(lambda: title not in documents(j), 'the window closing by itself', timeout=60)
        told = j.wait_window(cls='#32770', has='OK')
        assert any(message in t for t in told.texts()), told.texts()
        j.shot(str(subset) + '-finished')
        j.click(told, 'OK')
        j.wait_gone(told)
        j.wait_for(lambda: ('1', event) in log_entries(log), 'the calibration event')
        assert log_entries(log).count(('1', event)) == 1, log_entries(log)
        assert stored_state(state_file, subset) == 0
        j.wait_idle()


journey.main(run)
