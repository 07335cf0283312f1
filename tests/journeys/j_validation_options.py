#!/usr/bin/python3
"""A new report options file (named on the command line, made by the program and saved): the report-options editor
is its page; the validation type's Edit opens its options in a child page, a second Edit shows that page again
instead of another; a check box ticked there and saved is in the file's validation record (330, version 3: 22
flags), read back by the layout's reader with every other flag as the type's defaults left it."""
import struct
import sys
from pathlib import Path

import journey

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE / 'lib'))
from subset_file import check, read_container  # noqa: E402

VALIDATION = 122
VALIDATION_SUBSET = 330
FLAGS = 22
TICKED = 108  # check box of the Horvath-Kawazoe selection: flag 8


def validation_flags(path):
    """The 22 flags of the file's validation record; the record's bytes are the version, the flags, and
    the point-flag count of a type that belongs to no sample (0)."""
    payload = read_container(path.read_bytes())['payloads'][VALIDATION_SUBSET]
    check(payload[0] == 3, 'validation record version %d' % payload[0])
    flags = list(struct.unpack_from('<%dH' % FLAGS, payload, 1))
    rest = payload[1 + 2 * FLAGS:]
    check(rest in (b'', struct.pack('<I', 0)), 'bytes after the flags: %r' % rest)
    return flags


def run(j):
    # A report options file named that does not exist yet: the program makes it, and it is saved once.
    path = j.data / 'journey.RPO'
    j.start(str(path))
    j.wait_for(lambda: j.refresh(j.main).control(id=1221), 'the report-options editor')
    j.menu('File', 'Save')
    j.wait_file(path)
    items = j.refresh(j.main).control(id=1221)['items']
    index = next((i for i, item in enumerate(items) if item['text'].startswith('Validation')), None)
    assert index is not None, 'no validation row among %r' % [item['text'] for item in items]
    # The first row by a click on its text, then down the list by the arrow key to the validation row.
    left, top, _, bottom = items[0]['rect']
    j.click_at(left + 60, (top + bottom) // 2)
    for _ in range(index):
        j.key('Down')
    j.wait_for(lambda: any(item['text'].startswith('Validation') and item['rect']
                           for item in j.refresh(j.main).control(id=1221)['items']), 'the validation row in view')
    j.shot('validation-selected')
    j.click(j.main, id=1220)
    j.wait_for(lambda: j.refresh(j.main).control(id=TICKED), 'the validation options page')
    j.shot('validation-page')
    pages = len([c for c in j.refresh(j.main).controls if c['id'] == 100])
    j.click(j.main, id=1220)  # shows the page already open
    j.shot('second-edit')
    assert len([c for c in j.refresh(j.main).controls if c['id'] == 100]) == pages == 1, 'a second page opened'
    j.click(j.main, id=TICKED)
    j.wait_for(lambda: j.refresh(j.main).control(id=TICKED), 'the page after the click')
    before = path.stat().st_mtime_ns
    saves = [c for c in j.refresh(j.main).controls if c['id'] == 1422 and c['enabled']]
    assert saves, 'no enabled Save button'
    for save in saves:
        left, top, right, bottom = save['rect']
        j.click_at((left + right) // 2, (top + bottom) // 2)
        # The program done with the click: either this button saved the file or it is not the sample's.
        j.wait_for(lambda: path.stat().st_mtime_ns != before or j.idle(), 'the answer to the Save button')
        if path.stat().st_mtime_ns != before:
            break
    j.wait_file(path)
    j.shot('saved')
    flags = validation_flags(path)
    expected = [0] * FLAGS
    expected[2] = expected[3] = 1  # the type's defaults: isotherm and BET
    expected[TICKED - 100] = 1
    assert flags == expected, 'validation flags %r, expected %r' % (flags, expected)


journey.main(run)
