#!/usr/bin/python3
"""Writes the t-plot report-type records (subset 314) from their specified layouts."""
import struct
from pathlib import Path

from make_bet_fixtures import corner, legacy_header, pressure_range

HERE = Path(__file__).parent


def cstr(text):
    # 0xE0, version 1, byte count (0 when empty), UTF-16LE with its terminator.
    if not text:
        return b'\xe0' + struct.pack('<HI', 1, 0)
    data = text.encode('utf-16-le') + b'\0\0'
    return b'\xe0' + struct.pack('<HI', 1, len(data)) + data


def equation(a, b, c, kind, name):
    return bytes([4]) + struct.pack('<3dH', a, b, c, kind) + cstr(name)


def user_curve(points, name):
    return bytes([4]) + struct.pack('<H', len(points)) + b''.join(corner(p, t) for p, t in points) + cstr(name)


def plot(flags=(1, 1, 1, 1, 0), xmin=0.0, ymin=0.0, xmax=1.0, ymax=1000.0):
    return struct.pack('<B5H', 1, *flags) + corner(xmin, ymin) + corner(xmax, ymax)


HALSEY = equation(-4.0, 3.0, 0.3, 0, 'H')
HARKINS = equation(13.0, 0.03, 0.5, 1, 'HJ')
PLOT = plot((1, 1, 0, 1, 1), 5.0, 0.0, 1.0, 200.0)
BLOCK = struct.pack('<3d', 3.2, 6.5, 1.25)
CARBON = equation(0.9, 6.0, 3.0, 2, 'CB')
BDB = equation(1.0, 2.0, 3.0, 3, 'BdB')
USER = user_curve([(0.1, 3.0), (0.5, 6.0)], 'Mine')
KJS = equation(60.0, 0.03, 0.4, 5, 'KJS')
v5 = (bytes([5]) + struct.pack('<H', 4) + HALSEY + HARKINS + PLOT + BLOCK + struct.pack('<2H', 0, 1) + CARBON +
      pressure_range(0.1, 0.8) + BDB + USER + KJS + struct.pack('<hd', 2, 321.5))
(HERE / 'tplot_v5.bin').write_bytes(v5)

# Version 3: behind the legacy header, without the Kruk-Jaroniec-Sayari record.
v3 = (bytes([3]) + legacy_header() + struct.pack('<H', 0) + HALSEY + HARKINS + PLOT + BLOCK + struct.pack('<2H', 1, 0) +
      CARBON + pressure_range(0.1, 0.8) + BDB + USER + struct.pack('<hd', 1, 50.0))
(HERE / 'tplot_v3.bin').write_bytes(v3)

# Version 2: the five-word block (word 3 the summary flag), the carbon-black record and the range.
v2 = (bytes([2]) + legacy_header() + struct.pack('<H', 7) + HALSEY + HARKINS + PLOT + BLOCK +
      struct.pack('<5H', 0, 1, 9, 1, 9) + CARBON + pressure_range(0.2, 0.6))
(HERE / 'tplot_v2.bin').write_bytes(v2)

# Version 1: no carbon-black record, no range.
v1 = (bytes([1]) + legacy_header() + struct.pack('<H', 1) + HALSEY + HARKINS + PLOT + BLOCK +
      struct.pack('<5H', 1, 1, 0, 0, 0))
(HERE / 'tplot_v1.bin').write_bytes(v1)
