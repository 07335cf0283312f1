#!/usr/bin/python3
"""A sample file with 50 collected points opens in its window; its Report button opens the report window with
the isotherm report, and the viewer's PDF export writes it: the PDF names the sample, carries the tabular
report's headings and one row per point whose values match p/Po, p and the quantity adsorbed."""
import re
import subprocess

import journey
import sample_file
from report_text import agrees, table_rows

PO_MMHG = 760.0
MMHG_KPA = 0.1333224  # the kPa factor of the pressure unit list
STP_CM3_PER_MMOL = 22.4141  # the mmol factor of the quantity unit list is 1/22.4141


def points():
    return [(PO_MMHG * (0.01 + 0.019 * i), 10.0 + 2.5 * i) for i in range(50)]


def run(j):
    sample = j.files / 'S1.SMP'
    sample_file.write_sample(sample, points(), line1='Alumina lot 7', po=PO_MMHG)
    j.start(str(sample))
    window = j.wait_window(has='Report')
    button = j.refresh(window).control('Report')
    assert button['enabled'], 'the Report button of a sample with data is greyed'
    j.click(window, 'Report')
    title = re.compile(r'^Report: .*S1\.SMP$')
    j.wait_for(lambda: j.refresh(j.main).control(title), 'the report window of S1.SMP')
    j.shot('report-window')
    pages = [c['text'] for c in j.refresh(j.main).controls if c['class'] == 'CReportPageWin']
    assert pages, 'the report window shows no page'

    # The viewer's PDF export, through its file chooser.
    pdf = j.files / 'S1-isotherm.PDF'
    j.click(j.main, 'PDF', id=100)
    chooser = j.choose_file(pdf)
    j.wait_gone(chooser)
    j.wait_file(pdf)
    j.shot('exported')
    text = subprocess.run(['pdftotext', '-layout', str(pdf), '-'], capture_output=True, text=True, check=True).stdout
    assert 'Alumina lot 7' in text, 'the sample name is missing from the PDF'
    rows, headings = table_rows(text)
    for heading in ('Relative', 'Absolute', 'Quantity', 'Adsorbed', '(P/Po)'):
        assert heading in headings, 'heading %r missing in %r' % (heading, headings)
    assert len(rows) == 50, 'expected one row per point (50), found %d:\n%s' % (len(rows), rows)

    pressure_factor = MMHG_KPA if '(kPa)' in headings else 1.0 if '(mmHg)' in headings else None
    quantity_factor = 1 / STP_CM3_PER_MMOL if '(mmol/g)' in headings else 1.0 if 'STP' in headings else None
    assert pressure_factor and quantity_factor, 'unknown units in %r' % headings
    for index in (0, 24, 49):
        p, q = points()[index]
        expected = (p / PO_MMHG, p * pressure_factor, q * quantity_factor)
        for printed, value in zip(rows[index][:3], expected):
            assert agrees(printed, value), 'row %d: %s printed for %.6g (%s)' % (index, printed, value, rows[index])


journey.main(run)
