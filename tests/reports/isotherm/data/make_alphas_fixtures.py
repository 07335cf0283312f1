#!/usr/bin/python3
"""Writes the alpha-s report-type records (subset 326) from their specified layouts."""
import struct
from pathlib import Path

from make_bet_fixtures import corner, legacy_header, pressure_range
from make_tplot_fixtures import cstr, plot

HERE = Path(__file__).parent


def points(pairs):
    return struct.pack('<H', len(pairs)) + b''.join(corner(x, y) for x, y in pairs)


REFERENCE = points([(0.05, 0.3), (0.4, 1.0), (0.9, 2.5)])
PLOT = plot((1, 1, 0, 1, 1), 3.0, 0.0, 0.5, 400.0)

v5 = (bytes([5]) + REFERENCE + struct.pack('<2d', 0.5, 1.5) + pressure_range(0.01, 0.95) + struct.pack('<2H', 0, 1) +
      PLOT + cstr('Silica.ALS') + struct.pack('<d', 210.5))
(HERE / 'alphas_v5.bin').write_bytes(v5)

# Version 3: behind the legacy header; the placeholder range 0 to 1000 without a reference.
v3 = (bytes([3]) + legacy_header() + points([]) + struct.pack('<2d', 0.0, 1000.0) + pressure_range(0.0, 1.0) +
      struct.pack('<2H', 1, 1) + plot() + cstr('') + struct.pack('<d', 0.0))
(HERE / 'alphas_v3.bin').write_bytes(v3)

# Version 4: the same range is kept.
v4 = (bytes([4]) + legacy_header() + points([]) + struct.pack('<2d', 0.0, 1000.0) + pressure_range(0.0, 1.0) +
      struct.pack('<2H', 1, 1) + plot() + cstr('') + struct.pack('<d', 0.0))
(HERE / 'alphas_v4.bin').write_bytes(v4)

# Version 1: the range as two doubles, no reference surface area.
v1 = (bytes([1]) + legacy_header() + REFERENCE + struct.pack('<2d', 0.3, 0.6) + struct.pack('<2d', 0.1, 0.8) +
      struct.pack('<2H', 1, 0) + plot() + cstr('Old.ALS'))
(HERE / 'alphas_v1.bin').write_bytes(v1)
