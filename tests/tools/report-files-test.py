#!/usr/bin/python3
"""report-files on samples of the measured isotherms (MCM-41, NaY, silica) with the BET report selected and
its fit range around pyGAPS's points (0-based adsorption points 5-16, 15-19, 3-14): the XML's data-set element
gives the area, C, Qm and r of an independent numpy fit of the same points with the report's constants
(1e-9); the XML parses (also where the description holds a control character), the PDF shows the BET page,
the text (UTF-16 with its mark) converts with iconv. Arguments: the source and build folders."""
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
from pathlib import Path

import numpy

SOURCE = Path(sys.argv[1])
BUILD = Path(sys.argv[2])
sys.path.insert(0, str(SOURCE / 'tests/journeys/lib'))
import sample_file  # noqa: E402
import sample_records  # noqa: E402

DATA = SOURCE / 'tests/data/isotherms'
CASES = [('mcm41-n2-77k.csv', 5, 16), ('nay-n2-77k.csv', 15, 19), ('silica-n2-77k.csv', 3, 14)]
PO_MMHG = 760.0
STP_CM3_PER_MMOL = 22.414
SIGMA_NM2 = 0.162


def adsorption_points(name):
    lines = (DATA / name).read_text().splitlines()[1:]
    rows = [line.split(',') for line in lines if line.endswith('adsorption')]
    return [(float(p), float(q) * STP_CM3_PER_MMOL) for p, q, _ in rows]


def bet_record(start, end):
    """Version 7: the plot flags, the parts, the corners, an empty pressure table, the pressure range 0 to
    1, the fit range, the measured points (no pressure table); then no point flags."""
    corner = lambda x, y: struct.pack('<Hdd', 2, x, y)  # noqa: E731
    nan = struct.pack('<d', float('nan'))
    point = b'\xe0' + nan + struct.pack('<H3dHHB3dH', 5, 0.0, 0.0, 0.0, 0, 0, 0, 0.0, 0.0, 0.0, 5)
    table = bytes([7]) + struct.pack('<HH', 0, 0) + point + struct.pack('<HH', 0, 0)
    return (bytes([7]) + struct.pack('<6H', 1, 1, 1, 1, 1, 0) + struct.pack('<4H', 1, 1, 0, 0) +
            corner(0, 0) + corner(1, 1000) + corner(0, 0) + corner(1, 1000) + table +
            bytes([2]) + struct.pack('<ddH', 0.0, 1.0, 1) + struct.pack('<ddH', start, end, 0) + struct.pack('<I', 0))


def cstr(text):
    data = text.encode('utf-16-le') + b'\0\0' if text else b''
    return b'\xe0' + struct.pack('<HI', 1, len(data)) + data


def hv_points(pairs):
    return struct.pack('<H', len(pairs)) + b''.join(struct.pack('<Hdd', 2, x, y) for x, y in pairs)


PLOT = struct.pack('<B5H', 1, 1, 1, 1, 1, 1) + struct.pack('<Hdd', 2, 0, 0) + struct.pack('<Hdd', 2, 1, 1000)
RELATIVE_0_1 = bytes([2]) + struct.pack('<ddH', 0.0, 1.0, 1)


def alphas_record(reference):
    """Version 5: the reference, the fit range 0.2 to 0.9, both parts, overlays plotted, no reference area."""
    return (bytes([5]) + hv_points(reference) + struct.pack('<2d', 0.2, 0.9) + RELATIVE_0_1 + struct.pack('<2H', 1, 1) +
            PLOT + cstr('Reference') + struct.pack('<d', 0.0) + struct.pack('<I', 0))


def fplot_record(reference, path):
    """Version 4: the reference isotherm and file, both parts, overlays plotted, the range 0 to 1."""
    return (bytes([4]) + hv_points(reference) + b'\xe0' + struct.pack('<H', 1) + cstr(path) + cstr('') +
            struct.pack('<2H', 1, 1) + PLOT + RELATIVE_0_1 + struct.pack('<I', 0))


def report_options(selected, overlays):
    """Version 4 with the overlay list's paths."""
    ids = list(selected) + [0] * (30 - len(selected))
    pairs = [(p, '') for p in overlays] + [('', '')] * (25 - len(overlays))
    overlay = bytes([5]) + b''.join(cstr(a) + cstr(b) for a, b in pairs)
    return (bytes([4]) + struct.pack('<HH', 4, len(selected)) + struct.pack('<30H', *ids) + cstr('Surface') +
            struct.pack('<HH', 0, 0) + overlay + struct.pack('<dH', 9.53, 0) + bytes([1]) + struct.pack('<I', 0))


def five_types(folder, failures):
    """The MCM-41 sample with the five types selected and two overlays, the silica sample and a sample of
    two points that fails: the PDF shows the types' pages in order and names the overlay files; the
    workbook opens in xlrd and in LibreOffice."""
    mcm = adsorption_points('mcm41-n2-77k.csv')
    silica = adsorption_points('silica-n2-77k.csv')
    paths = {name: Path(folder) / (name + '.SMP') for name in ('FIVE', 'SILICA', 'TWO')}
    reference = [(p, p / 0.4) for p, _ in mcm if p < 0.95]
    fplot_reference = [(p, q / 1.7) for p, q in mcm]

    def change(overlays):
        def apply(subsets):
            out = [(t, report_options((103, 104, 105, 116, 117), overlays) if t == 304 else p) for t, p in subsets]
            return out + [(326, alphas_record(reference)), (327, fplot_record(fplot_reference, str(paths['FIVE'])))]
        return apply
    paths['SILICA'].write_bytes(sample_file.sample_bytes([(p * PO_MMHG, q) for p, q in silica], line1='SILICA',
                                                         po=PO_MMHG, change=change([])))
    paths['TWO'].write_bytes(sample_file.sample_bytes([(0.5 * PO_MMHG, 10.0), (0.6 * PO_MMHG, 11.0)], line1='TWO',
                                                      po=PO_MMHG, change=change([])))
    paths['FIVE'].write_bytes(sample_file.sample_bytes(
        [(p * PO_MMHG, q) for p, q in mcm], line1='FIVE', po=PO_MMHG,
        change=change([str(paths['SILICA']), str(paths['TWO'])])))
    run = subprocess.run([str(BUILD / 'report-files'), str(SOURCE / 'resources'), str(paths['FIVE']), folder],
                         capture_output=True, text=True)
    if run.returncode != 0:
        failures.append('five types: report-files answered %d: %s' % (run.returncode, run.stderr))
        return
    pdf = subprocess.run(['pdftotext', '-layout', str(Path(folder) / 'FIVE.PDF'), '-'], capture_output=True,
                         text=True, check=True).stdout
    at = 0
    for title in ('BET Surface Area', 'Langmuir', 't-Plot', 'Alpha-S', 'f-Ratio'):
        found = pdf.find(title, at)
        if found < 0:
            failures.append('five types: %r not after position %d of the PDF' % (title, at))
            break
        at = found
    for name in ('SILICA.SMP', 'TWO.SMP'):
        if name not in pdf:
            failures.append('five types: the PDF does not name the overlay %s' % name)
    import xlrd
    book = xlrd.open_workbook(str(Path(folder) / 'FIVE.XLS'))
    if book.nsheets < 5:
        failures.append('five types: %d sheets in the workbook' % book.nsheets)
    converted = subprocess.run(['soffice', '--headless', '--convert-to', 'csv', '--outdir', folder,
                                str(Path(folder) / 'FIVE.XLS')], capture_output=True, text=True, timeout=120)
    if converted.returncode != 0 or not (Path(folder) / 'FIVE.csv').exists():
        failures.append('five types: LibreOffice did not read the workbook: %s' % converted.stderr)
    subprocess.run(['xmllint', '--noout', str(Path(folder) / 'FIVE.XML')], check=True)
    print('five types: %d PDF characters, %d sheets' % (len(pdf), book.nsheets))


def numpy_bet(points):
    x = numpy.array([p for p, _ in points])
    q = numpy.array([q for _, q in points])
    y = x / ((1 - x) * q)
    slope, intercept = numpy.polyfit(x, y, 1)
    qm = 1 / (slope + intercept)
    return {'area': SIGMA_NM2 * qm * 6.02214129e23 / 2.2414e22, 'c': (slope + intercept) / intercept, 'qm': qm,
            'r': numpy.corrcoef(x, y)[0, 1]}


def main():
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        for name, first, last in CASES:
            points = adsorption_points(name)
            start = (points[first - 1][0] + points[first][0]) / 2 if first > 0 else 0.0
            end = (points[last][0] + points[last + 1][0]) / 2
            select = lambda subsets: ([(t, sample_records.report_options_record(selected=(103,)) if t == 304 else p)  # noqa: E731
                                       for t, p in subsets] + [(311, bet_record(start, end))])
            stem = name.split('-')[0].upper()
            sample = Path(folder) / (stem + '.SMP')
            # A control character in the description, which XML cannot hold, stays out of the data set's title.
            line1 = stem + ('\x02' if stem == 'NAY' else '')
            sample.write_bytes(sample_file.sample_bytes([(p * PO_MMHG, q) for p, q in points], line1=line1,
                                                        po=PO_MMHG, change=select))
            run = subprocess.run([str(BUILD / 'report-files'), str(SOURCE / 'resources'), str(sample), folder],
                                 capture_output=True, text=True)
            if run.returncode != 0:
                failures.append('%s: report-files answered %d: %s' % (name, run.returncode, run.stderr))
                continue
            xml = Path(folder) / (stem + '.XML')
            subprocess.run(['xmllint', '--noout', str(xml)], check=True)
            dataset = ElementTree.parse(xml).getroot().find('dataset')
            if dataset.get('title') != '%s: %s' % (stem, stem):
                failures.append('%s: the data set is titled %r' % (name, dataset.get('title')))
            bet = dataset.find('bet')
            expected = numpy_bet(points[first:last + 1])
            for key, value in expected.items():
                got = float(bet.get(key))
                if abs(got - value) > 1e-9 * abs(value):
                    failures.append('%s: %s %.12g, numpy %.12g' % (name, key, got, value))
            print('%s: area %.4f m2/g, C %.2f, r %.7f' % (name, float(bet.get('area')), float(bet.get('c')),
                                                        float(bet.get('r'))))
            pdf = subprocess.run(['pdftotext', '-layout', str(Path(folder) / (stem + '.PDF')), '-'],
                                 capture_output=True, text=True, check=True).stdout
            if 'BET Surface Area' not in pdf or ('%.4f' % expected['area']) not in pdf:
                failures.append('%s: the PDF does not show the BET area %.4f' % (name, expected['area']))
            subprocess.run(['iconv', '-f', 'UTF-16', '-t', 'UTF-8', str(Path(folder) / (stem + '.TXT'))],
                           check=True, capture_output=True)
        five_types(folder, failures)
    for failure in failures:
        print('FAIL ' + failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
