#!/usr/bin/python3
"""A normal analysis on the demonstration unit: with nitrogen on the unit's first inlet, Unit 1 > Start
Analysis... opens the analysis window at the sample selection; a new sample file chosen in port 2's row and Start run
the analysis, which the demonstration analyzer carries out; the window passes the running step to the review,
the sample file (read by the struct reader) holds the measured points, complete, with its end time, and the
sample's Report, exported as PDF, lists them."""
import re
import subprocess

import journey
from analysis_window import (CLOSE, START, STOP, UNIT, answer_question, choose_sample, close_window, control,
                             demo_settings, exit_program, f32, open_analysis, under, wait_review)
from report_text import agrees, table_rows
from sample_file import read_sample, write_sample

PO_MMHG = 760.0
MMHG_KPA = 0.1333224  # the kPa factor of the pressure unit list
STP_CM3_PER_MMOL = 22.4141
TITLE = 'Analysis - ' + UNIT
PORT2_FILE = 751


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
    demo_settings(j)
    sample = j.settings / 'port2.smp'
    write_sample(sample, [], line1='Port 2 sample')
    # Nitrogen on the unit's first gas inlet.
    frame = open_analysis(j)
    field = control(j, frame, PORT2_FILE)
    assert field['text'] == '', field
    choose_sample(j, frame, 2, sample)
    j.shot('selection')
    start = control(j, frame, START)
    assert start and start['enabled'], start
    j.click_at(*journey.center(start['rect']))
    # The demonstration settings hold no compressibility table for N2: the start check asks, and the run
    # goes on with the ideal gas.
    texts = answer_question(j)
    assert any('compressibility table of N2 is empty' in t for t in texts), texts
    j.wait_for(lambda: (control(j, frame, STOP) or {}).get('enabled') or j.find_window(cls='#32770'),
               'the running step')
    box = j.find_window(cls='#32770')
    assert box is None, box.texts()
    j.shot('running')
    wait_review(j, frame)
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
    assert control(j, frame, CLOSE), under(j, frame)
    close_window(j, frame, TITLE)
    report_shows_points(j, sample, pairs[:3])
    exit_program(j)


journey.main(run)
