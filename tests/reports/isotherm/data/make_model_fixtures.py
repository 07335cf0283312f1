#!/usr/bin/python3
"""Writes the Freundlich (subset 324) and Temkin (subset 325) report-type records from their specified layouts."""
import struct
from pathlib import Path

HERE = Path(__file__).parent


def plot(flags=(1, 1, 1, 1, 0), xmin=0.0, ymin=0.0, xmax=1.0, ymax=1000.0):
    # Version 1, five flags, then two points, each a word 2 and two doubles.
    return (struct.pack('<B5H', 1, *flags) + struct.pack('<Hdd', 2, xmin, ymin) +
            struct.pack('<Hdd', 2, xmax, ymax))


def pressure_range(start, end, relative):
    return struct.pack('<BddH', 2, start, end, relative)


def legacy_header():
    return b'Freundlich'.ljust(80, b'\0') + b'Old'.ljust(80, b'\0') + struct.pack('<iHH', 5, 1, 2)


LOG_PLOT = plot((1, 1, 0, 1, 1), -3.0, -1.0, 2.5, 3.0)
ISO_PLOT = plot((1, 0, 1, 0, 0), 0.0, 0.0, 700.0, 400.0)
v4 = (bytes([4]) + struct.pack('<hd', 1, 12.5) + struct.pack('<HH', 1, 0) + LOG_PLOT + struct.pack('<H', 1) +
      ISO_PLOT + struct.pack('<3H', 0, 1, 1) + pressure_range(5.0, 600.0, 0))
(HERE / 'freundlich_v4.bin').write_bytes(v4)

# Version 3, layout 1: no isotherm plot, no auxiliary flags; the pressure range record.
v3 = (bytes([3]) + legacy_header() + bytes([1]) + struct.pack('<hd', 0, 2.0) + struct.pack('<HH', 0, 1) +
      plot((1, 1, 1, 1, 0), -5.0, -4.0, 3.0, 4.0) + pressure_range(1.0, 700.0, 0))
(HERE / 'freundlich_v3.bin').write_bytes(v3)

# Version 2, layout 3: the pressure window as two doubles; an x maximum of 3.5 resets the options.
v2 = (bytes([2]) + legacy_header() + bytes([3]) + struct.pack('<hd', 1, 3.0) + struct.pack('<HH', 1, 1) +
      plot((1, 1, 0, 0, 0), -2.0, -1.0, 3.5, 2.0) + struct.pack('<H', 1) + ISO_PLOT +
      struct.pack('<3H', 0, 0, 1) + struct.pack('<dd', 20.0, 400.0))
(HERE / 'freundlich_v2.bin').write_bytes(v2)

# Temkin records (subset 325).
TEMKIN_PLOT = plot((1, 1, 0, 1, 1), -2.0, 0.0, 6.5, 900.0)
t3 = (bytes([3]) + struct.pack('<hd', 1, 25.0) + struct.pack('<hd', 1, 15.0) + struct.pack('<HH', 1, 1) + TEMKIN_PLOT +
      struct.pack('<H', 1) + ISO_PLOT + struct.pack('<3H', 0, 0, 1) + pressure_range(2.0, 750.0, 0))
(HERE / 'temkin_v3.bin').write_bytes(t3)
# Version 2, layout 1: no isotherm plot, no auxiliary flags.
t2 = (bytes([2]) + legacy_header() + bytes([1]) + struct.pack('<hdhd', 0, 1.0, 0, 1.0) + struct.pack('<HH', 1, 0) +
      TEMKIN_PLOT + pressure_range(3.0, 650.0, 0))
(HERE / 'temkin_v2.bin').write_bytes(t2)
# Version 1: the pressure window as two doubles; a heat of adsorption of 5000 resets the options.
t1 = (bytes([1]) + legacy_header() + bytes([3]) + struct.pack('<hdhd', 1, 2.0, 1, 5000.0) + struct.pack('<HH', 0, 0) +
      TEMKIN_PLOT + struct.pack('<H', 1) + ISO_PLOT + struct.pack('<3H', 1, 1, 1) + struct.pack('<dd', 8.0, 300.0))
(HERE / 'temkin_v1.bin').write_bytes(t1)
