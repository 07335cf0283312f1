#!/usr/bin/python3
"""Writes the f-plot report-type records (subset 327) from their specified layouts."""
import struct
from pathlib import Path

from make_alphas_fixtures import points
from make_bet_fixtures import legacy_header, pressure_range
from make_tplot_fixtures import cstr, plot

HERE = Path(__file__).parent


def file_spec(path):
    # The wide marker, version 1, then the full path as a text.
    return b'\xe0' + struct.pack('<H', 1) + cstr(path)


REFERENCE = points([(0.05, 20.0), (0.3, 40.0), (0.8, 90.0)])
PLOT = plot((1, 1, 1, 0, 1), 0.0, 0.5, 1.0, 3.0)
FILE = file_spec('SILICA.SMP')

v4 = bytes([4]) + REFERENCE + FILE + cstr('kept') + struct.pack('<2H', 1, 0) + PLOT + pressure_range(0.02, 0.9)
(HERE / 'fplot_v4.bin').write_bytes(v4)

v3 = (bytes([3]) + legacy_header() + REFERENCE + FILE + cstr('kept') + struct.pack('<2H', 1, 1) + PLOT +
      pressure_range(0.02, 0.9))
(HERE / 'fplot_v3.bin').write_bytes(v3)

v2 = (bytes([2]) + legacy_header() + REFERENCE + FILE + cstr('kept') + struct.pack('<2H', 1, 1) + PLOT +
      struct.pack('<2d', 0.1, 0.7))
(HERE / 'fplot_v2.bin').write_bytes(v2)

# Version 1: no reference text; it becomes the file's full path.
v1 = bytes([1]) + legacy_header() + REFERENCE + FILE + struct.pack('<2H', 0, 1) + PLOT + struct.pack('<2d', 0.1, 0.7)
(HERE / 'fplot_v1.bin').write_bytes(v1)
