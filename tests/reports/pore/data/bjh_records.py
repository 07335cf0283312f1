#!/usr/bin/python3
"""Writes BJH and Dollimore-Heal option records (subsets 315, 316, 331, 332) from their stored layouts,
as hex on stdout.

Usage: bjh_records.py bjh_v8 | bjh_v7 | bjh_v4 | bjh_v1 | dh_v2 | dh_v1
"""
import struct
import sys


def cstr(text):
    if not text:
        return b'\xe0' + struct.pack('<HI', 1, 0)
    data = text.encode('utf-16-le') + b'\0\0'
    return b'\xe0' + struct.pack('<HI', 1, len(data)) + data


def corner(x, y):
    return struct.pack('<Hdd', 2, x, y)


def equation(a, b, c, kind, name):
    return bytes([4]) + struct.pack('<3dH', a, b, c, kind) + cstr(name)


def user_curve(points, name):
    return bytes([4]) + struct.pack('<H', len(points)) + b''.join(corner(p, t) for p, t in points) + cstr(name)


def legacy_header():
    return b'BJH'.ljust(80, b'\0') + b'Old'.ljust(80, b'\0') + struct.pack('<iHH', 5, 1, 2)


def fixed_table(rows, prototype=0.0):
    return bytes([1]) + struct.pack('<HHd', len(rows), 0, prototype) + struct.pack('<%dd' % len(rows), *rows)


def ads(entries):
    entries = list(entries) + [('', 0.0, 0.0)] * (8 - len(entries))
    return bytes([1]) + b''.join(b'\xe0' + cstr(n) + struct.pack('<2d', a, b) for n, a, b in entries)


def columns(ids):
    return bytes([1]) + struct.pack('<6H', *ids)


def plot(kind, overlay=0, xaxis=0, flags=(1, 1, 1, 1, 0), low=(0.0, 0.0), high=(1.0, 1000.0), version=2):
    body = struct.pack('<5H', *flags) + corner(*low) + corner(*high)
    tail = struct.pack('<3H', overlay, xaxis, kind) if version > 1 else struct.pack('<2H', overlay, xaxis)
    return bytes([version]) + body + tail


def pressure_range(start, end, relative=1):
    return bytes([2]) + struct.pack('<ddH', start, end, relative)


HALSEY = equation(-5.0, 3.54, 0.333, 0, 'H')
HARKINS = equation(13.99, 0.034, 0.5, 1, 'HJ')
CARBON = equation(0.9, 6.0, 3.0, 2, 'CB')
BDB = equation(1.0, 2.0, 3.0, 3, 'BdB')
USER = user_curve([(0.1, 3.0), (0.5, 6.0)], 'Mine')
KJS = equation(60.0, 0.03, 0.4, 5, 'KJS')
PARTS = struct.pack('<8H', 1, 1, 0, 1, 0, 0, 1, 1)
TABLE = fixed_table([300.0, 200.0, 100.0, 50.0])
ADS = ads([('N2', 9.53, 0.0), ('Ar', 10.44, 0.0), ('Kr', 8.0, 1.5)])
COLUMNS = columns([11, 1, 2, 3, 4, 5])
# Plot kinds 9 and 1 are outside 2-8: the reader puts back index + 2.
PLOTS = [plot(7, 1, 1, (0, 1, 0, 1, 0), (20.0, 0.0), (500.0, 0.8)), plot(9), plot(4, 3), plot(5), plot(1), plot(8, 8)]
RANGE = pressure_range(0.05, 0.98)
OLD_KINDS = struct.pack('<8H', 2, 0, 6, 7, 1, 3, 9, 9)


def record(version, dh=False):
    v = version
    out = bytes([v])
    if v < 8:
        out += legacy_header()
    out += struct.pack('<H', 0) + HALSEY + HARKINS
    if dh or v >= 4:
        out += CARBON + BDB + USER
    if dh or v >= 5:
        out += KJS
    out += struct.pack('<2d', 25.0, 2500.0)
    if not dh or v >= 7:
        out += struct.pack('<d', 0.25)
    out += PARTS + struct.pack('<H', 0)
    if dh or v >= 2:
        out += struct.pack('<H', 1)
    if (dh and v >= 7) or (not dh and v >= 5):
        out += struct.pack('<H', 1)
    if (dh and v >= 2) or (not dh and v >= 6):
        out += struct.pack('<H', 1)
    out += TABLE + ADS + COLUMNS + b''.join(PLOTS)
    if dh or v >= 3:
        out += RANGE
    if (dh and v <= 2) or (not dh and 3 <= v <= 6):
        out += OLD_KINDS
    return out


def journey_record(parts=(1, 1, 0, 0, 0, 0, 0, 0), correction=2, overlay=0):
    """Version 8 with the Harkins-Jura curve, the tabular report and the given parts, the first plot with the
    overlay choice, the rest defaults."""
    plots = b''.join(plot(i + 2, overlay if i == 0 else 0) for i in range(6))
    return (bytes([8]) + struct.pack('<H', 1) + HALSEY + HARKINS + CARBON + BDB + USER + KJS +
            struct.pack('<3d', 17.0, 3000.0, 0.0) + struct.pack('<8H', *parts) + struct.pack('<4H', 1, 0, correction, 0) +
            fixed_table([10.0, 5.0]) + ads([('N2', 9.53, 0.0), ('Ar', 10.44, 0.0)]) + columns([11, 1, 2, 3, 6, 7]) +
            plots + pressure_range(0.1, 0.995))


KINDS = {
    'bjh_v8': record(8),
    'bjh_v7': record(7),
    'bjh_v4': record(4),
    'bjh_v1': record(1),
    'dh_v2': record(2, dh=True),
    'dh_v1': record(1, dh=True),
}
if __name__ == '__main__':
    sys.stdout.write(KINDS[sys.argv[1]].hex() + '\n')
