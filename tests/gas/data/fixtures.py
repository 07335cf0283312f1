#!/usr/bin/python3
"""Byte fixtures of the gas records, built with struct from the stored layouts; prints the bytes as hex.

Usage: fixtures.py NAME
"""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "journeys", "lib"))
from sample_records import darray, psat_table as psat  # noqa: E402
from subset_file import cstr  # noqa: E402



def matrix(rows):
    columns = len(rows[0]) if rows else 0
    return struct.pack('<II', len(rows), columns) + b''.join(struct.pack('<d', v) for r in rows for v in r)


def point(x, y, word=2):
    return struct.pack('<Hdd', word, x, y)


def table(version):
    """A table of 2 pressures x 3 temperatures in the stream form of the given version."""
    out = struct.pack('<B', version)
    if version >= 7:
        out += struct.pack('<i', 2)
    if version >= 3:
        out += struct.pack('<d', 28.0134)
    if version >= 4:
        out += struct.pack('<d', 1.5)
    if version >= 5:
        out += struct.pack('<i', 1)
    if version >= 3:
        out += struct.pack('<d', 3.25)
    if version >= 6:
        out += struct.pack('<d', 4.5)
    if version >= 7:
        out += struct.pack('<d', 1.04)
    if version >= 3:
        out += struct.pack('<dddd', 126.19, 25487.0, 63.15, 93.9)
    out += darray([0.0, 760.0]) + darray([70.0, 77.0, 80.0])
    out += matrix([[1.0, 1.0, 1.0], [0.95, 0.96, 0.97]])
    if version == 2:
        out += cstr('N2')
    if version >= 2:
        out += darray([300.0, 760.0, 1100.0])
    if version >= 3:
        out += darray([1.0, 0.0, 0.0])
    if version >= 2:
        out += darray([10.0, 9.0, 8.0]) + darray([33.0, 34.5, 35.0])
    return out


def narrow(text):
    data = text.encode('cp1252')
    return struct.pack('<Ii', 0x05765768, len(data)) + data + b'\0'


def fixed(text, width):
    return text.encode('cp1252').ljust(width, b'\0')


DEFAULT_PSAT = [(600.193, 75.4), (634.512, 75.85), (674.383, 76.35), (720.42, 76.9), (742.119, 77.15),
                (759.833, 77.35), (777.867, 77.55), (805.525, 77.85), (853.268, 78.35), (903.122, 78.85)]


def massspec_list(entries):
    out = struct.pack('<BH', 1, len(entries))
    for name, intensities, masses in entries:
        out += cstr(name) + darray(intensities) + darray(masses)
    return out


def container(table_bytes, flag):
    return struct.pack('<B', 1) + table_bytes + struct.pack('<H', flag)


def record(v, dosing=2, mnemonic_width=None, correction=0, correction_putback=False):
    """The body of an adsorptive record of version v (no version byte)."""
    out = b''
    if v == 1:
        out += fixed('Nitrogen', 40)
    elif v <= 7:
        out += fixed('Nitrogen', 41)
    else:
        out += cstr('Nitrogen')
    if v >= 8:
        out += cstr('N2')
    else:
        width = mnemonic_width or (4 if v <= 6 else 6)
        out += fixed('N2', width)
    out += struct.pack('<H', dosing)
    out += struct.pack('<d', 900.0)
    if v >= 4:
        out += struct.pack('<H', 1)
    out += struct.pack('<dddd', 7e-5, 0.0015, 3.5, 0.17)
    if v >= 11:
        out += struct.pack('<d', 39.95)
    if v >= 13:
        out += struct.pack('<d', 1.4)
    out += psat(DEFAULT_PSAT)
    if v >= 5:
        out += narrow('table text') if (v == 6 and mnemonic_width == 6) else cstr('table text')
    if correction_putback:
        # Correction bytes 01 00, then a zero byte: they are read again as a list of version 1 and
        # count 0, and the factors follow.
        return out + b'\x01\x00\x00' + darray([1.0, 2.0, 3.0])
    if v >= 6:
        out += struct.pack('<H', correction)
    if v >= 15:
        out += struct.pack('<H', 1) + struct.pack('<ddddd', 7.1, 300.5, -5.25, 60.0, 90.0)
    if v >= 7:
        out += massspec_list([('N2', [100.0, 5.0] + [0.0] * 8, [28.0, 14.0] + [0.0] * 8)])
        out += darray([1.0, 2.0, 3.0, 4.0, 5.0] if v == 16 else [1.0, 2.0, 3.0])
    if v >= 9:
        out += container(table(7), 1)
    if (v == 10 or v >= 12):
        out += struct.pack('<HHH', 1, 1, 1) + struct.pack('<d', 30.0)
    if v >= 14:
        out += struct.pack('<d', 2.5)
    if v == 16:
        out += struct.pack('<I', 2) + struct.pack('<HH', 28, 14)
        out += struct.pack('<I', 2) + struct.pack('<HH', 9999, 500)
    if v >= 14:
        out += struct.pack('<H', 1) + struct.pack('<d', 12.5) + cstr('He') + cstr('N2')
    if v == 16:
        out += struct.pack('<I', 4) + struct.pack('<HHHH', 1, 0, 0, 0)
        out += struct.pack('<I', 4) + cstr('Ar') + cstr('') + cstr('') + cstr('')
        out += struct.pack('<I', 4) + struct.pack('<dddd', 3.5, 0.0, 0.0, 0.0)
    return out


def fixture(name):
    if name == 'point-nan-negzero':
        return point(float('nan'), -0.0)
    if name == 'point-word7':
        return point(1.5, -2.25, word=7)
    if name.startswith('table-v'):
        return table(int(name[7:]))
    if name == 'table-shape':
        # Two pressures but a 3 x 3 matrix: refused.
        out = struct.pack('<B', 1) + darray([0.0, 760.0]) + darray([70.0, 77.0, 80.0])
        return out + matrix([[1.0] * 3] * 3)
    if name == 'matrix-huge':
        # A count that claims 300 million rows of 2 doubles, with only one row present.
        return struct.pack('<II', 300_000_000, 2) + struct.pack('<dd', 1.0, 2.0)
    if name == 'psat-v2':
        body = struct.pack('<I', 12) + b''.join(struct.pack('<dd', 700.0 + i, 77.0 + i / 10) for i in range(12))
        return struct.pack('<B', 2) + body
    if name == 'psat-v1':
        points = [(700.0, 76.8), (760.0, 77.4)]
        body = struct.pack('<HH', len(points), 0) + point(0.0, 0.0) + b''.join(point(x, y) for x, y in points)
        return struct.pack('<B', 1) + body
    if name == 'massspec':
        entry = (cstr('N2') +
                 darray([100.0, 5.0] + [0.0] * 8) + darray([28.0, 14.0] + [0.0] * 8))
        invalid = (cstr('X') +
                   darray([1.0]) + darray([0.0]))
        return struct.pack('<B', 1) + struct.pack('<H', 2) + entry + invalid
    if name == 'massspec-40000':
        return struct.pack('<B', 1) + struct.pack('<H', 40000)
    if name == 'record-v6-wide':
        return record(6, mnemonic_width=6)
    if name == 'record-v6-narrow':
        return record(6, mnemonic_width=4)
    if name == 'record-v9-dosing2':
        return record(9, dosing=2)
    if name == 'record-v2-dosing5':
        return record(2, dosing=5)
    if name == 'record-v7-putback':
        return record(7, correction=0x0000, correction_putback=True)
    if name == 'record-v16-huge-list':
        body = record(16)
        marker = struct.pack('<I', 2) + struct.pack('<HH', 28, 14)
        return body.replace(marker, struct.pack('<I', 0x7FFFFFFF) + struct.pack('<HH', 28, 14), 1)
    if name == 'fpi-signed':
        # A body signed with the prefix given as the next argument, its digest line carrying a note.
        import hashlib
        import base64
        body = sys.argv[3].encode('cp1252')
        digest = base64.b64encode(hashlib.sha3_256(sys.argv[2].encode('cp1252') + body).digest())
        return b'\n  ' + digest + b' signed copy\n' + body
    if name == 'legacy-1090':
        # Body of the older compressibility subset, version 6: a text, the axes, three curves, the flag.
        return (cstr('old table') + darray([0.0, 760.0]) + darray([70.0, 77.0, 80.0]) +
                darray([300.0, 760.0, 1100.0]) + darray([10.0, 9.0, 8.0]) + darray([33.0, 34.5, 35.0]) +
                struct.pack('<H', 1))
    if name.startswith('legacy-seg-'):
        # Segment k of a 2 x 3 matrix: nine segments of 2 // 9 = 0 rows, the last one taking both.
        k = int(name[11:])
        out = struct.pack('<HH', 2, 3) if k == 0 else b''
        rows = [[1.0, 1.0, 1.0], [0.95, 0.96, 0.97]] if k == 8 else []
        out += struct.pack('<HH', len(rows), 0)
        return out + b''.join(darray(r) for r in rows)
    if name.startswith('record-v'):
        return record(int(name[8:]))
    raise SystemExit('unknown fixture ' + name)


if __name__ == '__main__':
    sys.stdout.write(fixture(sys.argv[1]).hex())
