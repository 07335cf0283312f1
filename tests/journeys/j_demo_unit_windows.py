#!/usr/bin/python3
"""With the demonstration settings the DEM1 unit comes up at start-up with its menu "Unit 1" after File: its
schematic and status windows open by themselves, and its menu opens the status, instrument log, all-readings and
unit information windows. The unit's log holds its started event; the windows' placements are kept in the unit's
section as eleven numbers (read by configparser); the calibration commands and every analysis kind's command are
available but Start PCP Analysis (service mode only), which is greyed."""
import configparser
import subprocess
from pathlib import Path

import journey
from window_fit import check_drawn, check_whole

TOP = Path(__file__).resolve().parents[2]
UNIT = 'Unit 1 (DEM1)'
# The status panel's texts without units: sample and message labels, headings, the four stage bars.
STATUS_LABELS = [8205, 8210, 8211, 8216, 8218, 8219, 8220, 8221, 8222]


def log_entries(path):
    out = subprocess.run(['/usr/bin/python3', str(TOP / 'tests' / 'instrument' / 'data' / 'instlog_read.py'),
                          str(path)], capture_output=True, text=True, check=True).stdout
    return [tuple(line.split('|')[:2]) for line in out.splitlines()]


def documents(j):
    """The titles of the windows in the main frame's MDI client."""
    main = j.refresh(j.main)
    client = next((c['hwnd'] for c in main.controls if c['class'] == 'MDIClient'), None)
    return [c['text'] for c in main.controls if c['parent'] == client]


def wait_document(j, title):
    return j.wait_for(lambda: title in documents(j), 'the window %r among %r' % (title, documents(j)))


def run(j):
    subprocess.run([str(TOP / 'tools' / 'first-settings.sh'), '--demo', str(j.program.parent), str(j.settings)],
                   env=j.env, check=True)
    log = j.settings / 'Hardware' / 'DEM1.log'
    j.start()
    j.wait_for(lambda: log.exists() and ('2', UNIT + ' started.') in log_entries(log), 'the started event')
    j.wait_for(lambda: any(journey.label(i['text']) == 'Unit 1' for i in j.refresh(j.main).menu), 'the unit menu')
    bar = [journey.label(i['text']) for i in j.refresh(j.main).menu if not i['separator']]
    assert bar.index('Unit 1') == bar.index('File') + 1, bar
    # The schematic and status windows are shown by default.
    wait_document(j, UNIT + ' Schematic')
    wait_document(j, UNIT + ' Status')
    j.shot('unit-windows-at-start')
    items = {journey.label(i['text']): i for i in j.menu_items('Unit 1') if not i['separator']}
    for name in ('Show Status', 'Instrument Log', 'All Readings', 'Unit Information...', 'Load Calibration...',
                 'Save Calibration...', 'Manual Control'):
        assert not items[name]['grayed'], name
    # Every analysis kind but the PCP analysis (service mode only); the demonstration analyzer reports a
    # low-pressure transducer, so the krypton analysis is offered.
    for name in ('Start Analysis...', 'Start Quick Start...', 'Start Krypton Analysis...', 'Start Blank Analysis...',
                 'Start Free-Space Analysis...'):
        assert not items[name]['grayed'], name
    assert items['Start PCP Analysis...']['grayed']
    j.menu('Unit 1', 'Show Status')
    j.wait_idle()
    j.shot('status')
    # The unit's windows stand inside the main frame's client, their controls and drawn texts apart; the status
    # panel draws its labels, headings and stage names whole (the unit headings are checked by the layout).
    check_drawn(j, j.main, STATUS_LABELS)
    j.menu('Unit 1', 'Instrument Log')
    wait_document(j, UNIT + ' Instrument Log')
    j.shot('instrument-log')
    j.menu('Unit 1', 'All Readings')
    wait_document(j, UNIT + ' All Readings')
    # The next status block fills the readings: the demonstration manifold is at 25 degrees Celsius.
    j.wait_for(lambda: any(c['id'] == 1591 and c['text'] in ('25.00', '298.15') for c in j.refresh(j.main).controls),
               'the manifold temperature reading')
    j.shot('all-readings')
    j.menu('Unit 1', 'Unit Information...')
    info = j.wait_window('Unit Information - ' + UNIT, has='OK')
    j.wait_idle()
    j.shot('unit-information')
    check_whole(j, info, 30003)
    assert not info.control(id=179)['enabled'] and not info.control(id=178)['enabled'], 'demo unit: no addresses'
    j.click(info, 'OK')
    j.wait_gone(info)
    items = [journey.label(i['text']) for i in j.menu_items('File') if not i['separator']]
    j.menu('File', next(t for t in items if t.startswith('Exit')))
    assert j.wait_exit() == 0
    entries = log_entries(log)
    assert ('2', UNIT + ' started.') in entries and entries[-1] == ('2', UNIT + ' stopped.'), entries
    # The placements: eleven numbers each, the open windows marked shown.
    ini = configparser.ConfigParser(interpolation=None, strict=False)
    ini.read(j.settings / 'aldrane.ini', encoding='utf-8')
    section = ini['Unit 1']
    for key in ('StatusWindow', 'InstrumentWindow', 'LogWindow', 'AllReadingsWindow'):
        numbers = [int(n) for n in section[key.lower()].split()]
        assert len(numbers) == 11 and numbers[0] == 1, (key, numbers)


journey.main(run)
