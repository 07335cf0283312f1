#!/usr/bin/python3
"""The other analysis kinds on the demonstration unit (in service mode, for the PCP analysis): each of the menu
entries Start Quick Start..., Start Krypton Analysis..., Start Blank Analysis..., Start PCP Analysis... and Start
Free-Space Analysis... opens its analysis window with its title, and Close at the selection ends that wizard and
closes its window; the quick start and the blank analysis show a new sample on each port, the free-space selection
its method, gas and tube rows with Next greyed; the quick start has a sample-tube selector on each port, which
shows the tube chosen on it (a new tube the program made and saved before). A blank analysis started with a
carbon-dioxide sample (no inlet for it) is refused: the posted error dialog names the gas, OK closes it and the
selection stays. A blank analysis with a sample of 0.5 g on port 2 (ports 1 and 3 cleared) runs to its end: the
file (read by the struct reader) holds the measured points, complete, with the blank mass of 1 g. A free-space
analysis of a new tube (the shipped nitrogen BET method, whose free space is measured, and the shipped nitrogen
file) runs through its preparation text to its end and the tube file holds the free space the demonstration
analyzer measured; the new tube came up in its own window, and a row's Open brings the tube up again."""
import configparser

import journey
from analysis_window import (CLOSE, FILE_FIELD, START, STOP, UNIT, answer_questions, choose_sample, close_window,
                             control, demo_settings, documents, exit_program, f32, nitrogen_inlet, open_kind, press,
                             start_program, under, wait_review)
from sample_file import read_sample, write_sample
from sample_records import DECODERS
from subset_file import Reader, read_container

KINDS = [('Start Quick Start', 'Quick Start'), ('Start Krypton Analysis', 'Krypton Analysis'),
         ('Start Blank Analysis', 'Blank Analysis'), ('Start PCP Analysis', 'PCP Analysis'),
         ('Start Free-Space Analysis', 'Free-Space Analysis')]
# The Clear buttons of the ports' selection rows (port 1's; the next ports follow).
CLEAR_BUTTON = 700
TUBE_COMBO = 850
FREE_SPACE_FIELDS = (1169, 130, 383, 750, 800, 550, 600, 650, 700)


def tube_window(j):
    return next((w for t, w in documents(j).items() if t.upper().endswith('.STB')), None)


def program_tube(j, path):
    """A new sample tube as the program makes one when asked to open a file that does not exist, saved; answers its
    description, by which the tube selectors list it."""
    j.start(str(path))
    j.wait_for(lambda: any(journey.label(i['text']) == 'Unit 1' for i in j.refresh(j.main).menu), 'the unit menu')
    j.wait_for(lambda: tube_window(j), 'the new tube\'s window')
    j.click(j.main, 'Save')
    j.wait_file(path)
    exit_program(j)
    return dict(read_container(path.read_bytes())['attributes']).get(4)


def refused_start(j, frame, needle):
    """Start with a sample the start check refuses: Yes to its questions, then the posted error dialog names
    the problem; OK closes it and the selection stays."""
    press(j, frame, START)
    while True:
        box = j.wait_for(lambda: j.find_window(cls='#32770'), 'a question or the error dialog')
        text = next((c for c in box.controls if c['id'] == 1007), None)
        if text is not None:
            break
        j.click(box, '&Yes')
        j.wait_gone(box)
    assert needle in text['text'], text
    j.shot('start-refused')
    j.click(box, 'OK')
    j.wait_gone(box)
    assert control(j, frame, FILE_FIELD + 1) is not None and control(j, frame, STOP) is None


def choose(j, frame, cid, text):
    """Drops the combo's list, closes it, then steps down with the keyboard until the combo shows the text."""
    combo = control(j, frame, cid)
    j.click_at(*journey.center(combo['rect']))
    j.wait_for(lambda: [w for w in j.windows() if w.cls == 'ComboLBox'], 'the list of %d' % cid)
    j.key('Escape')
    j.wait_for(lambda: not [w for w in j.windows() if w.cls == 'ComboLBox'], 'the list of %d closed' % cid)
    for _ in range(6):
        shown = (control(j, frame, cid) or {}).get('text')
        if shown == text:
            return
        j.key('Down')
        j.wait_for(lambda: (control(j, frame, cid) or {}).get('text') != shown, 'the next entry of %d' % cid,
                   timeout=5)
    raise AssertionError('%d never showed %r: %r' % (cid, text, control(j, frame, cid)))


def free_space_run(j):
    """A free-space analysis of one new tube on port 1: method, gas and bath temperature chosen, the
    preparation text, the run, and back at the selection; the tube file holds the measured free space."""
    frame = open_kind(j, 'Start Free-Space Analysis', 'Free-Space Analysis')
    j.wait_for(lambda: control(j, frame, 1169), 'the method list')
    choose(j, frame, 1169, 'Nitrogen BET surface area, 77 K')
    choose(j, frame, 130, 'Nitrogen')
    j.fill(j.main, '77.35', id=383)
    press(j, frame, 550)
    j.wait_for(lambda: (control(j, frame, 750) or {}).get('text'), 'the new tube of port 1')
    # The new tube comes up in its own window; Next closes it.
    j.wait_for(lambda: tube_window(j), 'the new tube\'s window')
    j.shot('free-space-selection')
    press(j, frame, START)
    # The questions of the start check (the method's backfill, the gas's compressibility table): Yes.
    j.wait_for(lambda: control(j, frame, 1169) is None or j.find_window(cls='#32770'), 'the preparation')
    while (box := j.find_window(cls='#32770')) is not None:
        j.click(box, '&Yes')
        j.wait_gone(box)
        j.wait_for(lambda: control(j, frame, 1169) is None or j.find_window(cls='#32770'), 'the preparation')
    text = j.wait_for(lambda: next((c for c in under(j, frame) if c['id'] == 100), None), 'the preparation text')
    assert 'sample tube' in text['text'], text
    j.shot('free-space-preparation')
    press(j, frame, START)
    j.wait_for(lambda: (control(j, frame, STOP) or {}).get('enabled'), 'the free-space run')
    j.shot('free-space-running')
    j.wait_for(lambda: control(j, frame, 1169) is not None, 'the selection again', timeout=90)
    tubes = [t for t in j.settings.rglob('*.STB') if t.name != 'JOURNEY.STB']
    assert len(tubes) == 1, tubes
    container = read_container(tubes[0].read_bytes())
    tube = DECODERS[1021](Reader(container['payloads'][1021], 'tube'))
    # The demonstration analyzer measures port 1's free space as float32 11.1234 (warm) and 28.1234
    # (cold); its calibration has no port volumes, so the port-volume correction takes nothing off.
    assert tube['warm_free_space'] == f32(11.1234) and tube['cold_free_space'] == f32(28.1234), tube
    assert not list(j.settings.rglob('STB*.SMP')), list(j.settings.rglob('STB*.SMP'))
    # The measured tube chosen again on port 1: the row's Open brings it up in its window.
    assert tube_window(j) is None
    press(j, frame, 600)
    j.wait_gone(j.choose_file(tubes[0]))
    j.wait_for(lambda: (control(j, frame, 750) or {}).get('text'), 'the tube of port 1 again')
    press(j, frame, 650)
    j.wait_for(lambda: tube_window(j), 'the tube window of the row\'s Open')
    j.shot('free-space-tube-open')
    close_window(j, frame, 'Free-Space Analysis - ' + UNIT)


def run(j):
    demo_settings(j)
    ini_path = j.settings / 'aldrane.ini'
    ini = configparser.ConfigParser(interpolation=None, strict=False, delimiters=('=',))
    ini.optionxform = str
    ini.read(ini_path, encoding='utf-8')
    ini.set('private', 'StartServiceMode', '1')
    with open(ini_path, 'w', encoding='utf-8') as out:
        ini.write(out, space_around_delimiters=False)
    blank = j.settings / 'blank-port2.smp'
    tube = program_tube(j, j.settings / 'param' / 'JOURNEY.STB')
    write_sample(blank, [], mass=0.5, line1='Blank on port 2')
    other_gas = j.settings / 'co2-port2.smp'
    write_sample(other_gas, [], mass=0.5, line1='Carbon dioxide on port 2', gas='CO2')
    # The PCP analysis makes its port samples from the template of its mode (mode 0 at first).
    pcp = j.settings / 'data' / 'pcp'
    pcp.mkdir(parents=True, exist_ok=True)
    write_sample(pcp / 'TMPL-NB.TPL', [], mass=1.0, line1='PCP template')
    start_program(j)
    nitrogen_inlet(j)

    for entry, title in KINDS:
        frame = open_kind(j, entry, title)
        j.wait_for(lambda: control(j, frame, CLOSE), 'the buttons of ' + title)
        if title == 'Quick Start':
            names = [j.wait_for(lambda: (control(j, frame, FILE_FIELD + port - 1) or {}).get('text'), 'port %d' % port)
                     for port in (1, 2, 3)]
            assert len(set(names)) == 3 and all(n.upper().endswith('.SMP') for n in names), names
            # Each port's sample has its sample-tube selector, which lists the tube files.
            for port in (1, 2, 3):
                j.wait_for(lambda: (control(j, frame, TUBE_COMBO + port - 1) or {}).get('enabled'),
                           'the tube selector of port %d' % port)
            # A tube chosen on port 1 stays shown once the port's sample has read it.
            choose(j, frame, TUBE_COMBO, tube)
            j.shot('quick-start-tube-chosen')
            shown = (control(j, frame, TUBE_COMBO) or {}).get('text')
            assert shown == tube, shown
        if title == 'Free-Space Analysis':
            for cid in FREE_SPACE_FIELDS:
                j.wait_for(lambda: control(j, frame, cid), 'control %d of the free-space selection' % cid)
            next_button = control(j, frame, START)
            assert next_button['text'] == 'Next >' and not next_button['enabled'], next_button
        j.shot(title.lower().replace(' ', '-'))
        close_window(j, frame, title + ' - ' + UNIT)

    # Closed at the selection, the quick start and the blank analysis leave no sample files behind.
    assert not list((j.settings / 'data').rglob('*.[sS][mM][pP]')), list((j.settings / 'data').rglob('*'))
    # A blank analysis to its end: the ports hold new blank samples; the user runs a sample of his own (0.5 g)
    # on port 2 as the blank and leaves ports 1 and 3 empty.
    frame = open_kind(j, 'Start Blank Analysis', 'Blank Analysis')
    for port in (1, 2, 3):
        field = j.wait_for(lambda: control(j, frame, FILE_FIELD + port - 1), 'the blank sample of port %d' % port)
        assert field['text'].endswith('BK%d-0000001.smp' % port), field
    j.shot('blank-selection')
    for port in (1, 3):
        j.click_at(*journey.center(control(j, frame, CLEAR_BUTTON + port - 1)['rect']))
        j.wait_for(lambda: not (control(j, frame, FILE_FIELD + port - 1) or {}).get('text'), 'port %d cleared' % port)
    # A sample of a gas the unit has no inlet for: the start is refused, and says why.
    choose_sample(j, frame, 2, other_gas)
    refused_start(j, frame, 'CO2')
    choose_sample(j, frame, 2, blank)
    press(j, frame, START)
    answer_questions(j, frame)
    j.shot('blank-running')
    wait_review(j, frame)
    j.shot('blank-review')
    stored = read_sample(blank)
    points = [p['columns'] for p in stored['collected']['table']['points']]
    assert len(points) >= 3, points
    for p, (wp, wq) in zip(points, [(39, 3.9), (77, 7.7), (153, 15.3)]):
        assert p[0] == f32(wp) and p[2] == f32(wq), points
    assert stored['attributes'][3] == '1', stored['attributes']  # complete
    assert stored['collected']['header']['port'] == 2, stored['collected']['header']
    # The blank reset: 1 g, whatever the sample said.
    assert stored['info']['mass']['sample'] == 1.0, stored['info']['mass']
    # The blank samples that were not run were never written.
    assert not any((j.settings / 'data' / 'blank').glob('BK*.smp')), list((j.settings / 'data' / 'blank').iterdir())
    close_window(j, frame, 'Blank Analysis - ' + UNIT)
    free_space_run(j)
    exit_program(j)


journey.main(run)
