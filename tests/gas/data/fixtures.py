#!/usr/bin/python3
"""Byte fixtures of the gas records, built with struct from the stored layouts; prints the bytes as hex.

Usage: fixtures.py NAME
"""
import math
import struct
import sys


def darray(values):
    return struct.pack('<I', len(values)) + b''.join(struct.pack('<d', v) for v in values)


def matrix(rows):
    columns = len(rows[0]) if rows else 0
    return struct.pack('<II', len(rows), columns) + b''.join(struct.pack('<d', v) for r in rows for v in r)


def cstr(text):
    """The wide text form: marker 0xE0, 16-bit 1, byte count (with the terminator), UTF-16LE, terminator."""
    if not text:
        return struct.pack('<BHI', 0xE0, 1, 0)
    data = text.encode('utf-16-le') + b'\0\0'
    return struct.pack('<BHI', 0xE0, 1, len(data)) + data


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
    raise SystemExit('unknown fixture ' + name)


if __name__ == '__main__':
    sys.stdout.write(fixture(sys.argv[1]).hex())
