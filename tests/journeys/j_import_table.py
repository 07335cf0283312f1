#!/usr/bin/python3
"""File > Import Data Files... of the measured MCM-41 isotherm as a user brings it from elsewhere: a text table
of relative pressure and mmol/g, once with point decimals (tab-separated ".TXT") and once with comma decimals
(semicolon-separated ".CSV" with a lower-case header). The import dialog lists its kinds, the text tables first;
each import makes a sample whose points, read back with the sample-file library, are the table's. Its report,
through File > Reports from Sample Files into a workbook with the BET, BJH and DFT reports ticked and the
shipped DFT model chosen on the DFT page: the BET area over 0.05-0.30 is numpy's to 1e-6. With the sample's
adsorptive N2 (the shipped adsorptive chosen in the sample's window when the import did not give it), the
BJH and DFT sheets hold their pore tables; the DFT total pore volume is within 2 % of scipy's nnls of the
shipped kernel's source table against the measured points."""
import csv
import re

import numpy

import journey  # puts lib/ on the path
import dft_reference
import import_table
import report_choice
import sample_file
from import_table import TABLE_TYPES, dropped
from isotherm_points import MCM41, adsorption_points
from report_choice import choose_samples, select_type, select_type_below

MODEL = 114
ADSORPTIVE = 10007
SAVE = 1422
BJH_PARTS = 11007
N2_AREA_PER_QM = 0.162e-18 * 6.02214076e23 / 22414.0  # m2 per cm3 STP of a monolayer of N2
MODEL_NAME = 'N2 77 K Carbon Slit (pyGAPS kernel)'
KERNEL = journey.TOP / 'resources' / 'kernels' / 'DFT-N2-77K-carbon-slit.csv'


def table_rows():
    with open(MCM41) as f:
        return [(r['relative_pressure'], r['quantity_mmol_per_g']) for r in csv.DictReader(f)]


def point_table():
    lines = ['Relative Pressure\tQuantity Adsorbed (mmol/g)'] + ['%s\t%s' % row for row in table_rows()]
    return '\r\n'.join(lines) + '\r\n'


def comma_table():
    def comma(text):
        return repr(float(text)).replace('.', ',')
    lines = ['relative pressure;quantity adsorbed (mmol/g)'] + ['%s;%s' % (comma(p), comma(q)) for p, q in table_rows()]
    return '\n'.join(lines) + '\n'


def check_table_types(texts):
    assert texts[:2] == TABLE_TYPES, 'the import lists %r' % texts
    assert any('*.KVX' in t for t in texts) and any('*.HIsh' in t for t in texts), texts
    assert texts[-1].startswith('All Files'), texts


def check_points(target):
    """The sample's points are the table's: relative pressures as written, the adsorption branch up to the
    highest pressure."""
    s = sample_file.read_sample(str(target))
    rows = table_rows()
    stored = s['collected']['table']['points']
    assert len(stored) == len(rows), (len(stored), len(rows))
    for point, (p, _) in zip(stored, rows):
        assert abs(point['columns'][1] - float(p)) <= 1e-12 * float(p), (point, p)
    assert s['collected']['adsorption_count'] == len(adsorption_points()), s['collected']['adsorption_count']
    return s


def tick(j, options, text_start, list_id=1221):
    """Ticks the check box of a visible row of a list (default: the report types); a pause after it, so that the
    next click on the list is no double click (which opens the row's page)."""
    row = next(item for item in j.refresh(options).control(id=list_id)['items'] if item['text'].startswith(text_start))
    left, top, _, bottom = row['rect']
    j.click_at(left + 6, (top + bottom) // 2)
    # The program's pictures while idle come once a second: after three, a later click is not a second one.
    for _ in range(3):
        j.wait_idle('the row ticked', after=j.serial())


def report_options(j, sample):
    """File > Reports from Sample Files of the sample into an Excel workbook: its report options dialog."""
    for old in j.files.glob(sample.stem + '*.XLS'):
        old.unlink()
    dialog = choose_samples(j, j.files, [sample.name])
    j.click(dialog, id=1362)
    report_choice.choose_type(j, dialog, 'Excel')
    j.click(dialog, 'OK')
    return j.wait_window('Report Options')


def workbook(j, sample, options):
    """The dialog confirmed: the workbook's sheets as lists of rows."""
    import xlrd
    j.click(options, 'OK')
    j.wait_gone(options)
    book = j.wait_for(lambda: next(iter(sorted(j.files.glob(sample.stem + '*.XLS'))), None), 'the workbook')
    j.wait_file(book)
    wb = xlrd.open_workbook(str(book))
    return {sheet.name: [[sheet.cell_value(r, c) for c in range(sheet.ncols)] for r in range(sheet.nrows)]
            for sheet in wb.sheets()}


def bet_and_dft_workbook(j, sample):
    """BET and DFT pore size ticked, the shipped model chosen on the DFT page."""
    options = report_options(j, sample)
    tick(j, options, 'BET')
    select_type_below(j, options, 'BJH Adsorption', 'DFT Pore Size', 'space')
    j.click(options, id=1220)
    j.wait_for(lambda: j.refresh(options).control(id=MODEL), 'the DFT options page')
    j.click(options, id=MODEL)
    j.wait_for(lambda: dropped(j), 'the model list')
    j.key('Down', 'Return', window=options)
    j.wait_for(lambda: j.refresh(options).control(id=MODEL)['text'] == MODEL_NAME, 'the shipped model chosen')
    j.shot(sample.stem + '-dft-page')
    return workbook(j, sample, options)


def bjh_workbook(j, sample):
    """BJH adsorption ticked with its tabular report."""
    options = report_options(j, sample)
    tick(j, options, 'BJH Adsorption')
    select_type(j, options, 'BJH Adsorption')
    j.click(options, id=1220)
    j.wait_for(lambda: j.refresh(options).control(id=BJH_PARTS), 'the BJH options page')
    tick(j, options, 'BJH Tabular Report', BJH_PARTS)
    j.shot(sample.stem + '-bjh-page')
    return workbook(j, sample, options)


def sheet(sheets, start):
    name = next((n for n in sheets if n.startswith(start)), None)
    assert name, 'no sheet %r among %r' % (start, list(sheets))
    return sheets[name]


def labelled(rows, label):
    """The value beside a label, as text."""
    for row in rows:
        if row and str(row[0]).startswith(label):
            return str(row[1])
    raise journey.JourneyError('no %r row' % label)


def check_identification(sheets, target):
    """The table gives no information line: line 1 of the imported sample is the identification a new sample
    gets (the default sample's "~~~-~~~" with its counter), and every sheet's header shows it, never its "$"."""
    line1 = sample_file.read_sample(str(target))['info']['lines'][0]
    assert re.fullmatch(r'[0-9]{3}-[0-9]{3}', line1), '%s: information line 1 %r' % (target.name, line1)
    for name, rows in sheets.items():
        cells = [str(v) for row in rows[:12] for v in row]
        assert any(line1 in cell for cell in cells), '%s: sheet %r has no %s in its header: %r' % (
            target.name, name, line1, cells)
        assert not any(re.search(r'Sample:\s*\$', cell) or cell.strip() == '$' for cell in cells), (name, cells)


def numeric_rows(rows):
    return [row for row in rows if len([v for v in row if isinstance(v, float)]) >= 2]


def numpy_bet_area():
    x = numpy.array([p for p, _ in adsorption_points()])
    q = numpy.array([q for _, q in adsorption_points()])
    keep = (x >= 0.05) & (x <= 0.30)
    slope, intercept = numpy.polyfit(x[keep], x[keep] / (q[keep] * (1 - x[keep])), 1)
    return N2_AREA_PER_QM / (slope + intercept)


def is_nitrogen(label):
    return label.upper().startswith('N2') or label.lower().startswith('nitrogen')


def choose_shipped_n2(j, sample):
    """The sample's window: its adsorptive box set to the shipped nitrogen (the entries before "(new gas)" are
    the shipped adsorptives), saved and closed. False when the box offers none."""
    j.open_document(sample)
    window = j.show_edit_view(j.wait_window(has='Report'))
    chosen = ''
    for steps in range(1, 12):
        j.click(window, id=ADSORPTIVE)
        j.wait_for(lambda: dropped(j), 'the adsorptives')
        j.key(*(['Home'] + ['Down'] * (steps - 1) + ['Return']), window=window)
        j.wait_for(lambda: not dropped(j), 'the adsorptives closed')
        j.wait_idle('the adsorptive chosen')
        chosen = j.refresh(window).control(id=ADSORPTIVE)['text']
        if is_nitrogen(chosen) or chosen.startswith('(new gas)'):
            break
    j.shot('adsorptive-chosen')
    if not is_nitrogen(chosen):
        return False
    j.wait_for(lambda: j.refresh(window).control(id=SAVE)['enabled'], 'the sample changed')
    j.click(window, id=SAVE)
    j.wait_for(lambda: not j.refresh(window).control(id=SAVE)['enabled'], 'the sample saved')
    j.click(window, id=2)
    j.wait_gone(window)
    return True


def ships_adsorptives(j):
    """Whether the build's default library (what tools/first-settings.sh lays into the settings) holds
    adsorptive files."""
    return any((j.program.parent / 'library').rglob('*.[Aa][Dd][Pp]'))


def run(j):
    j.start()
    expected_area = numpy_bet_area()
    samples = []
    for name, text in (('MCM41-point.TXT', point_table()), ('MCM41-comma.CSV', comma_table())):
        source = j.files / name
        source.write_text(text)
        target = import_table.import_file(j, source, None if samples else check_table_types)
        samples.append((target, check_points(target)))

    for target, s in samples:
        sheets = bet_and_dft_workbook(j, target)
        check_identification(sheets, target)
        area = labelled(sheet(sheets, 'BET Report'), 'BET Surface Area:').split()[0]
        assert abs(float(area) - expected_area) <= 1e-6 * expected_area, (
            '%s: BET area %s, numpy %.7f over 0.05-0.30' % (target.name, area, expected_area))
        dft = sheet(sheets, 'DFT')
        assert any(MODEL_NAME in str(v) for row in dft for v in row), 'the DFT sheet does not name the shipped model'
    print('BET area %.4f m2/g of both tables, as numpy gives' % expected_area)

    target, s = samples[0]
    gas = s['adsorptive']['name']
    if not is_nitrogen(gas):
        if not ships_adsorptives(j):
            # The import gives the sample the default adsorptive; the BJH table and the model know N2 only.
            print('BJH and DFT numbers not checked: the build ships no adsorptive, the sample\'s is %r' % gas)
            j.menu('File', 'Exit')
            assert j.wait_exit() == 0
            return
        assert choose_shipped_n2(j, target), 'the sample\'s adsorptive box offers no shipped nitrogen'
    sheets = bjh_workbook(j, target)
    bjh = numeric_rows(sheet(sheets, 'BJH Adsorption'))
    assert len(bjh) >= 5, 'no BJH pore table: %r\n%s' % (list(sheets), sheet(sheets, '')[-6:])
    sheets = bet_and_dft_workbook(j, target)
    dft_rows = sheet(sheets, 'DFT')
    assert len(numeric_rows(dft_rows)) >= 5, 'the DFT sheet has no pore table:\n%s' % dft_rows[-8:]
    total = next((row for row in dft_rows if row and str(row[0]).startswith('Total pore volume')), None)
    assert total, 'the DFT sheet has no total pore volume:\n%s' % dft_rows[-8:]
    volume = float(str([v for v in total if str(v).strip()][-1]).split()[0])
    expected_volume = dft_reference.pore_volume(KERNEL, MCM41)
    assert abs(volume - expected_volume) <= 0.02 * expected_volume, (volume, expected_volume)
    print('BJH %d rows; DFT total pore volume %.4f cm3/g, scipy %.4f' % (len(bjh), volume, expected_volume))
    j.menu('File', 'Exit')
    assert j.wait_exit() == 0


journey.main(run)
