#!/usr/bin/python3
"""A normal analysis on the demonstration unit: Unit 1 > Start Analysis... opens the analysis window at the
sample selection; a new sample file named for port 2 and Start run the analysis, which the demonstration
analyzer carries out; the window reaches the running step and then the review."""
import subprocess
import sys
from pathlib import Path

import journey

TOP = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(TOP / 'tests' / 'journeys' / 'lib'))
from sample_file import read_sample, write_sample  # noqa: E402

UNIT = 'Unit 1 (DEM1)'
TITLE = 'Analysis - ' + UNIT
PORT2_FIELD = 102
START, STOP = 501, 502


def documents(j):
    main = j.refresh(j.main)
    client = next((c['hwnd'] for c in main.controls if c['class'] == 'MDIClient'), None)
    return {c['text']: c for c in main.controls if c['parent'] == client}


def under(j, frame):
    """The controls inside the document window, at any depth."""
    controls = j.refresh(j.main).controls
    inside, found = {frame['hwnd']}, []
    for c in controls:
        if c['parent'] in inside:
            inside.add(c['hwnd'])
            found.append(c)
    return found


def control(j, frame, cid):
    return next((c for c in under(j, frame) if c['id'] == cid), None)


def run(j):
    subprocess.run([str(TOP / 'tools' / 'first-settings.sh'), '--demo', str(j.program.parent), str(j.settings)],
                   env=j.env, check=True)
    sample = j.settings / 'port2.smp'
    write_sample(sample, [], line1='Port 2 sample')
    j.start()
    j.wait_for(lambda: any(journey.label(i['text']) == 'Unit 1' for i in j.refresh(j.main).menu), 'the unit menu')
    item = j.wait_for(lambda: next((i for i in j.menu_items('Unit 1') if journey.label(i['text']).startswith(
        'Start Analysis') and not i['grayed']), None), 'Start Analysis enabled')
    j.menu('Unit 1', journey.label(item['text']))
    frame = j.wait_for(lambda: documents(j).get(TITLE), 'the analysis window')
    field = j.wait_for(lambda: control(j, frame, PORT2_FIELD), 'the sample field of port 2')
    assert field['text'] == '', field
    j.fill(j.main, str(sample), id=PORT2_FIELD)
    j.shot('selection')
    start = control(j, frame, START)
    assert start and start['enabled'], start
    j.click_at(*journey.center(start['rect']))
    # The demonstration settings hold no compressibility table for N2: the start check asks, and the run
    # goes on with the ideal gas.
    question = j.wait_window(cls='#32770', has='&Yes')
    assert any('compressibility table of N2 is empty' in t for t in question.texts()), question.texts()
    j.click(question, '&Yes')
    j.wait_for(lambda: (control(j, frame, STOP) or {}).get('enabled') or j.find_window(cls='#32770'),
               'the running step')
    box = j.find_window(cls='#32770')
    assert box is None, box.texts()
    j.shot('running')
    j.wait_for(lambda: control(j, frame, STOP) is None and control(j, frame, START) is not None,
               'the review step', timeout=90)
    j.shot('review')
    stored = read_sample(sample)
    print(sorted(stored.keys()))
    items = [journey.label(i['text']) for i in j.menu_items('File') if not i['separator']]
    j.menu('File', next(t for t in items if t.startswith('Exit')))
    j.wait_exit()


journey.main(run)
