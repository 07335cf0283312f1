#!/usr/bin/python3
"""File > Reports from Sample Files with one sample: in its report options the BET page's Report Pressures
button opens the report pressures dialog over the sample's points; Exclude All, then the checks of four
points cleared again, leaves those four in the BET fit: the surface area of the written workbook is numpy's
BET fit of exactly those points."""
import re

import numpy

import journey
import sample_file
from report_choice import report_options

PO_MMHG = 760.0
C_BET = 100.0
QM = 50.0  # cm3/g STP
N2_AREA_PER_QM = 0.162e-18 * 6.02214076e23 / 22414.0  # m2 per cm3 STP of a monolayer of N2
KEPT_ROWS = [2, 3, 4, 5]  # p/Po 0.08, 0.11, 0.14, 0.17


def points():
    """A BET isotherm (C 100, Qm 50) bent a little above p/Po 0.12, so that the area depends on the points."""
    out = []
    for i in range(30):
        x = 0.02 + 0.03 * i
        q = QM * C_BET * x / ((1 - x) * (1 + (C_BET - 1) * x))
        out.append((PO_MMHG * x, q * (1 + 0.5 * max(0.0, x - 0.12))))
    return out


def numpy_area(rows):
    x = numpy.array([points()[r][0] / PO_MMHG for r in rows])
    q = numpy.array([points()[r][1] for r in rows])
    y = x / (q * (1 - x))
    slope, intercept = numpy.polyfit(x, y, 1)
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


def check_box(cell):
    """The screen point inside the check box of a grid cell: at its left, halfway down."""
    left, top, _, bottom = cell
    return left + 7, (top + bottom) // 2


def run(j):
    sample_file.write_sample(j.files / 'S1.SMP', points(), line1='Report pressures sample', po=PO_MMHG)
    j.start()
    options = report_options(j, ['S1.SMP'], 'Excel')
    items = j.refresh(options).control(id=1221)['items']
    bet = next((item for item in items if item['text'].startswith('BET')), None)
    assert bet, 'no BET row among %r' % [item['text'] for item in items]
    left, top, _, bottom = bet['rect']
    j.click_at(left + 6, (top + bottom) // 2)
    j.click_at(left + 60, (top + bottom) // 2)
    j.click(options, id=1220)
    j.wait_for(lambda: j.refresh(options).control(id=11017), 'the BET options page')
    j.click(options, id=11017)
    pressures = j.wait_window(re.compile(r'^Report Pressures: BET'))
    grid = j.refresh(pressures).control(id=12920)
    assert grid['cells'], 'no rows in the points grid'
    j.shot('report-pressures')
    j.click(pressures, id=11433)  # Exclude All

    def bet_cell(row):
        cells = j.refresh(pressures).control(id=12920)['cells'][row + 1]  # the headings' row first
        shown = [c for c in cells[4:] if c[2] - c[0] > 0]  # the report columns, only BET's has a width
        assert len(shown) == 1, 'report columns shown: %r' % (cells,)
        return shown[0]

    for row in KEPT_ROWS:
        j.click_at(*check_box(bet_cell(row)))
    j.shot('four-points-kept')
    j.click(pressures, 'OK')
    j.wait_gone(pressures)
    j.click(options, 'OK')
    j.wait_gone(options)
    book = j.wait_for(lambda: next(iter(sorted(j.files.glob('S1*.XLS'))), None), 'the workbook')
    j.wait_file(book)
    area = bet_area(book)
    expected = numpy_area(KEPT_ROWS)
    assert abs(area - expected) <= 1e-3 * expected, 'BET area %r, numpy %r over rows %r' % (area, expected, KEPT_ROWS)
    # All the points of the default range would have given another area.
    assert abs(numpy_area(list(range(1, 10))) - expected) > 1e-2 * expected


journey.main(run)
