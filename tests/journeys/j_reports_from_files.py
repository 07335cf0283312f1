#!/usr/bin/python3
"""File > Reports from Sample Files with two samples chosen: the destination File with the type PDF writes one
report per sample into the chosen folder, then with the type XLS one workbook per sample, whose isotherm table
holds that sample's points (p/Po, p, quantity adsorbed) as the sample file stores them. With one file chosen
its report options are asked first: the report type ticked there is in the workbook written."""
import subprocess

import journey
import sample_file
from report_choice import choose_samples, choose_type

PO_MMHG = 760.0
MMHG_KPA = 0.1333224  # the kPa factor of the pressure unit list
STP_CM3_PER_MMOL = 22.4141  # the mmol factor of the quantity unit list is 1/22.4141
# Name, description, point count, quantity of the first point: the two samples differ in all three.
SAMPLES = (('S1', 'Silica gel A', 30, 10.0), ('S2', 'Carbon black B', 20, 40.0))


def points(count, first):
    return [(PO_MMHG * (0.01 + 0.03 * i), first + 2.5 * i) for i in range(count)]


def report_to_files(j, type_caption, extension):
    dialog = choose_samples(j, j.files, [name + '.SMP' for name, _, _, _ in SAMPLES])
    j.click(dialog, id=1362)
    choose_type(j, dialog, type_caption)
    assert j.refresh(dialog).control(id=1443)['text'].rstrip('/') == str(j.files)
    j.shot('destination-' + extension)
    j.click(dialog, 'OK')
    j.wait_gone(dialog)
    written = {}
    for name, _, _, _ in SAMPLES:
        written[name] = j.wait_for(lambda: next(iter(sorted(j.files.glob(name + '*.' + extension))), None),
                                   'the %s report of %s' % (extension, name))
        j.wait_file(written[name])
    assert len(list(j.files.glob('*.' + extension))) == len(SAMPLES), list(j.files.glob('*.' + extension))
    return written


def sheet_names(path):
    import xlrd
    return [sheet.name for sheet in xlrd.open_workbook(str(path)).sheets()]


def check_workbook(path, count, first):
    import xlrd
    book = xlrd.open_workbook(str(path))
    sheet = next(s for s in book.sheets() if s.name == 'Isotherm Tabular Report')
    cells = [[sheet.cell_value(r, c) for c in range(sheet.ncols)] for r in range(sheet.nrows)]
    header = next(r for r, row in enumerate(cells) if str(row[0]).startswith('Relative Pressure'))
    headings = ' '.join(str(v) for v in cells[header])
    pressure_factor = MMHG_KPA if '(kPa)' in headings else 1.0 if '(mmHg)' in headings else None
    quantity_factor = 1 / STP_CM3_PER_MMOL if '(mmol/g)' in headings else 1.0 if 'STP' in headings else None
    assert pressure_factor and quantity_factor, 'unknown units in %r' % headings
    rows = [row for row in cells[header + 1:] if all(isinstance(v, float) for v in row[:3])]
    assert len(rows) == count, '%s: %d rows for %d points' % (path.name, len(rows), count)
    for row, (p, q) in zip(rows, points(count, first)):
        for value, expected in zip(row[:3], (p / PO_MMHG, p * pressure_factor, q * quantity_factor)):
            assert abs(value - expected) <= 1e-4 * abs(expected), '%s: %r for %r in %r' % (path.name, value,
                                                                                            expected, row)


def run(j):
    for name, description, count, first in SAMPLES:
        sample_file.write_sample(j.files / (name + '.SMP'), points(count, first), line1=description, po=PO_MMHG)
    j.start()

    pdfs = report_to_files(j, 'PDF', 'PDF')
    for name, description, _, _ in SAMPLES:
        text = subprocess.run(['pdftotext', str(pdfs[name]), '-'], capture_output=True, text=True,
                              check=True).stdout
        assert description in text and 'Isotherm Tabular Report' in text, '%s: %s' % (pdfs[name], text[:500])
        others = [d for n, d, _, _ in SAMPLES if n != name]
        assert not any(d in text for d in others), '%s holds another sample' % pdfs[name]

    workbooks = report_to_files(j, 'Excel', 'XLS')
    for name, _, count, first in SAMPLES:
        check_workbook(workbooks[name], count, first)

    # One file chosen: its report options come first, and the report made follows what they were set to.
    dialog = choose_samples(j, j.files, ['S2.SMP'])
    assert j.refresh(dialog).control(id=1430)['text'] == 'S2'
    j.click(dialog, 'OK')
    options = j.wait_window('Report Options')
    j.shot('report-options')
    # The options report lies below the list's visible rows: the isotherm row is selected by its text, the caret
    # moves down to the options report and the space bar ticks it.
    items = j.refresh(options).control(id=1221)['items']
    texts = [item['text'] for item in items]
    isotherm = next((i for i, text in enumerate(texts) if text.startswith('Isotherm')), None)
    report = next((i for i, text in enumerate(texts) if text.startswith('Options')), None)
    assert isotherm is not None and report is not None, 'report types: %r' % texts
    left, top, _, bottom = items[isotherm]['rect']
    j.click_at(left + 60, (top + bottom) // 2)
    j.key(*(['Down'] * (report - isotherm)), 'space', window=options)
    j.shot('options-report-ticked')
    j.click(options, 'OK')
    j.wait_gone(options)
    single = j.files / 'S2.XLS'
    j.wait_file(single)
    _, _, count, first = SAMPLES[1]
    check_workbook(single, count, first)
    assert 'Options Report' not in sheet_names(workbooks['S2'])
    assert 'Options Report' in sheet_names(single), sheet_names(single)
    j.shot('done')


journey.main(run)
