#!/usr/bin/python3
"""A preparation unit on analyzer unit 1: the analyzer (tools/instrument-peer.py --analyzer) and its preparation
unit (tools/prep-unit-peer.py) on 127.0.0.1 in a private network namespace. Unit 1 > Preparation Unit
Information... shows the unit's serial number and model; File > New Sample on the shipped nitrogen method, saved;
Unit 1 > Start Degas on Preparation Unit... takes it on port 1; the unit is sent the method's degas table and runs
it; the status window shows the ramp, the soak and the end; at idle the sample file is degassed (status 64) and
holds the unit's log entries."""
import re
import sys
from pathlib import Path

TOP = Path(__file__).resolve().parents[2]

sys.path.insert(0, str(TOP / 'tests' / 'journeys'))
sys.path.insert(0, str(TOP / 'tests' / 'journeys' / 'lib'))
import journey  # noqa: E402
from analysis_window import control, documents, exit_program  # noqa: E402
from sample_file import read_sample  # noqa: E402
from tcp_unit import enter_namespace, network, peer, stop, unit_settings  # noqa: E402

# The whole journey (display, program and both units) runs in a network namespace of its own.
enter_namespace('ALDRANE_PREP_NETNS')

METHOD = 'Nitrogen BET surface area, 77 K'
METHOD_COMBO, ADSORPTIVE_COMBO, SAVE_AS = 1169, 10007, 1422
FIRST = 4000 + 16
SAMPLE_TEXT, STATUS_TEXT = 125, 131
MINUTE_MS = 150
STATUS_TITLE = 'Preparation unit 1 - serial number 123456789'


def choose_method(j, text):
    """Steps down the new sample's method list with the keyboard until it shows the method."""
    j.click(j.main, id=METHOD_COMBO)
    j.wait_for(lambda: [w for w in j.windows() if w.cls == 'ComboLBox'], 'the method list')
    for _ in range(12):
        shown = j.refresh(j.main).control(id=METHOD_COMBO)['text']
        if shown == text:
            break
        j.key('Down', window=j.main)
        j.wait_for(lambda: j.refresh(j.main).control(id=METHOD_COMBO)['text'] != shown, 'the next method')
    j.key('Return', window=j.main)
    j.wait_for(lambda: j.refresh(j.main).control(id=METHOD_COMBO)['text'] == text, 'the method %r' % text)


def prep_item(j, label):
    return next((i for i in j.menu_items('Unit 1') if journey.label(i['text']) == label), None)


def frames(log):
    return [line.split(' ', 1)[1].strip() for line in log.read_text().splitlines()] if log.exists() else []


def run(j):
    network()
    unit_settings(j)
    frame_log = j.work / 'prep-frames.log'
    analyzer = peer(j, 'instrument-peer.py', '--analyzer')
    prep = peer(j, 'prep-unit-peer.py', '--minute-ms', str(MINUTE_MS), '--complete-minutes', '30',
                '--log', str(frame_log))
    try:
        j.start()
        # A unit without a calibration file of this program keeps the analyzer's own.
        question = j.wait_window(has='No', timeout=60)
        j.click(question, 'No')
        j.wait_gone(question)
        j.wait_for(lambda: any(journey.label(i['text']) == 'Unit 1' for i in j.refresh(j.main).menu), 'the unit menu')
        item = j.wait_for(lambda: (lambda i: i if i and not i['grayed'] else None)(
            prep_item(j, 'Preparation Unit Information...')), 'the preparation unit identified', timeout=120)
        assert item['id'] == FIRST + 2, item
        assert frames(frame_log)[:3] == [';0GSN;', ';0QRY;', ';0STT;'], frames(frame_log)[:3]

        # Information (first + 18): serial number and model.
        j.menu('Unit 1', 'Preparation Unit Information...')
        info = j.wait_window(has='OK')
        assert j.refresh(info).control(id=402)['text'] == '123456789', j.refresh(info).control(id=402)
        assert 'Q43' in j.refresh(info).control(id=404)['text']
        assert '127.0.0.1' in j.refresh(info).control(id=400)['text']
        j.shot('information')
        j.click(info, 'OK')
        j.wait_gone(info)

        # A sample of the shipped nitrogen method.
        j.menu('File', 'New Sample...')
        j.wait_for(lambda: j.refresh(j.main).control(id=METHOD_COMBO), 'the new sample')
        choose_method(j, METHOD)
        sample = j.data / 'PREP1.SMP'
        j.click(j.main, id=SAVE_AS)
        j.wait_gone(j.choose_file(sample))
        j.wait_file(sample)

        # Start (first + 17): the sample on port 1.
        j.menu('Unit 1', 'Start Degas on Preparation Unit...')
        start = j.wait_window(re.compile('Start a degas run'))
        status = j.wait_for(lambda: documents(j).get(STATUS_TITLE), 'the status window')
        j.click(start, id=305)
        j.wait_gone(j.choose_file(sample))
        j.wait_for(lambda: 'PREP1.SMP' in j.refresh(start).control(id=302)['text'], 'the sample on port 1')
        j.shot('start')
        j.click(start, id=1)
        j.wait_gone(start)
        deg = j.wait_for(lambda: next((f for f in frames(frame_log) if f.startswith(';0DEG0')), None), 'the table')
        # One step: the method's 300 degrees, 10 degrees a minute, 60 min.
        step = re.fullmatch(r';0DEG01(\d+) 10 60 ;', deg)
        assert step and int(step.group(1)) == 300, deg
        assert read_sample(sample)['attributes'][3] == '32'

        # The status window (first + 16) follows the run: ramp, soak, end.
        for number, text in (('ramp', 'ramping to'), ('soak', 'soaking at'), ('complete', 'Degas complete')):
            j.wait_for(lambda: text in (control(j, status, STATUS_TEXT) or {'text': ''})['text'], text, timeout=60)
            j.shot(number)
        j.wait_for(lambda: (control(j, status, SAMPLE_TEXT) or {'text': 'x'})['text'] == '', 'the port freed', timeout=60)
        j.wait_for(lambda: read_sample(sample)['attributes'][3] == '64', 'the sample degassed')
        entries = [e['text'] for e in read_sample(sample)['log']['entries']]
        assert any(t.startswith('Degas step 1 of 1 started') for t in entries), entries
        assert 'Degas finished' in entries, entries
        clears = [f for f in frames(frame_log) if f == ';0CLR0;']
        assert clears, 'no message cleared'
        j.shot('idle')
        exit_program(j)
    finally:
        stop(prep, analyzer)


journey.main(run)
