#!/usr/bin/python3
"""The DFT fit as the method describes it, solved by scipy.optimize.nnls: the kernel rows of the model's
pressures over its widths against the isotherm, then, for a smoothing value lam > 0 and three or more widths,
the penalty rows of the second differences (log-spaced when asked), and a zero right-hand side for them.

Usage: dft_nnls.py problem.txt  (lines: "p m lam log", pressures, widths, p kernel rows, quantities)
Prints the areas, one per width, in the model's width order.
"""
import sys

import numpy
from scipy.optimize import nnls


def log_of(r):
    return numpy.log10(r) if r > 0 else 1e-9


def solve(p, m, lam, log, k, w, y):
    rows = [k]
    rhs = [y]
    if lam != 0 and m >= 3:
        s = lam * numpy.sqrt((k ** 2).sum() / ((m - 2) * 6.0))
        penalty = numpy.zeros((m - 2, m))
        f = log_of(w[m - 2] / w[0]) / (m - 2)

        def bin_width(i):
            if i == 0:
                return log_of(w[1] / w[0])
            if i == m - 1:
                return log_of(w[i] / w[i - 1])
            r = w[i + 1] / w[i - 1]
            return 0.5 * numpy.log10(r) if r > 0 else 5e-10

        for j in range(1, m - 1):
            if log:
                e, d = log_of(w[j] / w[j - 1]) / f, log_of(w[j + 1] / w[j]) / f
                mu = (d + e) / 2
                c = [s / (bin_width(j - 1) / f * mu * e), -2 * s / (bin_width(j) / f * d * e),
                     s / (bin_width(j + 1) / f * mu * d)]
            else:
                c = [s, -2 * s, s]
            penalty[j - 1, j - 1:j + 2] = c
        rows.append(penalty)
        rhs.append(numpy.zeros(m - 2))
    return nnls(numpy.vstack(rows), numpy.concatenate(rhs), maxiter=50 * m)[0]


def main():
    with open(sys.argv[1]) as f:
        lines = [line.split() for line in f if line.strip()]
    p, m = int(lines[0][0]), int(lines[0][1])
    lam, log = float(lines[0][2]), int(lines[0][3])
    w = numpy.array([float(v) for v in lines[2]])
    k = numpy.array([[float(v) for v in line] for line in lines[3:3 + p]])
    y = numpy.array([float(v) for v in lines[3 + p]])
    print(*[repr(float(v)) for v in solve(p, m, lam, log, k, w, y)])


if __name__ == '__main__':
    main()
