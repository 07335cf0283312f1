#!/usr/bin/python3
"""With the demonstration settings (tools/first-settings.sh --demo) the program starts unit 1, the DEM1
demonstration analyzer, after its main frame opens: its start-up status window shows and goes, the unit's
instrument log gets its started event, the default calibration file is written, and File > Exit logs the
unit's closing event."""
import subprocess
from pathlib import Path

import journey

TOP = Path(__file__).resolve().parents[2]


def log_entries(path):
    """(category, text) of each record of an instrument log file, by the reader of its layout."""
    out = subprocess.run(['/usr/bin/python3', str(TOP / 'tests' / 'instrument' / 'data' / 'instlog_read.py'),
                          str(path)], capture_output=True, text=True, check=True).stdout
    return [tuple(line.split('|')[:2]) for line in out.splitlines()]


def run(j):
    subprocess.run([str(TOP / 'tools' / 'first-settings.sh'), '--demo', str(j.program.parent), str(j.settings)],
                   env=j.env, check=True)
    firmware = j.program.parent / 'Hardware' / 'aldrane.BIN'
    assert firmware.exists(), 'the build writes %s' % firmware
    hardware = j.settings / 'Hardware'
    log = hardware / 'DEM1.log'
    j.start()
    status = j.wait_window('Starting Unit 1 (DEM1)')
    j.shot('start-up-status')
    j.wait_gone(status)
    started = ('2', 'Unit 1 (DEM1) started.')
    j.wait_for(lambda: log.exists() and started in log_entries(log), 'the started event of unit 1')
    j.shot('demo-unit-started')
    cal = hardware / 'calDEM1.dat'
    assert cal.exists(), 'the default calibration file %s' % cal
    items = [journey.label(i['text']) for i in j.menu_items('File') if not i['separator']]
    j.menu('File', next(t for t in items if t.startswith('Exit')))
    status = j.wait_exit()
    assert status == 0, 'exit status %s' % status
    entries = log_entries(log)
    assert entries[-1] == ('2', 'Unit 1 (DEM1) stopped.'), entries


journey.main(run)
