#!/usr/bin/python3
"""File > SPC Reports with the old "SPC_DATA.dat" of an earlier program in the settings folder: the command
converts it into a "_Regress" and a "_Control" SPC file in the "spc" folder, and its selector lists both. The
five samples are imported by File > Import Data Files from isotherm records of another instrument (".KVX", as a
user brings them), which carry the sample mass (10, 12, 11, 13 and 9 g), the analysis times and BET-equation
points whose BET area is 10 m2/g per gram of mass. The "_Control" file opens in its options window; Samples...
takes the five samples, Process makes their report and it is printed to a PDF file. pdftotext shows the
control chart's mean, s, cv and n of the masses as numpy gives them, the first and last analysis times and the
five samples of the tabular page; pdftocairo's drawing has the red dashed limit lines, the red centre line and
the blue curve. The "_Regress" file charts the BET area on the mass: slope 10, r 1, as scipy's linregress gives
them of the samples' BET areas (numpy's fit of the imported points). Then a sample's report is sent to a
workbook (File > Reports from Sample Files, Excel): a new SPC file takes that destination, which names no folder,
and its tabular report is written beside the first sample as "SPC.XLS", which xlrd reads with the five samples."""
import re
import subprocess
import sys

import numpy
from scipy import stats

import journey
import report_choice
import sample_file
from subset_file import cstr, write_container

sys.path.insert(0, str(journey.TOP / 'tests' / 'reports' / 'spc' / 'data'))
import spc_file  # noqa: E402

MASSES = [10.0, 12.0, 11.0, 13.0, 9.0]
# Each sample's analysis (day of March 2026, hour): the first is the fourth sample's, the last the first's.
ANALYSES = [(5, 9), (2, 10), (4, 11), (1, 12), (3, 13)]
AREA_PER_GRAM_OF_MASS = 10.0
BET_AREA, MASS = 108, 100
PO, BET_C = 760.0, 80.0
RELATIVE = [0.05, 0.08, 0.11, 0.14, 0.17, 0.20, 0.23, 0.26, 0.30]
N2_AREA_PER_QM = 0.162e-18 * 6.02214076e23 / 22414.0  # m2 per cm3 STP of a monolayer of N2
SAMPLES_BUTTON, PROCESS_BUTTON = 1238, 1343
PRINT = 105
TO_FILE, FILE_NAME = 1155, 1156
TO_FILE_BUTTON = 1362  # the report destination's File choice


def old_spc_data():
    """The earlier program's SPC settings: the variable list (mass, id 100, and BET area, 108), a regression
    record charting the BET area on the mass and a control record charting the mass by sample number with its mean and
    3-sigma limits; both select the table, collect afresh and show their report in the preview."""
    struct = spc_file.struct
    variables = bytes([1, 0]) + struct.pack('<H', 2)
    for variable in (MASS, BET_AREA):
        variables += struct.pack('<Hhdd', 0, variable, 0.0, 0.0)

    # The destination record (version 6): output switch, kind 0 (preview), copies, file, export switch, file
    # type, choice.
    preview = bytes([6]) + struct.pack('<hhh', 0, 0, 1) + spc_file.spec('') + struct.pack('<hHh', 0, 3, 0)

    def header():
        return (preview + struct.pack('<H', 0) + cstr('') + struct.pack('<H', 0) + cstr('') +
                struct.pack('<HHdd', 1, 1, 0.2, 2.5) + spc_file.samples([]))

    regression = bytes([1]) + header() + struct.pack('<Hhdd', 0, MASS, 0.0, 0.0) + spc_file.axis(1, 0.0, 1.0)
    for y in (BET_AREA, 0, 0):
        regression += struct.pack('<hdd', y, 0.0, 0.0) + spc_file.axis(1, 0.0, 1.0)
    control = bytes([1]) + header() + struct.pack('<H', 0)
    for y in (MASS, 0, 0):
        control += struct.pack('<hdd', y, 0.0, 0.0) + spc_file.axis(1, 0.0, 1.0)
        # centre kind 1 (the mean), limit kind 1 (n sigma), n 3, stored centre and limits.
        control += struct.pack('<HH4d', 1, 1, 3.0, 0.0, 0.0, 0.0)
    return write_container([(575, variables), (576, regression), (577, control)], [(0, 'Aldrane K618')])


def put(record, at, fmt, *values):
    record[at:at + spc_file.struct.calcsize('<' + fmt)] = spc_file.struct.pack('<' + fmt, *values)


def kvx_record(line1, mass, day, hour):
    """The instrument's isotherm record of a sample: line 1, the mass, Po, the analysis start and end (time and
    day-first date texts), the BET report asked for and the points selected for it; the quantities, for the
    whole sample, follow the BET equation with the monolayer of 10 m2/g per gram of mass."""
    struct = spc_file.struct
    r = bytearray(19604)
    r[8498:8498 + len(line1)] = line1.encode()
    put(r, 8520, 'ff', mass, PO)
    for at, text in ((8556, '%02d:00:00' % hour), (8566, '%02d/03/26' % day), (8576, '%02d:30:00' % hour),
                     (8586, '%02d/03/26' % day)):
        r[at:at + len(text)] = text.encode()
    r[8296] = 1
    monolayer = AREA_PER_GRAM_OF_MASS * mass / N2_AREA_PER_QM
    put(r, 8600, 'H', len(RELATIVE))
    for i, x in enumerate(RELATIVE):
        q = monolayer * BET_C * x / ((1 - x) * (1 - x + BET_C * x))
        struct.pack_into('<f', r, 8604 + 4 * i, x * PO)
        struct.pack_into('<f', r, 12604 + 4 * i, q * mass)
        r[18604 + i] = 1
    return bytes(r)


def import_samples(j):
    """File > Import Data Files... of each record; answers the sample files."""
    samples = []
    for i, (mass, (day, hour)) in enumerate(zip(MASSES, ANALYSES)):
        source = j.data / ('LOT%d.KVX' % (i + 1))
        source.write_bytes(kvx_record('Lot %d' % (i + 1), mass, day, hour))
        target = source.with_suffix('.SMP')
        j.menu('File', 'Import Data Files...')
        dialog = j.choose_file(source)
        j.wait_gone(dialog)
        j.wait_file(target)
        samples.append(target)
    j.shot('imported')
    return samples


def bet_area(sample):
    """numpy's BET area (m2/g) of a sample file's points: the BET line over the quantities per gram."""
    s = sample_file.read_sample(str(sample))
    mass = s['info']['mass']['sample']
    points = s['collected']['table']['points']
    x = numpy.array([p['columns'][1] for p in points])
    q = numpy.array([p['columns'][2] for p in points]) / mass
    slope, intercept = numpy.polyfit(x, x / (q * (1 - x)), 1)
    return mass, N2_AREA_PER_QM / (slope + intercept)


def print_to_pdf(j, pdf):
    j.wait_for(lambda: j.refresh(j.main).control(id=PRINT, text='Print'), 'the report window')
    j.click(j.main, 'Print', id=PRINT)
    dialog = j.wait_window('Print', has='OK')
    j.click(dialog, 'Print to file (PDF)')
    j.wait_for(lambda: j.refresh(dialog).control(id=FILE_NAME)['enabled'], 'the file name to open')
    j.fill(dialog, str(pdf), id=FILE_NAME)
    j.click(dialog, 'OK')
    j.wait_gone(dialog)
    j.wait_file(pdf)


def process(j, options, spc, names):
    """Samples... of the SPC options window takes the samples, then Process."""
    j.click(options, id=SAMPLES_BUTTON)
    choose = j.wait_window('Sample Files for SPC Options', has='Add >>')
    rows = choose.control(id=1435)
    header = next(c for c in choose.controls if c['class'] == 'SysHeader32')
    for _ in names:  # each added row leaves the folder's list: the first row is the next sample
        j.click_at(rows['rect'][0] + 40, header['rect'][3] + 8)
        j.click(choose, 'Add >>')
    j.shot(spc.stem + '-samples')
    j.click(choose, 'OK')
    j.wait_gone(choose)
    j.wait_for(lambda: j.refresh(options).control(id=PROCESS_BUTTON)['enabled'], 'Process enabled')
    j.click(options, id=PROCESS_BUTTON)


def report_text(j, selector, spc, names, pdf):
    """The SPC file chosen in the command's selector opens in its options window; Samples... takes the samples,
    Process shows the report, which is printed to the PDF; answers the PDF's text."""
    j.choose_file(spc, selector)
    j.wait_gone(selector)
    options = j.wait_window(has='Samples...')
    j.shot(spc.stem)
    process(j, options, spc, names)
    print_to_pdf(j, pdf)
    j.shot(pdf.stem)
    return subprocess.run(['pdftotext', '-layout', str(pdf), '-'], capture_output=True, text=True, check=True).stdout


def run(j):
    (j.settings / 'SPC_DATA.dat').write_bytes(old_spc_data())
    j.start()
    samples = import_samples(j)
    names = [sample.name for sample in samples]
    imported = [bet_area(sample) for sample in samples]
    assert [mass for mass, _ in imported] == MASSES, imported
    j.menu('File', 'SPC Reports...')
    selector = j.wait_window(has='File name:')
    spc = j.settings / 'spc'
    regress, control = spc / 'aldraneSPC_Regress.SPC', spc / 'aldraneSPC_Control.SPC'
    assert regress.is_file() and control.is_file(), sorted(p.name for p in spc.iterdir())
    # Both converted files are rows of the listing (sorted by name): clicking each names it in the file field.
    listing = j.refresh(selector).control(id=1120)['rect']
    for row, path in enumerate(sorted([regress, control])):
        j.click_at(listing[0] + 30, listing[1] + 29 + row * 17)
        j.wait_for(lambda: path.name in j.refresh(selector).control(id=1152)['text'], 'the row of %s' % path.name)
    j.shot('selector')
    converted = {path: path.stat().st_mtime_ns for path in (regress, control)}
    text = report_text(j, selector, control, names, j.files / 'control report.pdf')
    masses = numpy.array(MASSES)
    mean, s = masses.mean(), masses.std(ddof=1)
    for label, value in (('Mean', mean), ('Standard deviation', s), ('CV', s / mean)):
        found = re.search(r'%s: ([-0-9.e+]+)' % label, text)
        assert found, '%s not in %s' % (label, text[:3000])
        assert abs(float(found.group(1)) - value) <= 1e-5 * max(1.0, abs(value)), (label, found.group(1), value)
    assert re.search(r'\bn: 5\b', text), text[:3000]
    for name in names:
        assert name in text, '%s not on the tabular page' % name
    # The page header's first and last analysis: the records' own times, which the tabular rows show too.
    def shown(day, hour):
        return '3/%d/2026 %d:00:00 %s' % (day, (hour - 1) % 12 + 1, 'PM' if hour >= 12 else 'AM')
    first, last = shown(*min(ANALYSES)), shown(*max(ANALYSES))
    assert re.search(r'First analysis: %s\s+Last analysis: %s' % (first, last), text), text[:1500]
    assert first.split()[0] in text.split('Analysis')[-1], text[:1500]

    # The chart page (the second): its drawing has red dashed pieces (the two limits) and red solid ones (the
    # centre line) besides the blue curve.
    svg = j.files / 'spc.svg'
    subprocess.run(['pdftocairo', '-svg', '-f', '2', '-l', '2', str(j.files / 'control report.pdf'), str(svg)],
                   check=True)
    styles = re.findall(r'style="([^"]*)"', svg.read_text())
    red = [style for style in styles if 'stroke:rgb(100%,0%,0%)' in style]
    dashed = [style for style in red if 'stroke-dasharray' in style]
    blue = [style for style in styles if 'stroke:rgb(0%,0%,100%)' in style]
    assert dashed and len(red) > len(dashed) and blue, (len(red), len(dashed), len(blue))
    # The regression file: the BET area on the mass, as scipy fits the samples' BET areas; the conversion is
    # not done again.
    j.menu('File', 'SPC Reports...')
    selector = j.wait_window(has='File name:')
    assert {path: path.stat().st_mtime_ns for path in (regress, control)} == converted, 'converted again'
    text = report_text(j, selector, regress, names, j.files / 'regression report.pdf')
    fit = stats.linregress([mass for mass, _ in imported], [area for _, area in imported])
    assert abs(fit.slope - AREA_PER_GRAM_OF_MASS) < 1e-4 and abs(fit.rvalue - 1.0) < 1e-9, fit
    # pdftotext keeps the font's ligature of "ffi".
    for label, value in (('Slope', fit.slope), ('Intercept', fit.intercept), (r'Correlation \S+ r', fit.rvalue)):
        # Each value stands on its label's line, the long intercept (-8.29486e-06) too.
        found = re.search(r'%s: +([-0-9.e+]+)' % label, text)
        assert found and abs(float(found.group(1)) - value) <= 1e-4 * max(1.0, abs(value)), (
            label, found and found.group(1), value)
    assert re.search(r'\bn: 5\b', text), text[:3000]
    # The tabular page's headings read whole: the two number columns' lines stand above File Name.
    heading = text[:text.index('LOT')].replace('\ufb01', 'fi')  # the font's ligature of "fi"
    for word in ('No.', 'by', 'date', 'file', 'File Name', 'Description', 'Analysis'):
        assert re.search(r'(^|\s)%s(\s|$)' % re.escape(word), heading), (word, heading[-800:])
    # The tabular page: each sample's mass and BET area, the area numpy's of its imported points.
    rows = dict((name, (float(mass), float(area))) for name, mass, area in
                re.findall(r'(LOT\d\.SMP)\s+Lot \d\s+\S+\s+([0-9.]+)\s+([0-9.]+)', text))
    for name, (mass, area) in zip(names, imported):
        assert name in rows and abs(rows[name][0] - mass) < 1e-4 and abs(rows[name][1] - area) < 1e-4, (
            name, rows.get(name), mass, area)
    print('mean %g, s %g; %d red pieces, %d dashed; slope %.6f, r %.9f' % (mean, s, len(red), len(dashed),
                                                                           fit.slope, fit.rvalue))
    after_a_report_to_a_file(j, samples, names)


def after_a_report_to_a_file(j, samples, names):
    """A report sent to a workbook (File > Reports from Sample Files, Excel): the destination a new SPC file
    then takes is that kind and type without a folder, and its report is written beside the first sample."""
    j.menu('File', 'Reports from Sample Files...')
    j.choose_file(samples[0], j.wait_window('Print Sample Files'))
    dialog = j.wait_window('Report Destination')
    j.click(dialog, id=TO_FILE_BUTTON)
    report_choice.choose_type(j, dialog, 'Excel')
    j.click(dialog, 'OK')
    options = j.wait_window('Report Options')
    j.click(options, 'OK')
    j.wait_gone(options)
    j.wait_file(j.wait_for(lambda: next(iter(samples[0].parent.glob(samples[0].stem + '*.XLS')), None),
                           'the sample\'s workbook'))
    spc = j.settings / 'spc' / 'AfterFile.SPC'
    j.menu('File', 'SPC Reports...')
    chooser = j.choose_file(spc, j.wait_window(has='File name:'))
    question = j.wait_for(lambda: next((w for w in j.windows() if any('does not exist' in (c.get('text') or '')
                                                                       for c in w.controls)), None),
                          'the question to create the file')
    j.click(question, 'OK')
    j.wait_gone(chooser)
    options = j.wait_window(has='Samples...')
    # The tabular report ticked (a new file selects none).
    reports = next(c for c in j.refresh(options).controls
                   if any(item['text'].startswith('SPC Tabular') for item in c.get('items') or []))
    row = next(item for item in reports['items'] if item['text'].startswith('SPC Tabular'))
    j.click_at(row['rect'][0] + 6, (row['rect'][1] + row['rect'][3]) // 2)
    j.wait_idle('the tabular report ticked')
    j.shot('new-spc-file')
    book = samples[0].parent / 'SPC.XLS'
    process(j, options, spc, names)
    j.wait_file(j.wait_for(lambda: book.exists() and book, 'the SPC report\'s workbook %s' % book))
    import xlrd
    wb = xlrd.open_workbook(str(book))
    cells = [str(sheet.cell_value(r, c)) for sheet in wb.sheets() for r in range(sheet.nrows) for c in range(sheet.ncols)]
    j.shot('spc-workbook')
    for name in names:
        assert any(name in cell for cell in cells), '%s not in the SPC workbook: %s' % (name, cells[:80])
    print('SPC report of a new file after a report to a workbook: %s, %d sheets' % (book.name, wb.nsheets))


journey.main(run)
