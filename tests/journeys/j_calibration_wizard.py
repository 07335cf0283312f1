#!/usr/bin/python3
"""A calibration wizard on the demonstration unit: Unit 1 > Calibrate > Pressure Zero opens the wizard's window
with its transducer checks; Start sends the zero script to the analyzer, the window shows the running step and
closes by itself when the analyzer is done, and the unit's instrument log holds the calibration event. The unit's
settings file keeps every calibration's record beside the diagnostics data, the pressure zero's at rest again."""
import struct
import subprocess

import journey
import subset_file
from analysis_window import TOP, UNIT, demo_settings, documents, exit_program, start_program, under

TITLE = 'Pressure Zero Calibration - ' + UNIT
# The calibrations' records (servo, volumes, pressure zero, transducer matching, port volumes) and the diagnostics.
RECORDS = (1473, 1474, 1475, 1476, 1482, 1616)
PRESSURE_ZERO = 1475
DONE = UNIT + ': the pressure transducers were zeroed.'


def log_entries(path):
    out = subprocess.run(['/usr/bin/python3', str(TOP / 'tests' / 'instrument' / 'data' / 'instlog_read.py'),
                          str(path)], capture_output=True, text=True, check=True).stdout
    return [tuple(line.split('|')[:2]) for line in out.splitlines()]


def run(j):
    demo_settings(j)
    start_program(j)
    j.menu('Unit 1', 'Calibrate', 'Pressure Zero...')
    frame = j.wait_for(lambda: documents(j).get(TITLE), 'the pressure-zero window')
    checks = j.wait_for(lambda: {c['id']: c for c in under(j, frame) if c['id'] in range(100, 106)} or None,
                        'the transducer checks')
    assert 100 in checks and 104 in checks, checks
    j.shot('settings')
    start = next(c for c in under(j, frame) if c['id'] == 500)
    assert journey.label(start['text']) == 'Start', start
    j.click_at(*journey.center(start['rect']))
    j.wait_for(lambda: any(c['id'] == 112 for c in under(j, frame)) or documents(j).get(TITLE) is None,
               'the running step')
    j.shot('running')
    j.wait_for(lambda: documents(j).get(TITLE) is None, 'the window closing by itself', timeout=60)
    log = j.settings / 'Hardware' / 'DEM1.log'
    j.wait_for(lambda: ('1', DONE) in log_entries(log), 'the calibration event')
    assert log_entries(log).count(('1', DONE)) == 1
    payloads = subset_file.read_container((j.settings / 'Hardware' / 'DEM1.sst').read_bytes())['payloads']
    missing = [t for t in RECORDS if t not in payloads]
    assert not missing, 'the settings file lacks the records %r (it holds %r)' % (missing, sorted(payloads))
    # Version 2, the u16 phase and six u16 transducer selections; phase 0 once the run has ended.
    version, phase = struct.unpack('<BH12x', payloads[PRESSURE_ZERO])
    assert (version, phase) == (2, 0), (version, phase)
    j.shot('done')
    exit_program(j)


journey.main(run)
