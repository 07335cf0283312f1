#!/usr/bin/python3
"""Kestrova > Add with the serial number DEMO1 adds a demonstration degas unit: its section in the settings
file (read by configparser: the serial, an empty address, the count 1), its menu in the Kestrova popup, its
schematic and its status window with six idle ports (every button greyed, the rows' texts drawn whole). Kestrova > Remove takes it out again: its section
emptied, the count 0, its menu and window gone."""
import configparser
import subprocess
from pathlib import Path

import journey
from window_fit import check_drawn

TOP = Path(__file__).resolve().parents[2]


def settings(path):
    parser = configparser.ConfigParser(interpolation=None, strict=False)
    parser.optionxform = str
    parser.read(path, encoding='utf-8-sig')
    return parser


def documents(j):
    """The titles of the windows in the main frame's MDI client."""
    main = j.refresh(j.main)
    client = next((c['hwnd'] for c in main.controls if c['class'] == 'MDIClient'), None)
    return [c['text'] for c in main.controls if c['parent'] == client]


def port_buttons(j):
    ids = {k + p for k in (100, 200, 300) for p in range(6)}
    return [c for c in j.refresh(j.main).controls
            if c['class'] == 'Button' and c['id'] in ids and journey.label(c['text']) in ('Hold', 'Continue', 'Stop')]


def status_texts_shown(j, title):
    """Whether each of the six rows of the status view shows a status text: dark pixels in the value column,
    between the labels and the buttons, of every row."""
    from PIL import ImageGrab
    main = j.refresh(j.main)
    frame = next((c for c in main.controls if c['text'] == title), None)
    view = next((c for c in main.controls if frame and c['parent'] == frame['hwnd']), None)
    if view is None:
        return False
    left, top, right, bottom = view['rect']
    buttons = [c['rect'][0] for c in port_buttons(j)]
    if not buttons:
        return False
    picture = ImageGrab.grab(xdisplay=j.display).convert('L')
    band = picture.crop((left + 90, top, min(buttons) - 4, bottom))
    width, height = band.size
    rows = height // 6
    return all(any(band.getpixel((x, y)) < 100 for y in range(k * rows + rows // 2, (k + 1) * rows - 2)
                   for x in range(width)) for k in range(6))


def labels(j, *path):
    return [journey.label(i['text']) for i in j.menu_items(*path) if not i['separator']]


def run(j):
    subprocess.run([str(TOP / 'tools' / 'first-settings.sh'), str(j.program.parent), str(j.settings)], env=j.env,
                   check=True)
    ini = j.settings / 'aldrane.ini'
    j.start()
    j.wait_idle()
    items = {journey.label(i['text']): i for i in j.menu_items('Kestrova') if not i['separator']}
    assert not items['Add...']['grayed'] and items['Remove...']['grayed'], items
    j.menu('Kestrova', 'Add...')
    add = j.wait_window('Add Kestrova')
    j.fill(add, 'DEMO1', id=100)
    j.shot('add-serial')
    j.click(add, 'OK')
    j.wait_gone(add)
    title = 'Kestrova 1 (DEMO1) Status'
    j.wait_for(lambda: title in documents(j), 'the window %r among %r' % (title, documents(j)))
    assert 'Kestrova 1 (DEMO1) Schematic' in documents(j), documents(j)
    # Six idle ports: their first status has come, every button greyed.
    j.wait_for(lambda: len(port_buttons(j)) == 18 and not any(c['enabled'] for c in port_buttons(j)),
               'the eighteen port buttons greyed')
    # The unit's schematic opens beside it at the start: the status window is brought to the front.
    j.menu('Kestrova', 'Kestrova 1', 'Show Status')
    j.wait_for(lambda: status_texts_shown(j, title), 'a status text in each of the six rows')
    j.wait_idle()
    j.shot('status-six-idle-ports')
    # Its rows' labels drawn whole, before the buttons, as every window of the main frame reads.
    check_drawn(j, j.main, [8532, 8533])
    assert 'Kestrova 1' in labels(j, 'Kestrova'), labels(j, 'Kestrova')
    s = settings(ini)
    assert s['Kestrova 1']['Serial'] == 'DEMO1' and s['Kestrova 1']['TCPAddr'] == '', dict(s['Kestrova 1'])
    assert s['private']['Kestrovas'] == '1', dict(s['private'])

    # The unit's configuration: its serial number, the removal offered (the unit is not in use).
    j.menu('Kestrova', 'Kestrova 1', 'Unit Information...')
    config = j.wait_window('Configuration of Kestrova 1 (DEMO1)', has='OK')
    j.shot('unit-configuration')
    assert config.control(id=159)['text'] == 'DEMO1', config.control(id=159)
    assert config.control(id=170)['enabled'], config.control(id=170)
    j.click(config, 'Cancel')
    j.wait_gone(config)

    j.menu('Kestrova', 'Remove...')
    remove = j.wait_window('Remove Kestrova')
    rows = [i['text'] for c in j.refresh(remove).controls if c['id'] == 100 for i in c.get('items', [])]
    assert rows == ['Kestrova 1 (DEMO1)'], rows
    j.shot('remove-unit')
    j.click(remove, 'OK')
    j.wait_gone(remove)
    j.wait_for(lambda: title not in documents(j), 'the status window gone')
    assert 'Kestrova 1 (DEMO1) Schematic' not in documents(j), documents(j)
    j.wait_idle()
    s = settings(ini)
    assert not s.has_section('Kestrova 1') or 'Serial' not in s['Kestrova 1'], dict(s['Kestrova 1'])
    assert s['private']['Kestrovas'] == '0', dict(s['private'])
    assert labels(j, 'Kestrova') == ['Add...', 'Remove...'], labels(j, 'Kestrova')
    j.shot('removed')


journey.main(run)
