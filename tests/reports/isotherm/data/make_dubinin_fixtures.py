#!/usr/bin/python3
"""Writes the Dubinin report-type records (subset 319) of every version and a legacy report-options block,
from their specified layouts, little-endian."""
import struct
from pathlib import Path

HERE = Path(__file__).parent


def cstr(text):
    if not text:
        return struct.pack('<BHI', 0xE0, 1, 0)
    data = (text + '\0').encode('utf-16-le')
    return struct.pack('<BHI', 0xE0, 1, len(data)) + data


def plot_body(flags=(1, 1, 1, 1, 0), low=(0.0, 0.0), high=(1.0, 1000.0)):
    return struct.pack('<5H', *flags) + struct.pack('<H2d', 2, *low) + struct.pack('<H2d', 2, *high)


def ads(entries):
    entries = list(entries) + [('', 0.0, 0.0)] * (8 - len(entries))
    return bytes([1]) + b''.join(b'\xe0' + cstr(n) + struct.pack('<2d', a, b) for n, a, b in entries)


def columns(ids):
    return bytes([1]) + struct.pack('<6H', *ids)


def pressure_range(start, end, relative):
    return struct.pack('<BddH', 2, start, end, relative)


def legacy_header():
    return b'Dubinin'.ljust(80, b'\0') + b'Old'.ljust(80, b'\0') + struct.pack('<iHH', 5, 1, 2)


FLAGS = struct.pack('<3H', 1, 1, 0) + struct.pack('<4H', 1, 1, 1, 1)
DIST = b'\x01' + plot_body((1, 0, 0, 1, 1), (5.0, 0.0), (40.0, 0.2))
TRANSFORM = b'\x02' + plot_body((1, 1, 0, 0, 1), (0.5, -1.0), (0.1, 3.0))
COEFFS = ads([('N2', 0.33, 0.0), ('Ar', 0.267, 0.0), ('Kr', 0.37, 0.0)])
COLS = columns((7, 6, 5, 4, 3, 2))

v5 = (b'\x05' + FLAGS + struct.pack('<d', 2.4) + DIST + TRANSFORM + struct.pack('<4d', 0.001, 0.08, 0.0002, 0.04) +
      struct.pack('<H', 0) + COLS + COEFFS + pressure_range(0.0, 0.9, 1))
(HERE / 'dubinin_v5.bin').write_bytes(v5)

# Version 4: the legacy header, then the version-5 members.
v4 = (b'\x04' + legacy_header() + FLAGS + struct.pack('<d', 2.4) + DIST + TRANSFORM +
      struct.pack('<4d', 0.001, 0.08, 0.0002, 0.04) + struct.pack('<H', 7) + COLS + COEFFS +
      pressure_range(0.0, 0.9, 1))
(HERE / 'dubinin_v4.bin').write_bytes(v4)

# Version 3: one range for both methods.
v3 = (b'\x03' + legacy_header() + FLAGS + struct.pack('<d', 3.0) + DIST + TRANSFORM + struct.pack('<2d', 0.002, 0.06) +
      struct.pack('<H', 0) + COLS + COEFFS + pressure_range(0.0, 0.8, 1))
(HERE / 'dubinin_v3.bin').write_bytes(v3)

# Version 2: the range from a version-1 transform plot's two extra doubles; no pressure range.
TRANSFORM_V1 = b'\x01' + plot_body((1, 1, 0, 0, 1), (0.5, -1.0), (0.1, 3.0)) + struct.pack('<2d', 0.003, 0.07)
v2 = (b'\x02' + legacy_header() + FLAGS + struct.pack('<d', 1.8) + DIST + TRANSFORM_V1 + struct.pack('<H', 0) + COLS +
      COEFFS)
(HERE / 'dubinin_v2.bin').write_bytes(v2)

# Version 1: the exponent in a 24-byte block, no transform plot, no ranges.
v1 = (b'\x01' + legacy_header() + FLAGS + struct.pack('<d', 2.2) + b'\xaa' * 16 + DIST + struct.pack('<H', 0) + COLS +
      COEFFS)
(HERE / 'dubinin_v1.bin').write_bytes(v1)

# A second-generation legacy report-options block of 300 bytes.
block = bytearray(300)
block[41] = 1
block[43] = 1
block[232:236] = struct.pack('<f', 2.0)
block[236] = 2
block[237] = 0
block[238:242] = struct.pack('<f', 2.5)
block[242] = 1
block[243:249] = bytes([1, 2, 3, 0xFF, 5, 7])
block[249] = 0
block[269] = 1
(HERE / 'dubinin_legacy.bin').write_bytes(bytes(block))
