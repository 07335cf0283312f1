#!/usr/bin/python3
"""File > Reports from Sample Files with two samples chosen: the destination File with the type PDF writes one
report per sample into the chosen folder, then with the type XLS one workbook per sample, whose isotherm table
holds that sample's points (p/Po, p, quantity adsorbed) as the sample file stores them. With one file chosen
its report options are asked first: the report type ticked there is in the workbook written."""
import subprocess

import journey
import sample_file

PO_MMHG = 760.0
MMHG_KPA = 0.1333224  # the kPa factor of the pressure unit list
STP_CM3_PER_MMOL = 22.4141  # the mmol factor of the quantity unit list is 1/22.4141
# Name, description, point count, quantity of the first point: the two samples differ in all three.
SAMPLES = (('S1', 'Silica gel A', 30, 10.0), ('S2', 'Carbon black B', 20, 40.0))


def points(count, first):
    return [(PO_MMHG * (0.01 + 0.03 * i), first + 2.5 * i) for i in range(count)]


def choose_samples(j, folder, names):
    """The report command's file selector: moves to the folder, picks the files (ctrl-click for the others)
    and confirms; answers the destination dialog that follows."""
    j.menu('File', 'Reports from Sample Files...')
    selector = j.wait_window('Print Sample Files')
    j.fill(selector, '%s/*.SMP' % folder, id=1152)
    j.key('Return', window=selector)
    j.wait_for(lambda: j.refresh(selector).control(id=1137)['text'].rstrip('/') == str(folder), 'the sample folder')
    listing = j.refresh(selector).control(id=1120)['rect']
    # Rows as the list shows them, sorted by name, one text line each below the header.
    row_height = 17
    shown = sorted(path.name for path in folder.glob('*.SMP'))
    for count, name in enumerate(names):
        y = listing[1] + 29 + shown.index(name) * row_height
        if count:
            j.xdo('keydown', 'ctrl')
        j.click_at(listing[0] + 30, y)
        if count:
            j.xdo('keyup', 'ctrl')
    chosen = j.wait_for(lambda: all(n in j.refresh(selector).control(id=1152)['text'] for n in names),
                        'the files %s chosen' % (names,))
    assert chosen
    j.click(selector, id=1)
    return j.wait_window('Report Destination')


def choose_type(j, dialog, caption_start):
    """Picks the entry of the file-type box that starts with the text, one step down at a time."""
    def shown():
        return j.refresh(dialog).control(id=1446)['text']

    def dropped():
        return [w for w in j.windows() if w.cls == 'ComboLBox']

    for _ in range(6):
        current = shown()
        if current.startswith(caption_start):
            return
        j.click(dialog, id=1446)
        j.wait_for(dropped, 'the file types')
        j.key('Down', 'Return', window=dialog)
        j.wait_for(lambda: not dropped() and shown() != current, 'the next file type after %r' % current)
    raise journey.JourneyError('no file type %r' % caption_start)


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
    listing = j.refresh(options).control(id=1221)['rect']
    j.shot('report-options')
    # The check box of the options report: the thirteenth type, after the isotherm type, the five
    # surface-area and comparison types, the Freundlich and Temkin types and the four BJH and
    # Dollimore-Heal types.
    j.click_at(listing[0] + 6, listing[1] + 4 + 13 * 12 + 6)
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
