#!/usr/bin/python3
"""A degas on a demonstration degas unit from its menu: Kestrova > Add DEMO1; File > New Sample on the shipped
nitrogen method, saved (status 8) and its window closed; Kestrova > Kestrova 1 > Degas... opens the wizard with six port rows, port 1's
Choose... takes the sample and Start sends the degas: the wizard closes, the status window shows port 1 stepping
through the unit's codes (pictures) while the unit's state file, read by the subset reader, holds the port's
sample; once the unit has ended and released the port the sample file, read by
the struct reader, has status 64 and its log ends with the unit's end of the degas. Evacuate... and Diagnostics
open their windows."""
import journey
from analysis_window import documents, under
from combo_box import choose_entry
from degas_unit import UNIT, add_demo_unit
from sample_file import read_sample
from subset_file import Reader, check, read_container

METHOD = 'Nitrogen isotherm with desorption, 77 K'
METHOD_COMBO, SAVE_AS = 1169, 1422
START, CLOSE = 500, 503
ROW_TEXT, ROW_BUTTON = 120, 130


def port_states(path):
    """The six port states of the unit's state file (subset 1385, version 2): each its own record of version 1,
    the end state (int32), the file's path and the title."""
    with open(path, 'rb') as f:
        payload = read_container(f.read())['payloads'][1385]
    r = Reader(payload, 'port states')
    check(r.u8() == 2, 'port states version')
    states = []
    for _ in range(6):
        check(r.u8() == 1, 'port state version')
        states.append((r.i32(), r.cstr(), r.cstr()))
    return states


def control(j, frame, cid):
    return next((c for c in under(j, frame) if c['id'] == cid), None)


def run(j):
    add_demo_unit(j)
    j.wait_for(lambda: UNIT + ' Status' in documents(j), 'the status window')
    j.wait_idle()

    j.menu('File', 'New Sample...')
    j.wait_for(lambda: j.refresh(j.main).control(id=METHOD_COMBO), 'the new sample')
    choose_entry(j, j.main, METHOD_COMBO, METHOD)
    sample = j.data / 'DEGAS1.SMP'
    j.click(j.main, id=SAVE_AS)
    j.wait_gone(j.choose_file(sample))
    j.wait_file(sample)
    assert read_sample(sample)['attributes'][3] == '8', read_sample(sample)['attributes']
    # The sample's window closed: the degas holds the file while it runs.
    j.click(j.main, 'Close')
    j.wait_for(lambda: not j.refresh(j.main).control(id=METHOD_COMBO), 'the sample window closed')

    j.menu('Kestrova', 'Kestrova 1', 'Degas...')
    title = 'Degas - ' + UNIT
    frame = j.wait_for(lambda: documents(j).get(title), 'the window ' + title)
    j.wait_for(lambda: all(control(j, frame, ROW_BUTTON + p) for p in range(6)), 'six port rows')
    j.shot('degas-wizard')
    start = control(j, frame, START)
    assert start and not start['enabled'], start
    j.click_at(*journey.center(control(j, frame, ROW_BUTTON)['rect']))
    j.wait_gone(j.choose_file(sample))
    j.wait_for(lambda: 'degas1' in (control(j, frame, ROW_TEXT) or {}).get('text', '').lower(), 'port 1 row filled')
    j.shot('degas-chosen')
    j.wait_for(lambda: (control(j, frame, START) or {}).get('enabled'), 'Start enabled')
    j.click_at(*journey.center(control(j, frame, START)['rect']))
    j.wait_for(lambda: title not in documents(j), 'the wizard closed')
    status = UNIT + ' Status'
    j.wait_for(lambda: status in documents(j), 'the status window')
    # Port 1's Stop button comes on while the unit degasses it.
    j.wait_for(lambda: any(c['id'] == 100 and c['enabled'] for c in j.refresh(j.main).controls), 'port 1 busy',
               timeout=30)
    j.shot('degas-running')
    # The running degas is kept in the unit's state file for a restart.
    state_file = j.settings / 'Hardware' / 'DEMO1.sst'
    states = port_states(state_file)
    assert states[0] == (0, str(sample), str(sample)), states[0]
    assert all(s == (0, '', '') for s in states[1:]), states
    j.wait_for(lambda: read_sample(sample)['attributes'][3] == '64', 'the sample degassed', timeout=120)
    j.wait_for(lambda: not any(c['id'] == 100 and c['enabled'] for c in j.refresh(j.main).controls),
               'port 1 released', timeout=60)
    j.wait_idle()
    j.shot('degas-ended')
    stored = read_sample(sample)
    texts = [e['text'] for e in stored['log']['entries']]
    assert any(t.startswith('Degas started on ' + UNIT + ', port 1') for t in texts), texts
    assert texts[-1] in ('Degas finished by the unit', 'Degas ended by the unit'), texts
    # The unit reports the port idle once the host has cleared it: the port is free in the state file.
    j.wait_for(lambda: port_states(state_file)[0] == (0, '', ''), 'port 1 free in the state file', timeout=30)
    # The release is told in a message window naming the unit, the port and the sample.
    told = j.wait_window(cls='#32770', has='OK')
    assert any(UNIT + ', port 1: ' + str(sample) in t for t in told.texts()), told.texts()
    j.shot('degas-released')
    j.click(told, 'OK')
    j.wait_gone(told)

    j.menu('Kestrova', 'Kestrova 1', 'Evacuate...')
    evacuate = j.wait_for(lambda: documents(j).get('Evacuate - ' + UNIT), 'the evacuate window')
    j.wait_for(lambda: control(j, evacuate, 160), 'the port boxes')
    j.shot('evacuate')
    j.click_at(*journey.center(control(j, evacuate, CLOSE)['rect']))
    j.wait_for(lambda: 'Evacuate - ' + UNIT not in documents(j), 'the evacuate window closed')
    j.menu('Kestrova', 'Kestrova 1', 'Diagnostics')
    j.wait_for(lambda: UNIT + ' Diagnostics' in documents(j), 'the diagnostics window')
    j.wait_idle()
    j.shot('diagnostics')


journey.main(run)
