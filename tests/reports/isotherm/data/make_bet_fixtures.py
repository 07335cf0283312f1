#!/usr/bin/python3
"""Writes the BET report-type records (subset 311) from their specified layouts."""
import struct
from pathlib import Path

HERE = Path(__file__).parent
NAN = struct.pack('<Q', 0x7FF8000000000000)


def point(relative=0.0, start=0.0, interval=0):
    # Marker, NaN, version 5, columns 0 to 2, time word, no assignments, flag, step start, step
    # pressure, dose increment, interval: 66 bytes.
    return (b'\xe0' + NAN + struct.pack('<H3dHHB3dH', 5, 0.0, relative, 0.0, 0, 0, 0, start, 0.0, 0.0, interval))


def pressure_table(pressures, absolute=0):
    # Version 7: count, a word 0, the default point (interval 5), the points, the absolute flag, the
    # table flag. A point's step start is its predecessor's target (what a reader fills in for 0).
    starts = [0.0] + pressures[:-1]
    return (bytes([7]) + struct.pack('<HH', len(pressures), 0) + point(interval=5) +
            b''.join(point(p, s) for p, s in zip(pressures, starts)) + struct.pack('<HH', absolute, 0))


def pressure_range(start, end, relative=1):
    return bytes([2]) + struct.pack('<ddH', start, end, relative)


def corner(x, y):
    return struct.pack('<Hdd', 2, x, y)


def legacy_header():
    return b'BET'.ljust(80, b'\0') + b'Old'.ljust(80, b'\0') + struct.pack('<iHH', 5, 1, 2)


assert len(point()) == 66
FLAGS = struct.pack('<6H', 0, 1, 1, 0, 1, 0)
PARTS = struct.pack('<4H', 1, 0, 1, 0)
CORNERS = corner(0.3, 2.5) + corner(0.05, 40.0) + corner(0.0, 10.0) + corner(0.9, 500.0)
TABLE = pressure_table([0.06, 0.1, 0.15, 0.22])
RANGE = pressure_range(0.02, 0.4)
v7 = bytes([7]) + FLAGS + PARTS + CORNERS + TABLE + RANGE + struct.pack('<ddH', 0.07, 0.28, 1)
(HERE / 'bet_v7.bin').write_bytes(v7)

# Version 6: the same fields behind the legacy header.
(HERE / 'bet_v6.bin').write_bytes(bytes([6]) + legacy_header() + v7[1:])

# Version 5: the fit range as a pressure range record.
v5 = (bytes([5]) + legacy_header() + FLAGS + PARTS + CORNERS + TABLE + RANGE + pressure_range(0.1, 0.25) +
      struct.pack('<H', 1))
(HERE / 'bet_v5.bin').write_bytes(v5)

# Version 3: three plot flags, three part flags (the third dropped), two corners, the table.
v3 = (bytes([3]) + legacy_header() + struct.pack('<3H', 0, 0, 1) + struct.pack('<3H', 0, 1, 1) +
      corner(0.01, 1.0) + corner(0.4, 80.0) + TABLE)
(HERE / 'bet_v3.bin').write_bytes(v3)

# Version 1: as version 3 without the table.
v1 = (bytes([1]) + legacy_header() + struct.pack('<3H', 1, 0, 0) + struct.pack('<3H', 1, 1, 0) +
      corner(0.0, 0.0) + corner(0.5, 9.0))
(HERE / 'bet_v1.bin').write_bytes(v1)
