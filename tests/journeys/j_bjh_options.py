#!/usr/bin/python3
"""File > Reports from Sample Files with the MCM-41 sample, whose stored options select the BJH adsorption
report (Harkins and Jura thickness curve, tabulation at the calculation intervals): in its Report Options the
BJH row's edit button opens the BJH options page, whose adsorptive button shows the stored adsorptive rows. The
Halsey curve chosen there and cancelled leaves the sample file as it was and makes no report; chosen and
confirmed, with the tabular report's page (its part's edit button) set to tabulate at the fixed pore table (10
and 5 A), the report window shows the BJH pages and the viewer's PDF export prints the Halsey curve, not the
stored one, and one size range, 10.0 - 5.0."""
import re

import journey
import bjh_sample
from report_choice import choose_samples, select_type
from report_text import export_pdf_text, wait_report_window

HALSEY = 11140
SMOOTHED = 11164
PART_LIST = 11007
EDIT_PART = 11011
FIXED_TABULATION = 11171
PORE_TABLE_BUTTON = 11174
ADSORPTIVE_BUTTON = 11162
FIRST_ADSORPTIVE = 11070


def open_bjh_page(j):
    dialog = choose_samples(j, j.files, ['MCM41.SMP'])
    j.click(dialog, 'OK')
    options = j.wait_window('Report Options')
    select_type(j, options, 'BJH Adsorption')
    j.click(options, id=1220)
    j.wait_for(lambda: j.refresh(options).control(id=HALSEY), 'the BJH options page')
    return options


def run(j):
    sample = j.files / 'MCM41.SMP'
    bjh_sample.write_bjh_sample(sample)
    stored = sample.read_bytes()
    j.start()

    options = open_bjh_page(j)
    j.shot('bjh-page')
    page = j.refresh(options)
    for control in (HALSEY, SMOOTHED, 11151, 11154, 11007, 11011):
        assert page.control(id=control), 'control %d missing from the BJH page' % control
    j.click(options, id=HALSEY)
    j.shot('halsey-chosen')
    # The adsorptive parameters: the stored rows N2 and Ar in their short-name combos.
    j.click(options, id=ADSORPTIVE_BUTTON)
    j.wait_for(lambda: j.refresh(options).control(id=FIRST_ADSORPTIVE), 'the adsorptive parameters page')
    page = j.refresh(options)
    shown = [page.control(id=FIRST_ADSORPTIVE + row)['text'] for row in range(3)]
    assert shown[:2] == ['N2', 'Ar'], 'adsorptive rows %r' % shown
    j.shot('adsorptive-parameters')
    j.click(options, 'Cancel')
    j.wait_gone(options)
    title = re.compile(r'^Report: .*MCM41\.SMP$')
    assert not j.refresh(j.main).control(title), 'a report window after Cancel'
    assert sample.read_bytes() == stored, 'Cancel changed the sample file'

    options = open_bjh_page(j)
    j.click(options, id=HALSEY)
    parts = j.refresh(options).control(id=PART_LIST)['items']
    assert parts and parts[0]['text'] == 'BJH Tabular Report', 'report parts: %r' % parts
    left, top, _, bottom = parts[0]['rect']
    j.click_at(left + 60, (top + bottom) // 2)
    j.click(options, id=EDIT_PART)
    j.wait_for(lambda: j.refresh(options).control(id=FIXED_TABULATION), 'the tabular report page')
    j.click(options, id=FIXED_TABULATION)
    j.wait_for(lambda: j.refresh(options).control(id=PORE_TABLE_BUTTON)['enabled'], 'the fixed pore table button')
    j.shot('fixed-tabulation')
    j.click(options, 'OK')
    j.wait_gone(options)
    pages = wait_report_window(j, 'MCM41.SMP')
    j.shot('report-window')
    assert any('BJH' in p for p in pages), 'no BJH page in the report window: %r' % pages

    text = export_pdf_text(j, j.files / 'MCM41-halsey.PDF')
    (j.out / 'bjh-halsey.txt').write_text(text)
    assert 'BJH Adsorption' in text, 'no BJH report in the PDF:\n%s' % text[:3000]
    assert 'Halsey' in text, 'the chosen Halsey curve is not printed:\n%s' % text[:3000]
    assert 'Harkins and Jura' not in text, 'the stored curve is still printed:\n%s' % text[:3000]
    rows = re.findall(r'^\s*([0-9.]+) - +([0-9.]+)\s+[0-9.]+', text, re.M)
    assert rows == [('10.0', '5.0')], 'not the one range of the fixed pore table: %r' % rows


journey.main(run)
