#!/usr/bin/python3
"""A heat-of-adsorption notebook from three sample files at 77, 87 and 97 K whose Langmuir isotherms have an
isosteric heat of 10 kJ/mol: File > Heat of Adsorption creates the notebook, Add... takes the samples, the
report's PDF shows the heat of every isostere as numpy computes it over the same isotherms; the saved notebook
holds the notebook and report records, and, named on the command line after its sample files are gone, it
opens with its own copies of the isotherms and reports the same heats; a new notebook named on the command line
asks for the kind of its report."""
import math
import re
import subprocess
import sys

import numpy

import journey
from sample_file import write_sample
from subset_file import FormatError, Reader, read_container

R = 0.00831441  # kJ/(mol K), the constant of the program's heat
HEAT = 10.0  # kJ/mol
NM = 0.002  # monolayer quantity, cm3 STP/g
K0 = 1.24e-7  # 1/mmHg
TEMPERATURES = (77.0, 87.0, 97.0)
# The points of every isotherm lie at the same quantities; the notebook's default isosteres (0.0001 to 0.001
# cm3/g, ten of them) fall on points.
QUANTITIES = [0.00005 * i for i in range(1, 31)]
NOTEBOOK_TYPE, REPORT_TYPE = 252, 342


def langmuir(temperature):
    """(absolute pressure mmHg, quantity cm3/g) of n = NM K p / (1 + K p), K = K0 exp(HEAT / (R T))."""
    k = K0 * math.exp(HEAT / (R * temperature))
    return [(n / ((NM - n) * k), n) for n in QUANTITIES]


def expected_heats(isotherms, targets):
    """Clausius-Clapeyron over the isosteres: ln p at each quantity (straight-line interpolation of the points)
    against 1/T, fitted by least squares; the heat is -slope R."""
    heats = []
    for target in targets:
        inverse_t, log_p = [], []
        for temperature, points in isotherms.items():
            p, n = numpy.array(points).T
            inverse_t.append(1.0 / temperature)
            log_p.append(math.log(numpy.interp(target, n, p)))
        slope = numpy.polyfit(inverse_t, log_p, 1)[0]
        heats.append(-slope * R)
    return heats


def fill_checked(j, window, text, id, initial):
    """Types into an edit once the dialog has put its initial text there (fill waits until the edit shows it)."""
    j.wait_for(lambda: j.refresh(window).control(id=id)['text'] == initial, 'the initial text %r' % initial)
    j.fill(window, text, id=id)


def report_heats(j, notebook, pdf):
    """The notebook's Report, exported as a PDF: the rows (slope, heat) of its results table."""
    j.click(notebook, 'Report')
    report = j.wait_window(has='PDF')  # the report's frame inside the main frame
    j.shot('report')
    j.click(report, 'PDF')
    dialog = j.wait_window(has='File name:')
    fill_checked(j, dialog, pdf.name, 1152, initial='heat.PDF')
    j.click(dialog, 'Save')
    j.wait_file(pdf)
    text = subprocess.run(['pdftotext', '-layout', str(pdf), '-'], capture_output=True, text=True, check=True).stdout
    rows = []
    for line in text.splitlines():
        numbers = [float(x) for x in re.findall(r'-?\d+\.\d+', line)]
        if len(numbers) == 5 and numbers[1] < 0:  # quantity, slope, intercept, heat, error
            rows.append((numbers[1], numbers[3]))
    j.menu('File', 'Close All Report Windows')
    j.wait_for(lambda: j.find_window(has='PDF') is None, 'the report window to close')
    return rows, text


def check_heats(rows, text, expected):
    assert len(rows) == len(expected), 'table rows %r\n%s' % (rows, text)
    for (slope, heat), want in zip(rows, expected):
        assert abs(heat - want) < 0.0015 and abs(heat - HEAT) < 0.0015, (heat, want, text)
        assert abs(slope + want / R) < 0.06, (slope, want)


def decode_notebook(path):
    """The notebook record (252) and the heat-of-adsorption record (342) of a saved notebook file."""
    container = read_container(path.read_bytes())
    payloads = container['payloads']
    r = Reader(payloads[NOTEBOOK_TYPE], 'notebook')
    notebook = {'version': r.u8(), 'report_type': r.u16()}
    r.end()
    r = Reader(payloads[REPORT_TYPE], 'report')
    report = {'version': r.u8(), 'flags': (r.u16(), r.u16(), r.u16())}
    assert r.u8() == 1, 'isotherm set version'
    isotherms = []
    for _ in range(r.u16()):
        iso = {'version': r.u8()}
        marker, version = r.unpack('BH')
        assert (marker, version) == (0xE0, 1), 'file spec form'
        iso['path'] = r.cstr()
        iso['name'] = r.cstr()
        r.take(16)
        iso['temperature'] = r.f64()
        iso['pressures'] = r.f64s(r.u32())
        iso['quantities'] = r.f64s(r.u32())
        iso['kept'] = r.u16()
        iso['range'] = (r.f64(), r.f64())
        isotherms.append(iso)
    report['isotherms'] = isotherms
    quantities = []
    for _ in range(r.u16()):
        assert r.u8() == 1, 'configuration version'
        quantities.append(r.f64())
        r.take(16 * r.u16())
    report['quantities'] = quantities
    r.end()
    return notebook, report, dict(container['attributes'])


def try_decode(path):
    """The decoded notebook once the file holds both records whole; None before."""
    try:
        return decode_notebook(path)
    except (OSError, KeyError, FormatError):
        return None


def run(j):
    isotherms = {t: langmuir(t) for t in TEMPERATURES}
    samples = []
    for t in TEMPERATURES:
        samples.append(j.data / ('s%d.SMP' % t))
        write_sample(samples[-1], isotherms[t], bath_temperature=t, line1='Langmuir %d K' % t)
    targets = [0.0001 + i * (0.001 - 0.0001) / 9 for i in range(10)]
    expected = expected_heats(isotherms, targets)

    j.start()
    j.menu('File', 'Heat of Adsorption...')
    told = j.wait_window(has='No heat of adsorption notebook was found.')
    j.click(told, 'OK')
    chooser = j.wait_window('Notebook Report Files (*.NBK)', has='File name:')
    fill_checked(j, chooser, 'heat.NBK', 1152, initial='*.NBK')
    j.click(chooser, 'Open')
    create = j.wait_window(has=re.compile('heat.NBK does not exist'))
    j.click(create, 'OK')
    notebook = j.wait_window(has='Add...')  # the notebook's frame inside the main frame
    j.shot('new-notebook')
    # Its default size is wider than the main frame of this display: it opens fitted into it, side panel shown.
    frame = next(w for w in j.windows() if w.menu).rect
    for r in (notebook.rect, notebook.control('Number of quantities:')['rect']):
        assert frame[0] <= r[0] and frame[1] <= r[1] and r[2] <= frame[2] and r[3] <= frame[3], (frame, r)

    j.click(notebook, 'Add...')
    select = j.wait_window('Select Sample Files', has='Add >>')
    rows = select.control(id=1435)
    header = next(c for c in select.controls if c['class'] == 'SysHeader32')
    for _ in TEMPERATURES:  # each added row leaves the folder's list: the first row is the next sample
        j.click_at(rows['rect'][0] + 40, header['rect'][3] + 8)
        j.click(select, 'Add >>')
    j.shot('samples-chosen')
    j.click(select, 'OK')
    j.wait_gone(select)
    j.shot('notebook-with-isotherms')

    heats, text = report_heats(j, notebook, j.data / 'notebooks' / 'heat.PDF')
    check_heats(heats, text, expected)

    path = j.data / 'notebooks' / 'heat.NBK'
    assert not path.exists(), 'the notebook is written before it is saved'
    j.menu('File', 'Save')
    record, report, attributes = j.wait_for(lambda: try_decode(path), 'the saved notebook %s' % path)
    assert record == {'version': 1, 'report_type': 115}, record
    assert attributes.get(2) == 'NBOpts', attributes
    assert [iso['path'] for iso in report['isotherms']] == [str(s) for s in samples] or \
        sorted(iso['path'] for iso in report['isotherms']) == sorted(str(s) for s in samples), report['isotherms']
    for iso in report['isotherms']:
        t = iso['temperature']
        assert t in TEMPERATURES, t
        numpy.testing.assert_allclose(iso['pressures'], [p for p, _ in isotherms[t]], rtol=1e-9)
        numpy.testing.assert_allclose(iso['quantities'], QUANTITIES, rtol=1e-9)
    numpy.testing.assert_allclose(report['quantities'], targets, rtol=1e-9)

    # Closed, its samples gone, and named on the command line: the notebook works from its own copies.
    j.menu('File', 'Exit')
    assert j.wait_exit() == 0
    ini = (j.settings / 'aldrane.ini').read_text()
    assert 'HOAReportSize' not in ini, 'the fitted size is remembered as if the user had chosen it'
    for sample in samples:
        sample.unlink()
    j.start(path)
    notebook = j.wait_window(has='Add...')  # the notebook's frame inside the main frame
    j.shot('reopened')
    heats, text = report_heats(j, notebook, j.data / 'notebooks' / 'reopened.PDF')
    check_heats(heats, text, expected)

    # Saved under another name, the copy holds the same isotherms.
    copy = j.data / 'notebooks' / 'copy.NBK'
    j.menu('File', 'Save As...')
    dialog = j.wait_window(has='File name:')
    j.shot('save-as')
    fill_checked(j, dialog, copy.name, 1152, initial='heat.NBK')
    j.click(dialog, 'Save')
    copied = j.wait_for(lambda: try_decode(copy), 'the notebook saved as %s' % copy)
    assert copied == (record, report, attributes), copied

    # A notebook file that does not exist yet, named on the command line, asks for the kind of its report.
    j.menu('File', 'Exit')
    assert j.wait_exit() == 0
    j.start(j.data / 'notebooks' / 'fresh.NBK')
    choice = j.wait_window('Choose the Kind of Notebook Report', has='Heat of Adsorption')
    j.shot('kind-choice')
    j.click(choice, 'Heat of Adsorption')
    j.wait_window(has='Add...')
    j.shot('fresh-notebook')


journey.main(run)
