#!/usr/bin/python3
"""File > Reports from Sample Files with the MCM-41 sample: in its Report Options the Dubinin row is ticked and its
options page opened. The tables entry of the page's part list is edited ("Edit part..."): the column-choice dialog
("Table Columns: Dubinin Report") shows the six default columns; its last column becomes "Pore Width". Confirmed,
the report window's PDF export prints the Dubinin-Astakhov table with a pore-width column (the pore-width heading
with its unit) in place of the distribution column."""
import re

import journey
import bjh_sample
from report_text import export_pdf_text, wait_report_window

PART_LIST = 11007
EDIT_PART = 11011
DEFAULT_COLUMNS = ['Absolute Pressure', 'Relative Pressure (P/Po)', 'Quantity Adsorbed', 'Log(Quantity Adsorbed)',
                   'Log^n(Po/P)', 'Pore Volume Distribution']


def run(j):
    options = bjh_sample.open_dubinin_page(j, PART_LIST)
    parts = j.refresh(options).control(id=PART_LIST)
    tables = next((item for item in parts['items'] if item['text'] == 'Show tables'), None)
    assert tables, 'no tables entry among %r' % [item['text'] for item in parts['items']]
    left, top, right, bottom = tables['rect']
    j.click_at((left + right) // 2, (top + bottom) // 2)
    j.click(options, id=EDIT_PART)

    columns = j.wait_window('Table Columns: Dubinin Report', has='OK')
    texts = [j.refresh(columns).control(id=2610 + i)['text'] for i in range(6)]
    assert [t.split(' ')[0] for t in texts] == [t.split(' ')[0] for t in DEFAULT_COLUMNS] and \
        all(t.startswith(d) for t, d in zip(texts, DEFAULT_COLUMNS)), 'the dialog shows the columns %r' % texts
    j.shot('column-choice')
    j.click(columns, id=2615)
    j.wait_for(lambda: [w for w in j.windows() if w.cls == 'ComboLBox'], 'the choices of the last column')
    j.key('Down', 'Down', 'Down', 'Return', window=columns)  # the last choice, Pore Width
    j.wait_for(lambda: j.refresh(columns).control(id=2615)['text'] == 'Pore Width', 'the pore-width column chosen')
    j.shot('pore-width-chosen')
    j.click(columns, 'OK')
    j.wait_gone(columns)

    j.click(options, 'OK')
    j.wait_gone(options)
    wait_report_window(j, 'MCM41.SMP')
    text = export_pdf_text(j, j.files / 'MCM41-dubinin.PDF')
    (j.out / 'dubinin.txt').write_text(text)
    assert 'Dubinin-Astakhov Results' in text, 'no Astakhov results in the PDF:\n%s' % text[:3000]
    # The heading row of the Dubinin table: the transformed pressure, then the pore width in the last column.
    headings = [line for line in text.splitlines() if 'Log^n(Po/P)' in line and 'Absolute' in line]
    assert headings, 'no Dubinin table in the PDF:\n%s' % text[:4000]
    assert all(re.search(r'Log\^n\(Po/P\).*Pore Width \(\S+\)\s*$', line) for line in headings), \
        'the Dubinin table headings are %r' % headings
    assert 'dV/dw' not in text, 'the distribution column is still printed:\n%s' % text[:4000]


journey.main(run)
