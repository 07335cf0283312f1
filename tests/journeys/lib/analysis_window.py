"""The demonstration unit's document windows (analysis, calibration, schematic) as the journeys see them: the
program started on the demonstration settings, the unit menu's entries, the controls inside a window, the start
check's questions and the pixels of a drawn view."""
import struct
import subprocess
from pathlib import Path

from PIL import Image

import journey

TOP = Path(__file__).resolve().parents[3]
UNIT = 'Unit 1 (DEM1)'
# The wizard's buttons: Start (or Next), Stop and Close.
START, STOP, CLOSE = 501, 502, 503
# A port's row of the sample selection: its file field and its Browse button (port 1's; the next ports follow).
FILE_FIELD, BROWSE_BUTTON = 750, 600
# Valve 6 of the schematic's layout (column 17, row 8 of its 8-pixel grid), inside its body, away from the bars
# that show its state.
VALVE6 = (17 * 8 + 8, 8 * 8 + 8)
WHITE = (255, 255, 255)


def f32(value):
    """The value as the analyzer's float32 readings carry it."""
    return struct.unpack('<f', struct.pack('<f', value))[0]


def demo_settings(j):
    """First-run settings of the demonstration unit in the journey's settings folder."""
    subprocess.run([str(TOP / 'tools' / 'first-settings.sh'), '--demo', str(j.program.parent), str(j.settings)],
                   env=j.env, check=True)


def start_program(j):
    """Starts the program and waits for the unit's menu."""
    j.start()
    j.wait_for(lambda: any(journey.label(i['text']) == 'Unit 1' for i in j.refresh(j.main).menu), 'the unit menu')


def nitrogen_inlet(j):
    """Nitrogen on the unit's first gas inlet, through Unit 1 > Unit Information...."""
    j.menu('Unit 1', 'Unit Information...')
    info = j.wait_window(has='OK')
    j.fill(info, 'N2', id=111)
    j.click(info, 'OK')
    j.wait_gone(info)


def open_kind(j, entry='Start Analysis', title='Analysis'):
    """Chooses the unit menu's entry once it is enabled; answers the window "<title> - <unit>"."""
    item = j.wait_for(lambda: next((i for i in j.menu_items('Unit 1') if journey.label(i['text']).startswith(entry)
                                    and not i['grayed']), None), entry + ' enabled')
    j.menu('Unit 1', journey.label(item['text']))
    return j.wait_for(lambda: documents(j).get(title + ' - ' + UNIT), 'the window ' + title)


def open_analysis(j):
    """The program started, nitrogen on the first inlet, and Unit 1 > Start Analysis...: the analysis window once
    port 2's sample row shows."""
    start_program(j)
    nitrogen_inlet(j)
    frame = open_kind(j)
    j.wait_for(lambda: control(j, frame, FILE_FIELD + 1), 'the sample row of port 2')
    return frame


def documents(j):
    """The main frame's document windows by title."""
    main = j.refresh(j.main)
    client = next((c['hwnd'] for c in main.controls if c['class'] == 'MDIClient'), None)
    return {c['text']: c for c in main.controls if c['parent'] == client}


def under(j, frame):
    """The visible controls inside the document window, at any depth."""
    controls = j.refresh(j.main).controls
    inside, found = {frame['hwnd']}, []
    for c in controls:
        if c['parent'] in inside:
            inside.add(c['hwnd'])
            found.append(c)
    return found


def control(j, frame, cid):
    return next((c for c in under(j, frame) if c['id'] == cid), None)


def press(j, frame, cid):
    """Clicks the window's control once it shows enabled."""
    button = j.wait_for(lambda: (lambda c: c if c and c['enabled'] else None)(control(j, frame, cid)),
                        'control %d enabled' % cid)
    j.click_at(*journey.center(button['rect']))


def choose_sample(j, frame, port, path):
    """Browse in the port's row, the file chosen, until the row shows it."""
    j.click_at(*journey.center(j.wait_for(lambda: control(j, frame, BROWSE_BUTTON + port - 1),
                                          'the sample row of port %d' % port)['rect']))
    j.wait_gone(j.choose_file(path))
    name = path.stem.lower()
    j.wait_for(lambda: name in (control(j, frame, FILE_FIELD + port - 1) or {}).get('text', '').lower(),
               'port %d row filled' % port)


def answer_question(j):
    """Yes to the start check's one question (the demonstration settings hold no compressibility table for N2);
    answers the question's texts."""
    question = j.wait_window(cls='#32770', has='&Yes')
    texts = question.texts()
    j.click(question, '&Yes')
    j.wait_gone(question)
    return texts


def answer_questions(j, frame):
    """Yes to each of the start check's questions until the running step shows; no error dialog."""
    while True:
        running = control(j, frame, STOP)
        if running and running['enabled']:
            return
        box = j.find_window(cls='#32770')
        if box is not None:
            assert any(c['text'] == '&Yes' for c in box.controls), box.texts()
            j.click(box, '&Yes')
            j.wait_gone(box)
        j.wait_for(lambda: (control(j, frame, STOP) or {}).get('enabled') or j.find_window(cls='#32770'),
                   'the running step or a question')


def wait_review(j, frame):
    """The run's end: the review step, Stop gone and Start back."""
    j.wait_for(lambda: control(j, frame, STOP) is None and control(j, frame, START) is not None, 'the review step',
               timeout=90)


def close_window(j, frame, title):
    """The window's Close, once enabled, until the window is gone."""
    press(j, frame, CLOSE)
    j.wait_for(lambda: documents(j).get(title) is None, 'the window %s closing' % title)


def largest_child(j, frame):
    """The window's largest child window: its hosted pane or drawn view."""
    children = [c for c in j.refresh(j.main).controls if c['parent'] == frame['hwnd']]
    return max(children, key=lambda c: (c['rect'][2] - c['rect'][0]) * (c['rect'][3] - c['rect'][1]))


def pixel(j, step, point):
    """The colour at the screen point in the step's picture."""
    with Image.open(j.shot(step)) as picture:
        return picture.convert('RGB').getpixel(point)


def exit_program(j):
    """File > Exit, and the program's exit status 0."""
    items = [journey.label(i['text']) for i in j.menu_items('File') if not i['separator']]
    j.menu('File', next(t for t in items if t.startswith('Exit')))
    assert j.wait_exit() == 0
