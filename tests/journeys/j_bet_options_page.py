#!/usr/bin/python3
"""File > Reports from Sample Files with one sample: in its report options the BET type is ticked and its
options page opened with the type's edit button; the fit range typed there (0.05 to 0.25) is the range the
BET report of the written workbook uses: its surface area is numpy's BET fit of the points in that range."""
import numpy

import journey
import sample_file
from report_choice import open_bet_page, report_options, type_fit_range
from window_fit import check_whole

PO_MMHG = 760.0
C_BET = 100.0
QM = 50.0  # cm3/g STP
N2_AREA_PER_QM = 0.162e-18 * 6.02214076e23 / 22414.0  # m2 per cm3 STP of a monolayer of N2


def points():
    """A BET isotherm (C 100, Qm 50) bent a little above p/Po 0.12, so that the area depends on the range."""
    out = []
    for i in range(30):
        x = 0.02 + 0.03 * i
        q = QM * C_BET * x / ((1 - x) * (1 + (C_BET - 1) * x))
        out.append((PO_MMHG * x, q * (1 + 0.5 * max(0.0, x - 0.12))))
    return out


def numpy_area(low, high):
    x = numpy.array([p / PO_MMHG for p, _ in points()])
    q = numpy.array([q for _, q in points()])
    keep = (x >= low) & (x <= high)
    y = x[keep] / (q[keep] * (1 - x[keep]))
    slope, intercept = numpy.polyfit(x[keep], y, 1)
    return N2_AREA_PER_QM / (slope + intercept)


def bet_area(path):
    import xlrd
    book = xlrd.open_workbook(str(path))
    for sheet in book.sheets():
        if 'BET' not in sheet.name:
            continue
        for r in range(sheet.nrows):
            row = [sheet.cell_value(r, c) for c in range(sheet.ncols)]
            if str(row[0]).startswith('BET Surface Area'):
                return float(str(row[1]).split()[0])
    raise journey.JourneyError('no BET surface area in %s: %s' % (path, [s.name for s in book.sheets()]))


def run(j):
    sample_file.write_sample(j.files / 'S1.SMP', points(), line1='BET page sample', po=PO_MMHG)
    j.start()
    options = report_options(j, ['S1.SMP'], 'Excel')
    open_bet_page(j, options)
    j.wait_idle()
    j.shot('bet-page')
    # The page stands beside the report list, which stays in reach, every text of both whole.
    check_whole(j, options, 5112)
    check_whole(j, options, 5110)
    assert j.refresh(options).control(id=1221), 'the report list beside the page'
    type_fit_range(j, options, '0.05', '0.25')
    j.shot('range-typed')
    j.click(options, 'OK')
    j.wait_gone(options)
    book = j.wait_for(lambda: next(iter(sorted(j.files.glob('S1*.XLS'))), None), 'the workbook')
    j.wait_file(book)
    area = bet_area(book)
    expected = numpy_area(0.05, 0.25)
    assert abs(area - expected) <= 1e-3 * expected, 'BET area %r, numpy %r over 0.05-0.25' % (area, expected)
    # Another range would have given another area.
    assert abs(numpy_area(0.05, 0.30) - expected) > 1e-2 * expected


journey.main(run)
