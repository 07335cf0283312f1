#!/usr/bin/python3
"""File > Open of an analysis-conditions file: the conditions editor opens, every part button opens its page, and
a target pressure typed into the target table and saved is in the file (read back by the file-format reader)."""
import sys
from pathlib import Path

import journey

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE / 'lib'))
sys.path.insert(0, str(HERE.parent / 'conditions' / 'data'))
import anc_file  # noqa: E402
from sample_records import decode_payload  # noqa: E402
from subset_file import read_container  # noqa: E402

EDITOR_PAGE = 5180
TARGET_TABLE = (11505, 5182)
# (button, the page's template) of the product's parts.
PARTS = [('preparation', 11510, 5212), ('free-space', 11511, 5294), ('equilibration', 11513, 5214),
         ('backfill', 11514, 5215), ('pressure-options', 11506, 5031), ('po-and-temperature', 11512, 5222)]
BY_DOSING, TO_TABLE, DOSE_OPTIONS = 11504, 11503, (11507, 5210)
ABSOLUTE_PRESSURE = 11515
GRID = 1479
# The first row's target cell: grid row 1 (below the heading), column 3 (row numbers, start, increment, target).
TARGET_CELL = (1, 3)
# The close box of a page's window, from its top-right corner.
CLOSE_BOX = (16, 15)


def conditions(path):
    """The file's container and its conditions record decoded to the last byte."""
    content = read_container(path.read_bytes())
    return content, decode_payload(302, content['payloads'][302])[1]


def close_page(j, name, page):
    """Clicks the close box of the window that holds the page (the top-right corner of its caption)."""
    main = j.refresh(j.main)
    holder = next(c for c in main.controls if c['hwnd'] == main.control(id=page, cls='#32770')['parent'])
    j.click_at(holder['rect'][2] - CLOSE_BOX[0], holder['rect'][1] + CLOSE_BOX[1])

    def closed_or_asked():
        if not j.refresh(j.main).control(id=page, cls='#32770'):
            return 'closed'
        return j.find_window(cls='#32770', has='Yes') or j.find_window(cls='#32770', has='OK')
    answer = j.wait_for(closed_or_asked, 'the %s page to close' % name)
    if answer != 'closed':
        # A page that holds changes asks whether they stay in the record before its window goes.
        j.shot(name + '-question')
        j.click(answer, 'Yes' if answer.control('Yes') else 'OK')
        j.wait_for(lambda: not j.refresh(j.main).control(id=page, cls='#32770'), 'the %s page to close' % name)


def run(j):
    path = j.data / 'run.ANC'
    path.write_bytes(anc_file.make_file('Tables run', model='K618'))
    j.start()
    j.open_document(path)
    j.wait_for(lambda: j.refresh(j.main).control(id=EDITOR_PAGE), 'the conditions editor')
    j.shot('conditions-editor')

    def open_page(name, button, page):
        j.click(j.main, id=button)
        j.wait_for(lambda: j.refresh(j.main).control(id=page, cls='#32770'), 'the %s page' % name)
        j.shot(name)
        close_page(j, name, page)

    for name, button, page in PARTS:
        open_page(name, button, page)
    # The dose options belong to the dosing collect type.
    j.click(j.main, id=BY_DOSING)
    open_page('dose-options', *DOSE_OPTIONS)
    j.click(j.main, id=TO_TABLE)

    # Relative target pressures: the first target becomes 0.25.
    j.click(j.main, id=ABSOLUTE_PRESSURE)
    j.click(j.main, id=TARGET_TABLE[0])
    j.wait_for(lambda: j.refresh(j.main).control(id=TARGET_TABLE[1], cls='#32770'), 'the target table')
    grid = j.refresh(j.main).control(id=GRID)
    j.click_at(*journey.center(grid['cells'][TARGET_CELL[0]][TARGET_CELL[1]]))
    j.type('0.25')
    j.key('Return')
    j.shot('target-typed')
    before = path.stat().st_mtime_ns
    j.click(j.main, 'Save')
    j.wait_for(lambda: path.stat().st_mtime_ns != before, 'the saved file')
    j.shot('saved')

    content, record = conditions(path)
    attributes = dict(content['attributes'])
    assert attributes.get(2) == 'AnlCond' and attributes.get(1) == 'V01.00', attributes
    assert attributes.get(0) == 'K618', attributes
    assert attributes.get(3) == '8', attributes  # a part file opened without a status gets the status "8"
    assert record['description'] == 'Tables run', record['description']
    assert record['collect_type'] == 0, record['collect_type']
    assert record['absolute_pressure'] == 0, record['absolute_pressure']
    targets = [point['columns'][1] for point in record['target_table']['points']]
    assert targets == [0.25, 0.3], targets
    assert record['backfill']['gas'] == 'He', record['backfill']
    types = sorted(content['payloads'])
    assert types == [100, 302, 320, 334, 335, 336], types


journey.main(run)
