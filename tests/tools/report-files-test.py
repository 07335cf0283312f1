#!/usr/bin/python3
"""report-files on samples of the measured isotherms (MCM-41, NaY, silica) with the BET report selected and
its fit range around pyGAPS's points (0-based adsorption points 5-16, 15-19, 3-14): the XML's data-set element
gives the area, C, Qm and r of an independent numpy fit of the same points with the report's constants
(1e-9); the XML parses, the PDF shows the BET page, the text (UTF-16 with its mark) converts with iconv. Arguments: the source and build
folders."""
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

DATA = Path('/work/shared/data/isotherms')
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
            sample.write_bytes(sample_file.sample_bytes([(p * PO_MMHG, q) for p, q in points], line1=stem,
                                                        po=PO_MMHG, change=select))
            run = subprocess.run([str(BUILD / 'report-files'), str(SOURCE / 'resources'), str(sample), folder],
                                 capture_output=True, text=True)
            if run.returncode != 0:
                failures.append('%s: report-files answered %d: %s' % (name, run.returncode, run.stderr))
                continue
            xml = Path(folder) / (stem + '.XML')
            subprocess.run(['xmllint', '--noout', str(xml)], check=True)
            bet = ElementTree.parse(xml).getroot().find('dataset/bet')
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
    for failure in failures:
        print('FAIL ' + failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
