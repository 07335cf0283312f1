#!/usr/bin/python3
"""Damaged sample files written with the sample-file library open with the load message naming the damaged
part (information version 255, collected data of an unknown version or with bytes behind its end, the sample
record cut, a part missing); Save and Save As are refused with a message and the file keeps every byte, no copy
is made. An undamaged file of the same kind still saves. A cut sample file gives one message, error 1006 with
its path. A damaged conditions file of an older program and a sample tube, degas conditions and a method that
the program made, then damaged, keep every byte through Open, Save and Close.

Report options (".RPO") and SPC files (".SPC") that the program wrote with every record away from its defaults
(tests/data/damaged; each record differs from the program's own new file of the kind): one record damaged at a
time (its block header gives a length 5 bytes short of the directory's; the options' own record, a report type's,
the last one, the file attributes) opens with one message naming the file, Save As is refused with it again, and
Exit leaves every byte. With a free list that names a block past its end, only opened and closed, the file keeps
every byte, and its Save As copy (no message) holds every record of it with the values set (the struct reader).
A conditions file whose unused directory entries are not all zero opens with one message and
keeps every byte. A degas unit whose quick-start file (".cfg") holds an unreadable port record starts with one
message naming the file and the port, and the file keeps every byte."""
import shutil
import struct
import sys
from pathlib import Path

import journey
import sample_file
from analysis_window import documents
from degas_unit import UNIT, add_demo_unit
from sample_records import decode_degas, decode_report_options, degas_record
from subset_file import ATTRIBUTE_TYPE, DIRECTORY_TYPE, Reader, read_container, write_container

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / 'conditions' / 'data'))
import anc_file  # noqa: E402
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / 'reports' / 'spc' / 'data'))
import spc_file  # noqa: E402

FIXTURES = Path(__file__).resolve().parent.parent / 'data' / 'damaged'
CASES = [
    # name, change of the subsets, text the load message holds
    ('INFO255', lambda s: [(t, b'\xff' + p[1:] if t == 301 else p) for t, p in s], 'Sample Information'),
    ('COLLVER', lambda s: [(t, b'\x63' + p[1:] if t == 303 else p) for t, p in s], 'Collected Data'),
    ('COLLTAIL', lambda s: [(t, p + b'\x01\x02\x03' if t == 303 else p) for t, p in s], 'Collected Data'),
    ('SAMPCUT', lambda s: [(t, b'' if t == 300 else p) for t, p in s], 'could not be read'),
    ('NODEGAS', lambda s: [(t, p) for t, p in s if t != 725], 'Degas conditions'),
]
OPERATOR = 1043
SAVE = 1422
ABSOLUTE_PRESSURE = 11515
DAMAGED = 'could not be read'
ATTRIBUTES = '(File attributes)'
HEADER_ERROR = 'Error 1006: The file header is damaged, or the file is not a data file of this program.'


def boxes(j):
    return [w for w in j.windows() if w.cls == '#32770']


def box_with(j, text):
    return j.wait_for(lambda: next((w for w in boxes(j) if any(text in (c['text'] or '') for c in w.controls)),
                                   None), 'a message holding %r' % text)


def texts(window):
    return ' '.join(c['text'] or '' for c in window.controls)


def cut_sample(j, points, adsorption):
    """A sample file cut in half: one message, error 1006 with the file's path, and the file as it was."""
    path = j.files / 'CUT.SMP'
    whole = sample_file.sample_bytes(points, adsorption, line1='Cut in half')
    path.write_bytes(whole[:len(whole) // 2])
    before = path.read_bytes()
    j.start(str(path), wait=False)
    box = box_with(j, HEADER_ERROR)
    assert str(path) in texts(box), texts(box)
    j.main = j.wait_for(j._main_window, 'the main frame')
    j.shot('cut-message')
    j.click(box, 'OK')
    j.wait_gone(box)
    # The menu answers once the open has ended: no message came after the first.
    j.menu_items('File')
    shown = boxes(j)
    assert not shown, [texts(w) for w in shown]
    j.menu('File', 'Exit')
    assert j.wait_exit() == 0
    assert path.read_bytes() == before, 'the cut file changed'


def damage_records(path):
    """Every record of the file but its attributes gets a version this program does not know."""
    data = bytearray(path.read_bytes())
    for entry in read_container(bytes(data))['entries']:
        if entry['type'] != ATTRIBUTE_TYPE:
            data[entry['offset'] + 18] = 0xFF
    path.write_bytes(bytes(data))


def made_by_program(j, name):
    """A file of the kind that the program makes when asked to open a missing one, saved once."""
    path = j.files / name
    j.start(str(path))
    j.menu('File', 'Save')
    j.wait_file(path)
    j.menu('File', 'Exit')
    assert j.wait_exit() == 0
    read_container(path.read_bytes())
    return path


def open_save_close(j, path, message, change=None):
    """Opens the damaged file (its load message), changes it where a change is given, saves and closes it: the
    file keeps every byte."""
    before = path.read_bytes()
    j.start(str(path), wait=False)
    box = box_with(j, message)
    assert path.name in texts(box), texts(box)
    j.shot(path.name + '-message')
    j.click(box, 'OK')
    j.wait_gone(box)
    j.main = j.wait_for(j._main_window, 'the main frame')
    save = next(i for i in j.menu_items('File') if not i['separator'] and journey._matches('Save', i['text']))
    if save['grayed']:
        # No window came with the message: there is nothing to save or close.
        print('%s: the load message shows, no window opens' % path.name)
        j.menu('File', 'Exit')
        assert j.wait_exit() == 0
        assert path.read_bytes() == before, '%s changed' % path.name
        return
    if change:
        change(j)
        j.menu('File', 'Save')
        refused = box_with(j, 'cannot be written')
        j.click(refused, 'OK')
        j.wait_gone(refused)
    else:
        j.menu('File', 'Save')  # nothing changed: nothing to say
        j.menu_items('File')
        assert not boxes(j), [texts(w) for w in boxes(j)]
    j.menu('File', 'Close')

    def closed_or_asked():
        if boxes(j):
            return boxes(j)[0]
        return not any(path.name in (c['text'] or '') for c in j.refresh(j.main).controls) and 'closed'
    asked = j.wait_for(closed_or_asked, 'the window of %s to close' % path.name)
    if asked != 'closed':
        j.shot(path.name + '-close-question')
        j.click(asked, 'No' if asked.control('No') else 'OK')
        j.wait_gone(asked)
    j.menu('File', 'Exit')
    assert j.wait_exit() == 0
    assert path.read_bytes() == before, '%s changed: %d bytes, were %d' % (path.name, len(path.read_bytes()),
                                                                           len(before))


def entry_of(data, type_number):
    return next(e for e in read_container(data)['entries'] if e['type'] == type_number)


def short_type_record(path, type_number):
    """The block header of the record says a length 5 bytes short of its directory entry's."""
    data = bytearray(path.read_bytes())
    at = entry_of(bytes(data), type_number)['offset'] + 14
    length = struct.unpack_from('<i', data, at)[0]
    struct.pack_into('<i', data, at, length - 5)
    path.write_bytes(bytes(data))


def open_save_as_exit(j, path, *parts):
    """The damaged file opens with one message naming it; Save As is refused with that message again, before a
    file is chosen; Exit leaves every byte of the file."""
    before = path.read_bytes()
    j.start(str(path), wait=False)
    box = box_with(j, DAMAGED)
    shown = texts(box)
    assert path.name in shown and all(part in shown for part in parts), shown
    j.shot(path.name + '-message')
    j.click(box, 'OK')
    j.wait_gone(box)
    j.main = j.wait_for(j._main_window, 'the main frame')
    j.menu_items('File')
    assert not boxes(j), [texts(w) for w in boxes(j)]
    j.menu('File', 'Save As...')
    refused = box_with(j, DAMAGED)
    j.shot(path.name + '-save-as-refused')
    j.click(refused, 'OK')
    j.wait_gone(refused)
    j.menu_items('File')
    assert not [w for w in j.windows() if w.control('File name:')], 'a file chooser opened'
    j.menu('File', 'Exit')
    assert j.wait_exit() == 0
    assert path.read_bytes() == before, '%s changed: %d bytes, were %d' % (path.name, len(path.read_bytes()),
                                                                           len(before))
    print('%s: %s' % (path.name, shown.replace('\n', ' ')))


def save_as(j, source, copy):
    """Opens the file and saves it as the copy: no message; Exit."""
    j.start(str(source))
    j.menu('File', 'Save As...')
    chooser = j.wait_window(has='File name:')
    j.choose_file(copy, dialog=chooser)
    j.wait_gone(chooser)
    j.wait_file(copy)
    j.menu_items('File')
    assert not boxes(j), [texts(w) for w in boxes(j)]
    j.shot(copy.name + '-saved')
    j.menu('File', 'Exit')
    assert j.wait_exit() == 0


def records(data):
    """Every record of a file but its attributes and directory, by type."""
    payloads = read_container(data)['payloads']
    return {t: p for t, p in payloads.items() if t not in (ATTRIBUTE_TYPE, DIRECTORY_TYPE)}


SET_NAME = 'Every record set'
CHART_SETS = range(583, 595)


def check_set_records(kind, data):
    """The options' own record and the chart sets hold what the fixture set away from the defaults."""
    payloads = read_container(data)['payloads']
    if kind == 'RPO':
        own = decode_report_options(Reader(payloads[304], 'report options'))
        got = own['selected'], own['name'], own['smoothing'], own['tube_diameter'], own['transpiration']
        assert got == ([102, 100], SET_NAME, 1, 6.25, 1), got
        assert own['overlays'][0][0] == '/data/OVERLAY.SMP', own['overlays'][0]
        return
    own = {}
    spc_file.read_options(payloads[580], own)
    got = own['selected'], own['name'], own['recollect'], own['labels']
    assert got == ([3001, 3000], SET_NAME, 0, 1), got
    for number, type_number in enumerate(CHART_SETS):
        chart = {}
        spc_file.read_chart(payloads[type_number], chart)
        got = chart['chart'], chart['xkind'], chart['ys'], chart['controls'][1][0]
        assert got == (1, 2, [102 + number, 0, 0], 2), (type_number, got)


def free_block_past_the_end(path):
    """The directory's free list names one block that lies past the end of the file."""
    data = bytearray(path.read_bytes())
    directory = struct.unpack_from('<I', data, 24)[0] + 18
    free = directory + 3 + 10 * 1410
    capacity = struct.unpack_from('<H', data, free + 1)[0]
    slots = struct.pack('<6I', 0xFFFFFFFF, 0, len(data) + 100, 14426, 0x7FFFFFFF, 0)
    data[free + 3:free + 5 + 8 * capacity] = struct.pack('<H', 3) + slots + bytes(8 * capacity - len(slots))
    path.write_bytes(bytes(data))


def only_opened(j, path):
    """Opened and closed with File > Exit: every byte stays."""
    before = path.read_bytes()
    j.start(str(path))
    j.wait_idle()
    assert not boxes(j), [texts(w) for w in boxes(j)]
    j.menu('File', 'Exit')
    assert j.wait_exit() == 0
    assert path.read_bytes() == before, '%s changed: %d bytes, were %d' % (path.name, len(path.read_bytes()),
                                                                           len(before))


def fixture(j, kind, name):
    """The file of the kind with every record away from its defaults (tests/data/damaged), copied in."""
    path = j.files / name
    shutil.copyfile(FIXTURES / ('NONDEFAULT.' + kind), path)
    return path


def options_files(j):
    for kind in ('RPO', 'SPC'):
        # Every record of the fixture holds other values than the program's own new file of the kind.
        plain = records(made_by_program(j, 'PLAIN.' + kind).read_bytes())
        whole = records((FIXTURES / ('NONDEFAULT.' + kind)).read_bytes())
        assert set(whole) <= set(plain), (kind, sorted(set(whole) - set(plain)))
        same = [t for t, p in whole.items() if plain[t] == p]
        assert not same, (kind, 'records at their defaults', same)

        # A free list past the end: opened and closed the file keeps every byte; its Save As copy says nothing,
        # holds every record of it and a free list inside the copy.
        path = fixture(j, kind, 'FREE.' + kind)
        free_block_past_the_end(path)
        only_opened(j, path)
        copy = j.files / ('COPY-FREE.' + kind)
        save_as(j, path, copy)
        copied = copy.read_bytes()
        kept = records(copied)
        assert all(kept.get(t) == p for t, p in whole.items()), (kind, [t for t, p in whole.items()
                                                                         if kept.get(t) != p])
        check_set_records(kind, copied)
        assert all(offset + length <= len(copied) for offset, length in read_container(copied)['free']), kind

    # One record damaged at a time (its block header 5 bytes short): the options' own record, a type record, the
    # last one and the file attributes. One message naming the file and the part, Save As refused, Exit: every byte
    # kept. A chart set is named by its place, since its name comes from the settings it could not give.
    for kind, type_number, part in (('RPO', 304, ''), ('RPO', 313, '(Isotherm)'),
                                    ('RPO', 345, '(Differential Hysteresis)'), ('RPO', ATTRIBUTE_TYPE, ATTRIBUTES),
                                    ('SPC', 580, ''), ('SPC', 588, '(SPC Chart Set 6)'),
                                    ('SPC', ATTRIBUTE_TYPE, ATTRIBUTES)):
        path = fixture(j, kind, 'SHORT%d.%s' % (type_number, kind))
        short_type_record(path, type_number)
        open_save_as_exit(j, path, part)


def unused_directory_entry(j):
    """A conditions file whose unused directory entries hold a non-zero slot: one message, every byte kept."""
    path = j.files / 'SLOT.ANC'
    data = bytearray(anc_file.make_file('Unused slot'))
    directory = struct.unpack_from('<I', data, 24)[0] + 18
    data[directory + 3 + 10 * 5 + 9] = 1
    path.write_bytes(bytes(data))
    j.start(str(path), wait=False)
    box = j.wait_for(lambda: next((w for w in boxes(j) if path.name in texts(w)), None), 'the message')
    j.main = j.wait_for(j._main_window, 'the main frame')
    j.shot('unused-slot-message')
    j.click(box, 'OK')
    j.wait_gone(box)
    j.menu_items('File')
    assert not boxes(j), [texts(w) for w in boxes(j)]
    j.menu('File', 'Exit')
    assert j.wait_exit() == 0
    assert path.read_bytes() == bytes(data), 'SLOT.ANC changed'


def exit_program(j):
    """File > Exit (its label names the running units)."""
    items = [journey.label(i['text']) for i in j.menu_items('File') if not i['separator']]
    j.menu('File', next(t for t in items if t.startswith('Exit')))
    assert j.wait_exit() == 0


def degas_unit_start(j):
    """A degas unit whose quick-start file, as the unit's start wrote it with each port's conditions set, holds an
    unreadable record of port 3 (a version this program does not know): the unit starts with one message naming the
    file and the port, and the file keeps every byte."""
    add_demo_unit(j)
    j.wait_for(lambda: UNIT + ' Status' in documents(j), 'the status window')
    j.wait_idle()
    exit_program(j)
    # Each port's quick-start conditions described by their own text; the unit's next start writes the file back.
    cfg = next(j.settings.glob('Hardware/*.cfg'))
    container = read_container(cfg.read_bytes())
    ports = [(t, degas_record('Quick start of port %d' % (t - 1385))) for t in range(1386, 1392)]
    cfg.write_bytes(write_container([(1385, container['payloads'][1385])] + ports, container['attributes']))
    j.start()
    j.wait_for(lambda: UNIT + ' Status' in documents(j), 'the status window')
    j.wait_idle()
    assert not boxes(j), [texts(w) for w in boxes(j)]
    exit_program(j)
    written = read_container(cfg.read_bytes())['payloads']
    for t in range(1386, 1392):
        stored = decode_degas(Reader(written[t], 'port conditions %d' % t))
        assert stored['description'] == 'Quick start of port %d' % (t - 1385), stored
    data = bytearray(cfg.read_bytes())
    data[entry_of(bytes(data), 1388)['offset'] + 18] = 0x7F
    cfg.write_bytes(bytes(data))
    j.start()
    told = j.wait_for(lambda: next((w for w in boxes(j) if DAMAGED in texts(w)), None), 'the unit\'s message')
    assert cfg.name in texts(told) and 'port 3' in texts(told), texts(told)
    j.shot('degas-unit-message')
    j.click(told, 'OK')
    j.wait_gone(told)
    j.wait_idle()
    assert not boxes(j), [texts(w) for w in boxes(j)]
    exit_program(j)
    assert cfg.read_bytes() == bytes(data), '%s changed' % cfg.name
    print('%s: %s' % (cfg.name, texts(told).replace('\n', ' ')))


def edit_and_save(j):
    """Changes the operator line and clicks Save."""
    j.fill(j.main, 'Changed by a journey', id=OPERATOR)
    j.wait_for(lambda: j.refresh(j.main).control(id=SAVE)['enabled'], 'the Save button')
    j.click(j.main, id=SAVE)


def run(j):
    options_files(j)
    unused_directory_entry(j)
    points, adsorption = sample_file.demo_points(12)
    for name, change, part in CASES:
        path = j.files / (name + '.SMP')
        copy = j.files / (name + '-COPY.SMP')
        path.write_bytes(sample_file.sample_bytes(points, adsorption, line1=name, change=change))
        before = path.read_bytes()
        j.start(str(path), wait=False)
        box = box_with(j, part)
        assert any(name in (c['text'] or '') for c in box.controls), box.controls
        j.shot(name + '-message')
        j.click(box, 'OK')
        j.main = j.wait_for(j._main_window, 'the main frame')
        j.show_edit_view(j.main)  # an intact isotherm opens on its report's window
        j.wait_for(lambda: j.refresh(j.main).control(id=OPERATOR), 'the sample window')
        edit_and_save(j)
        refused = box_with(j, 'cannot be written')
        j.click(refused, 'OK')
        j.wait_gone(refused)
        # Save As is refused before a file is chosen, with the load message again.
        j.menu('File', 'Save As...')
        refused = box_with(j, part)
        j.shot(name + '-save-as-refused')
        j.click(refused, 'OK')
        j.wait_gone(refused)
        # Exit asks nothing about the change that cannot be saved.
        j.menu('File', 'Exit')
        assert j.wait_exit() == 0
        assert path.read_bytes() == before, '%s changed' % name
        assert not copy.exists(), '%s was copied' % name

    cut_sample(j, points, adsorption)

    conditions = j.files / 'OLDER.ANC'
    conditions.write_bytes(anc_file.make_file('Older conditions', model='K618', mismatch=True))
    open_save_close(j, conditions, DAMAGED,
                    change=lambda j: j.click(j.main, 'Absolute pressure dosing', id=ABSOLUTE_PRESSURE))
    for name in ('METHOD.MTH', 'TUBE.STB'):
        path = made_by_program(j, name)
        damage_records(path)
        open_save_close(j, path, DAMAGED)
    # Degas conditions of an older program, their record of a version this program does not know.
    degas = j.files / 'OLDER.DEG'
    degas.write_bytes(write_container([(725, b'\xff' + degas_record('Older degas')[1:])],
                                      [(0, 'K618'), (1, 'V01.00'), (2, 'Degas Conditions'), (4, 'Older degas')]))
    open_save_close(j, degas, DAMAGED)

    # The same sample undamaged saves its change.
    path = j.files / 'WHOLE.SMP'
    sample_file.write_sample(str(path), points, adsorption, line1='WHOLE')
    j.start(str(path))
    j.show_edit_view(j.main)
    edit_and_save(j)
    j.wait_for(lambda: not j.refresh(j.main).control(id=SAVE)['enabled'], 'the save to end')
    # Save As into the folder that holds the damaged files: the chooser lists them and says nothing of them.
    copy = j.files / 'WHOLE-COPY.SMP'
    j.menu('File', 'Save As...')
    chooser = j.wait_window(has='File name:')
    j.shot('save-as-among-damaged')
    j.choose_file(copy, dialog=chooser)
    j.wait_gone(chooser)
    j.wait_file(copy)
    j.menu_items('File')
    shown = boxes(j)
    assert not shown, [texts(w) for w in shown]
    j.menu('File', 'Exit')
    assert j.wait_exit() == 0
    saved = sample_file.read_sample(str(path))
    assert saved['info']['lines'][1] == 'Changed by a journey', saved['info']['lines']

    degas_unit_start(j)  # last: the settings hold the unit from here on


journey.main(run)
