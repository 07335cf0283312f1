#!/usr/bin/python3
"""Writes silica-n2-77k.ALS, the alpha-s reference the tests read, from the measured silica-gel isotherm of
../isotherms (adsorption branch): each point's relative pressure and its quantity divided by the quantity at
p/Po 0.4 (linear interpolation between the points around it). The area line holds numpy's BET area of the
same points over p/Po 0.05 to 0.30 (N2 cross-section 0.162 nm2)."""
import csv
from pathlib import Path

import numpy

HERE = Path(__file__).resolve().parent
SOURCE = HERE.parent / 'isotherms' / 'silica-n2-77k.csv'
STP_CM3_PER_MMOL = 22.414
N2_AREA_PER_CM3 = 0.162e-18 * 6.02214076e23 / 22414.0


def main():
    with open(SOURCE) as f:
        rows = [r for r in csv.DictReader(f) if r['branch'] == 'adsorption']
    p = numpy.array([float(r['relative_pressure']) for r in rows])
    q = numpy.array([float(r['quantity_mmol_per_g']) * STP_CM3_PER_MMOL for r in rows])
    at04 = numpy.interp(0.4, p, q)
    keep = (p >= 0.05) & (p <= 0.30)
    slope, intercept = numpy.polyfit(p[keep], p[keep] / (q[keep] * (1 - p[keep])), 1)
    area = N2_AREA_PER_CM3 / (slope + intercept)
    lines = ['Area=%.4f' % area] + ['%.9g\t%.4g' % (x, y / at04) for x, y in zip(p, q) if 0 < x < 1]
    (HERE / 'silica-n2-77k.ALS').write_bytes(('\r\n'.join(lines) + '\r\n').encode('ascii'))


if __name__ == '__main__':
    main()
