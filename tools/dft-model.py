#!/usr/bin/python3
"""Makes the shipped DFT model file from the published N2 77 K carbon-slit kernel (resources/kernels).

The kernel's table gives, per relative pressure and pore width (nm), the quantity adsorbed per volume of pore
(mmol/cm3). The model file holds, per pressure and width (A), the quantity adsorbed per area of pore wall
(cm3 STP/m2), from which the fit finds the area of each width: a slit of width w and wall area A holds the
volume A w / 2, so q [cm3 STP/m2] = n [mmol/cm3] * 22.414 [cm3 STP/mmol] * w [A] * 1e-4 / 2.

Usage: dft-model.py <kernel folder> <models folder>; writes N2-77K-carbon-slit.DF3 and the kernel's licence
into the models folder."""
import csv
import shutil
import struct
import sys
from pathlib import Path

KERNEL = 'DFT-N2-77K-carbon-slit.csv'
LICENCE = 'LICENSE-pyGAPS'
MODEL = 'N2-77K-carbon-slit.DF3'
VERSION = 2
KIND_PORE_SIZE = 0
TYPE_STANDARD = 0
GEOMETRY_SLIT = 0
BATH_TEMPERATURE = 77.35
STP_CM3_PER_MMOL = 22.414
# A width counts as filled once its mean density reaches this (mol/cm3, about 70 % of the liquid's).
RHO_MIN = 0.02
GAS = 'N2'
NAME = 'N2 77 K Carbon Slit (pyGAPS kernel)'
DESCRIPTION = ('Nitrogen at 77 K in slit-shaped carbon pores of 4 to 92 A: the published DFT kernel of the '
               'open-source adsorption library pyGAPS (file DFT-N2-77K-carbon-slit.csv, MIT licence, '
               'LICENSE-pyGAPS beside this model), converted from mmol/cm3 of pore to cm3 STP/m2 of pore wall.')
SOURCE = 'pyGAPS DFT-N2-77K-carbon-slit kernel, MIT licence'


def text(value):
    """A text in its binary form: marker 0xE0, form 1, byte count, UTF-16LE with its terminator."""
    if not value:
        return struct.pack('<BHI', 0xE0, 1, 0)
    data = (value + '\0').encode('utf-16-le')
    return struct.pack('<BHI', 0xE0, 1, len(data)) + data


def doubles(values):
    return struct.pack('<I', len(values)) + struct.pack('<%dd' % len(values), *values)


def read_kernel(path):
    with open(path, newline='', encoding='utf-8') as f:
        rows = list(csv.reader(f))
    widths_nm = [float(v) for v in rows[0][1:]]
    pressures, densities = [], []
    for row in rows[1:]:
        if not row:
            continue
        values = [float(v) for v in row]
        if len(values) != len(widths_nm) + 1:
            raise SystemExit(f'{path}: a row of {len(values)} values for {len(widths_nm)} widths')
        pressures.append(values[0])
        densities.append(values[1:])
    if any(b <= a for a, b in zip(pressures, pressures[1:])) or any(b <= a for a, b in zip(widths_nm, widths_nm[1:])):
        raise SystemExit(f'{path}: pressures and widths must rise')
    return pressures, widths_nm, densities


def model_bytes(pressures, widths_nm, densities):
    widths = [10 * w for w in widths_nm]
    kernel = [[n * STP_CM3_PER_MMOL * w * 1e-4 / 2 for n, w in zip(row, widths)] for row in densities]
    out = struct.pack('<B3Hd', VERSION, KIND_PORE_SIZE, TYPE_STANDARD, GEOMETRY_SLIT, BATH_TEMPERATURE)
    out += text(GAS) + text(NAME) + text(DESCRIPTION) + text(SOURCE)
    out += struct.pack('<d', RHO_MIN) + doubles(pressures) + doubles(widths)
    out += struct.pack('<II', len(kernel), len(widths))
    for row in kernel:
        out += struct.pack('<%dd' % len(row), *row)
    return out


def main():
    source, target = Path(sys.argv[1]), Path(sys.argv[2])
    target.mkdir(parents=True, exist_ok=True)
    data = model_bytes(*read_kernel(source / KERNEL))
    partial = target / (MODEL + '.part')
    partial.write_bytes(data)
    partial.replace(target / MODEL)
    shutil.copyfile(source / LICENCE, target / LICENCE)


if __name__ == '__main__':
    main()
