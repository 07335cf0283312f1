#!/usr/bin/python3
"""File > SPC Reports with the old "SPC_DATA.dat" of an earlier program in the settings folder: the command
converts it into a "_Regress" and a "_Control" SPC file in the "spc" folder, and its selector lists both. The
"_Control" file opens in its options window; Samples... takes the five samples of the data folder (masses 10,
12, 11, 13 and 9 g), Process makes their report and it is printed to a PDF file. pdftotext shows the control
chart's mean, s, cv and n as numpy gives them, the analysis times and the five samples of the tabular page;
pdftocairo's drawing has the red dashed limit lines, the red centre line and the blue curve. The "_Regress" file
charts the mass against itself: slope 1, intercept 0, r 1."""
import re
import subprocess
import sys

import numpy

import journey
import sample_file
from subset_file import cstr, write_container

sys.path.insert(0, str(journey.TOP / 'tests' / 'reports' / 'spc' / 'data'))
import spc_file  # noqa: E402

MASSES = [10.0, 12.0, 11.0, 13.0, 9.0]
SAMPLES_BUTTON, PROCESS_BUTTON = 1238, 1343
PRINT = 105
TO_FILE, FILE_NAME = 1155, 1156


def old_spc_data():
    """The earlier program's SPC settings: the variable list (mass, id 100), a regression record and a control
    record charting the mass by sample number with its mean and 3-sigma limits; both select the table, collect
    afresh and show their report in the preview."""
    struct = spc_file.struct
    variables = bytes([1, 0]) + struct.pack('<H', 1) + struct.pack('<Hhdd', 0, 100, 0.0, 0.0)

    # The destination record (version 6): output switch, kind 0 (preview), copies, file, export switch, file
    # type, choice.
    preview = bytes([6]) + struct.pack('<hhh', 0, 0, 1) + spc_file.spec('') + struct.pack('<hHh', 0, 3, 0)

    def header():
        return (preview + struct.pack('<H', 0) + cstr('') + struct.pack('<H', 0) + cstr('') +
                struct.pack('<HHdd', 1, 1, 0.2, 2.5) + spc_file.samples([]))

    regression = bytes([1]) + header() + struct.pack('<Hhdd', 0, 100, 0.0, 0.0) + spc_file.axis(1, 0.0, 1.0)
    for y in (100, 0, 0):
        regression += struct.pack('<hdd', y, 0.0, 0.0) + spc_file.axis(1, 0.0, 1.0)
    control = bytes([1]) + header() + struct.pack('<H', 0)
    for y in (100, 0, 0):
        control += struct.pack('<hdd', y, 0.0, 0.0) + spc_file.axis(1, 0.0, 1.0)
        # centre kind 1 (the mean), limit kind 1 (n sigma), n 3, stored centre and limits.
        control += struct.pack('<HH4d', 1, 1, 3.0, 0.0, 0.0, 0.0)
    return write_container([(575, variables), (576, regression), (577, control)], [(0, 'Aldrane K618')])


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


def report_text(j, selector, spc, names, pdf):
    """The SPC file chosen in the command's selector opens in its options window; Samples... takes the samples,
    Process shows the report, which is printed to the PDF; answers the PDF's text."""
    j.choose_file(spc, selector)
    j.wait_gone(selector)
    options = j.wait_window(has='Samples...')
    j.shot(spc.stem)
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
    print_to_pdf(j, pdf)
    j.shot(pdf.stem)
    return subprocess.run(['pdftotext', '-layout', str(pdf), '-'], capture_output=True, text=True, check=True).stdout


def run(j):
    (j.settings / 'SPC_DATA.dat').write_bytes(old_spc_data())
    names = []
    for i, mass in enumerate(MASSES):
        name = 'LOT%d.SMP' % (i + 1)
        points, adsorption = sample_file.demo_points(8)
        sample_file.write_sample(str(j.data / name), points, adsorption, mass=mass, line1='Lot %d' % (i + 1))
        names.append(name)

    j.start()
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
    # The page header's first and last analysis: the samples' own time, which the tabular rows show too.
    first = re.search(r'First analysis: (\S+ \S+ [AP]M)', text)
    last = re.search(r'Last analysis: (\S+ \S+ [AP]M)', text)
    assert first and last and first.group(1).split()[0] in text.split('Analysis')[-1], text[:1500]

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
    # The regression file: the mass against itself, slope and r 1 over five pairs; the conversion is not
    # done again.
    j.menu('File', 'SPC Reports...')
    selector = j.wait_window(has='File name:')
    assert {path: path.stat().st_mtime_ns for path in (regress, control)} == converted, 'converted again'
    text = report_text(j, selector, regress, names, j.files / 'regression report.pdf')
    # pdftotext keeps the font's ligature of "ffi".
    for label, value in (('Slope', 1.0), ('Intercept', 0.0), (r'Correlation \S+ r', 1.0)):
        found = re.search(r'%s: ([-0-9.e+]+)' % label, text)
        assert found and abs(float(found.group(1)) - value) <= 1e-5, (label, found and found.group(1))
    assert re.search(r'\bn: 5\b', text), text[:3000]
    print('mean %g, s %g; %d red pieces, %d dashed' % (mean, s, len(red), len(dashed)))


journey.main(run)
