#!/usr/bin/python3
"""Writes the Langmuir report-type records (subset 312) from their specified layouts."""
import struct
from pathlib import Path

from make_bet_fixtures import corner, legacy_header, point, pressure_range, NAN

HERE = Path(__file__).parent


def absolute_table(pressures):
    # Version 7; each point's entered pressure (column 0) carries the absolute pressure; step starts
    # follow their predecessor's column 1 (0 here).
    def entered(p):
        return (b'\xe0' + NAN + struct.pack('<H3dHHB3dH', 5, p, 0.0, 0.0, 0, 0, 0, 0.0, 0.0, 0.0, 0))
    return (bytes([7]) + struct.pack('<HH', len(pressures), 0) + point(interval=5) +
            b''.join(entered(p) for p in pressures) + struct.pack('<HH', 1, 0))


FLAGS = struct.pack('<6H', 0, 1, 1, 1, 0, 1)
SHOW = struct.pack('<4H', 0, 1, 1, 0)
RANGES = corner(5.0, 400.0) + corner(0.1, 8.0) + corner(0.0, 700.0) + corner(2.0, 90.0)
TABLE = absolute_table([50.0, 100.0, 150.0])
v7 = (bytes([7]) + FLAGS + SHOW + RANGES + TABLE + pressure_range(1.0, 600.0, 0) +
      struct.pack('<ddH', 20.0, 300.0, 1))
(HERE / 'langmuir_v7.bin').write_bytes(v7)

# Version 5: the fit bounds in a pressure range record that says relative.
v5 = (bytes([5]) + legacy_header() + FLAGS + SHOW + RANGES + TABLE + pressure_range(1.0, 600.0, 1) +
      pressure_range(30.0, 250.0, 1) + struct.pack('<H', 0))
(HERE / 'langmuir_v5.bin').write_bytes(v5)

# Version 3: three flag words, three show words, the transform ranges, the table.
v3 = (bytes([3]) + legacy_header() + struct.pack('<3H', 0, 0, 1) + struct.pack('<3H', 0, 1, 1) + corner(1.0, 2.0) +
      corner(3.0, 4.0) + TABLE)
(HERE / 'langmuir_v3.bin').write_bytes(v3)
