#!/usr/bin/python3
"""File > Reports from Sample Files with a MCM-41 sample whose stored options select the DFT pore-size report
(smoothing off, the shipped DFT model chosen): in its Report Options the DFT row's edit
button opens the DFT options page, whose model list shows that model selected and whose regularization list
holds the fifteen values, the last marked " (user)". A regularization value chosen there and cancelled leaves
the sample file as it was; chosen and confirmed, the report window shows the DFT pages and the viewer's PDF
export prints the chosen regularization, not the stored one."""
import re

import journey
import sample_file
from report_choice import choose_samples, select_type_below
from report_text import export_pdf_text, wait_report_window
from dft_sample import MODEL_NAME, PO_MMHG, select_dft
from isotherm_points import adsorption_points

REGULARIZATION = 10010
MODEL = 114
PART_LIST = 120
CHOSEN = 11


def open_dft_page(j):
    dialog = choose_samples(j, j.files, ['MCM41.SMP'])
    j.click(dialog, 'OK')
    options = j.wait_window('Report Options')
    # The DFT rows lie below the visible ones.
    select_type_below(j, options, 'BJH Adsorption', 'DFT Pore Size')
    j.click(options, id=1220)
    j.wait_for(lambda: j.refresh(options).control(id=REGULARIZATION), 'the DFT options page')
    return options


def choose_regularization(j, options, index):
    """Drops the list, steps down to the entry and takes it; answers the text shown once the list is closed."""
    before = j.refresh(options).control(id=REGULARIZATION)['text']

    def dropped():
        return [w for w in j.windows() if w.cls == 'ComboLBox']

    j.click(options, id=REGULARIZATION)
    j.wait_for(dropped, 'the regularization values')
    j.key(*(['Down'] * index + ['Return']), window=options)
    j.wait_for(lambda: not dropped(), 'the regularization list closed')
    shown = j.refresh(options).control(id=REGULARIZATION)['text']
    assert shown != before, 'the regularization stayed %r' % before
    return shown


def run(j):
    points = adsorption_points()
    sample = j.files / 'MCM41.SMP'
    measured = [(p * PO_MMHG, q) for p, q in points]
    sample.write_bytes(sample_file.sample_bytes(measured, line1='MCM-41 reference', po=PO_MMHG,
                                                change=select_dft))
    stored = sample.read_bytes()
    j.start()

    options = open_dft_page(j)
    j.shot('dft-page')
    page = j.refresh(options)
    assert page.control(id=MODEL)['text'] == MODEL_NAME, 'model shown: %r' % page.control(id=MODEL)
    assert page.control(id=PART_LIST)['items'], 'no report parts on the DFT page'
    choose_regularization(j, options, CHOSEN)
    j.click(options, 'Cancel')
    j.wait_gone(options)
    assert sample.read_bytes() == stored, 'Cancel changed the sample file'

    options = open_dft_page(j)
    chosen = choose_regularization(j, options, CHOSEN).strip()
    j.shot('regularization-chosen')
    j.click(options, 'OK')
    j.wait_gone(options)
    pages = wait_report_window(j, 'MCM41.SMP')
    j.shot('report-window')
    assert any('DFT Pore Size' in p for p in pages), 'no DFT page in the report window: %r' % pages

    text = export_pdf_text(j, j.files / 'MCM41-dft-options.PDF')
    (j.out / 'dft-options.txt').write_text(text)
    printed = re.findall(r'Regularization:\s*(\S+)', text)
    assert printed and all(value == chosen for value in printed), (
        'the chosen regularization %r is not printed: %r\n%s' % (chosen, printed, text[:3000]))


journey.main(run)
