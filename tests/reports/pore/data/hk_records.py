#!/usr/bin/python3
"""Writes HK physical-parameter records from the record tables, as hex on stdout.

Usage: hk_records.py v3 | v2 | v1 | entry1
"""
import struct
import sys

DEFAULT = ('', (2.0, 1.0, 1e14, 1e-24, 1e-29))
ADSORBENTS = [
    ('Aluminophosphate', (2.6, 2.232, 1.48e15, 2.5e-24, 1.3e-29)),
    ('Aluminosilicate', (2.76, 2.369, 1.31e15, 2.5e-24, 1.3e-29)),
    ('Carbon-Graphite (Ross/Olivier)', (3.4, 2.918, 3.845e15, 1.02e-24, 1.05e-29)),
    ('Carbon-Graphite (HK)', (3.4, 2.918, 3.845e15, 1.02e-24, 1.35e-28)),
    ('Zeolite', (3.04, 2.609, 3.75e15, 8.5e-25, 1.94e-29)),
    ('Other', (3.0, 2.575, 1.5e15, 1e-24, 1e-29)),
] + [DEFAULT] * 2
ADSORPTIVES = [
    ('N2', (3.0, 2.574, 6.71e14, 1.76e-24, 3.6e-29)),
    ('Ar', (2.95, 2.53, 7.608e14, 1.63e-24, 3.22e-29)),
    ('CO2', (3.23, 2.77, 5.45e14, 2.7e-24, 5e-29)),
] + [DEFAULT] * 5


def cstr(text):
    if not text:
        return struct.pack('<BHI', 0xE0, 1, 0)
    body = text.encode('utf-16-le') + b'\0\0'
    return struct.pack('<BHI', 0xE0, 1, len(body)) + body


def narrow(text, n=41):
    return text.encode('latin-1').ljust(n, b'\0')


def entry(name, values, version=2):
    head = cstr(name) if version == 2 else narrow(name)
    return struct.pack('<B', version) + head + struct.pack('<5d', *values)


def table(entries):
    out = struct.pack('<BHH', 1, 8, 0) + entry(*DEFAULT)
    return out + b''.join(entry(*e) for e in entries)


def record(kind):
    if kind == 'v3':
        return struct.pack('<B', 3) + cstr('N2') + struct.pack('<H', 2) + table(ADSORBENTS) + table(ADSORPTIVES)
    if kind == 'v2':
        # An Ar selection, adsorbent 4 and a named seventh adsorptive.
        gases = list(ADSORPTIVES)
        gases[6] = ('Kr', (3.6, 3.1, 6e14, 2.5e-24, 4e-29))
        return struct.pack('<B', 2) + narrow('Ar') + struct.pack('<H', 4) + table(ADSORBENTS) + table(gases)
    if kind == 'v1':
        gases = list(ADSORPTIVES)
        gases[3] = ('Xe', (4.0, 3.4, 5e14, 4e-24, 6e-29))
        return (struct.pack('<B', 1) + narrow('CO2') + entry('dropped', (9, 9, 9, 9, 9), 1) + table(gases))
    if kind == 'entry1':
        return entry('Zeolite', (3.04, 2.609, 3.75e15, 8.5e-25, 1.94e-29), 1)
    raise SystemExit('unknown record ' + kind)


if __name__ == '__main__':
    print(record(sys.argv[1]).hex())
