#!/usr/bin/python3
"""A normal analysis on the demonstration unit: with nitrogen on the unit's first inlet, Unit 1 > Start
Analysis... opens the analysis window at the sample selection; a new sample file chosen in port 2's row and Start run
the analysis, which the demonstration analyzer carries out; the window passes the running step to the review,
the sample file (read by the struct reader) holds the measured points, complete, with its end time, and the
sample's Report, exported as PDF, lists them."""
import re
import struct
import subprocess
import sys
from pathlib import Path

import journey

TOP = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(TOP / 'tests' / 'journeys' / 'lib'))
from sample_file import read_sample, write_sample  # noqa: E402

from report_text import agrees, table_rows  # noqa: E402

UNIT = 'Unit 1 (DEM1)'
PO_MMHG = 760.0
MMHG_KPA = 0.1333224  # the kPa factor of the pressure unit list
STP_CM3_PER_MMOL = 22.4141
TITLE = 'Analysis - ' + UNIT
PORT2_FILE, PORT2_BROWSE = 751, 601
START, STOP, CLOSE = 501, 502, 503


def f32(value):
    return struct.unpack('<f', struct.pack('<f', value))[0]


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


def report_shows_points(j, sample, pairs):
    """The sample's Report, exported by the viewer as PDF: one row per measured point."""
    j.open_document(sample)
    window = j.wait_window(has='Report')
    j.click(window, 'Report')
    title = re.compile(r'^Report: .*port2\.smp$', re.I)
    j.wait_for(lambda: j.refresh(j.main).control(title), 'the report window of the sample')
    j.shot('report')
    pdf = j.files / 'port2.pdf'
    j.click(j.main, 'PDF', id=100)
    chooser = j.choose_file(pdf)
    j.wait_gone(chooser)
    j.wait_file(pdf)
    text = subprocess.run(['pdftotext', '-layout', str(pdf), '-'], capture_output=True, text=True, check=True).stdout
    assert 'Port 2 sample' in text, text
    rows, headings = table_rows(text)
    assert len(rows) >= len(pairs), rows
    pressure = MMHG_KPA if '(kPa)' in headings else 1.0 if '(mmHg)' in headings else None
    quantity = 1 / STP_CM3_PER_MMOL if '(mmol/g)' in headings else 1.0 if 'STP' in headings else None
    assert pressure and quantity, headings
    for row, (p, q) in zip(rows, pairs):
        for printed, value in zip(row[:3], (p / PO_MMHG, p * pressure, q * quantity)):
            assert agrees(printed, value), (row, p, q)


def run(j):
    subprocess.run([str(TOP / 'tools' / 'first-settings.sh'), '--demo', str(j.program.parent), str(j.settings)],
                   env=j.env, check=True)
    sample = j.settings / 'port2.smp'
    write_sample(sample, [], line1='Port 2 sample')
    j.start()
    j.wait_for(lambda: any(journey.label(i['text']) == 'Unit 1' for i in j.refresh(j.main).menu), 'the unit menu')
    # Nitrogen on the unit's first gas inlet.
    j.menu('Unit 1', 'Unit Information...')
    info = j.wait_window(has='OK')
    j.fill(info, 'N2', id=111)
    j.click(info, 'OK')
    j.wait_gone(info)
    item = j.wait_for(lambda: next((i for i in j.menu_items('Unit 1') if journey.label(i['text']).startswith(
        'Start Analysis') and not i['grayed']), None), 'Start Analysis enabled')
    j.menu('Unit 1', journey.label(item['text']))
    frame = j.wait_for(lambda: documents(j).get(TITLE), 'the analysis window')
    field = j.wait_for(lambda: control(j, frame, PORT2_FILE), 'the sample row of port 2')
    assert field['text'] == '', field
    browse = control(j, frame, PORT2_BROWSE)
    j.click_at(*journey.center(browse['rect']))
    j.wait_gone(j.choose_file(sample))
    j.wait_for(lambda: 'port2' in (control(j, frame, PORT2_FILE) or {}).get('text', '').lower(), 'port 2 row filled')
    j.shot('selection')
    start = control(j, frame, START)
    assert start and start['enabled'], start
    j.click_at(*journey.center(start['rect']))
    # The demonstration settings hold no compressibility table for N2: the start check asks, and the run
    # goes on with the ideal gas.
    question = j.wait_window(cls='#32770', has='&Yes')
    assert any('compressibility table of N2 is empty' in t for t in question.texts()), question.texts()
    j.click(question, '&Yes')
    j.wait_gone(question)
    j.wait_for(lambda: (control(j, frame, STOP) or {}).get('enabled') or j.find_window(cls='#32770'),
               'the running step')
    box = j.find_window(cls='#32770')
    assert box is None, box.texts()
    j.shot('running')
    j.wait_for(lambda: control(j, frame, STOP) is None and control(j, frame, START) is not None,
               'the review step', timeout=90)
    j.shot('review')
    stored = read_sample(sample)
    collected = stored['collected']
    points = [p['columns'] for p in collected['table']['points']]
    # The demonstration analyzer answers each target with float32 readings (p, p / 10); Po 760 entered.
    pairs = [(p[0], p[2]) for p in points]
    assert len(pairs) >= 3, pairs
    for (p, q), (wp, wq) in zip(pairs, [(39, 3.9), (77, 7.7), (153, 15.3)]):
        assert p == f32(wp) and q == f32(wq), pairs
    assert all(abs(p[1] - p[0] / 760.0) < 1e-9 for p in points), points
    assert stored['attributes'][3] == '1', stored['attributes']  # complete
    assert collected['header']['port'] == 2 and collected['header']['serial'] == 'DEM1', collected['header']
    assert collected['header']['end']['year'] > 0, collected['header']
    # The review's Close ends the wizard and its window.
    close = control(j, frame, CLOSE)
    assert close and close['enabled'], under(j, frame)
    j.click_at(*journey.center(close['rect']))
    j.wait_for(lambda: documents(j).get(TITLE) is None, 'the analysis window closing')
    report_shows_points(j, sample, pairs[:3])
    items = [journey.label(i['text']) for i in j.menu_items('File') if not i['separator']]
    j.menu('File', next(t for t in items if t.startswith('Exit')))
    assert j.wait_exit() == 0


journey.main(run)
