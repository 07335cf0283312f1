"""The independent DFT reference of the shipped model: scipy's nnls of the published kernel's table (mmol/cm3 of
pore per width) against a measured adsorption branch (mmol/g), Akima-interpolated onto the kernel's pressures
inside the measured range, as the fit does; the sum is the pore volume in cm3 per gram."""
import csv

import numpy
from scipy.interpolate import Akima1DInterpolator
from scipy.optimize import nnls


def widths(kernel_path):
    """The kernel's pore widths in Å (its first row holds them in nm)."""
    with open(kernel_path, newline='') as f:
        return [10 * float(w) for w in next(csv.reader(f))[1:]]


def pore_volumes(kernel_path, isotherm_path):
    """The fit's pore volume of each width of the kernel, cm3 per gram."""
    with open(kernel_path, newline='') as f:
        table = numpy.array(list(csv.reader(f))[1:], float)
    pressures, kernel = table[:, 0], table[:, 1:]
    with open(isotherm_path, newline='') as f:
        rows = [r for r in csv.DictReader(f) if r['branch'] == 'adsorption']
    p = numpy.array([float(r['relative_pressure']) for r in rows])
    q = numpy.array([float(r['quantity_mmol_per_g']) for r in rows])
    used = (pressures >= p[0]) & (pressures <= p[-1])
    return [float(v) for v in nnls(kernel[used], Akima1DInterpolator(p, q)(pressures[used]))[0]]


def pore_volume(kernel_path, isotherm_path):
    return sum(pore_volumes(kernel_path, isotherm_path))
