#!/usr/bin/python3
"""Writes differential hysteresis option records (subset 345) from their stored layout, as hex on stdout.

Layout: version byte; switches results, contour (from version 2), density map, volume map, scan
distributions (1 byte each); the regularization record (version 3: type u16, fifteen doubles, flag u16);
the model choice record (version 2: category, type, geometry u16, temperature double, four texts).
A text is 0xE0, u16 1, u32 byte count (UTF-16LE with its terminator; 0 for an empty text), the bytes.

Usage: hysteresis_records.py KIND
"""
import struct
import sys

VALUES = [0, 0.00001, 0.0000316, 0.0001, 0.000316, 0.001, 0.00316, 0.01, 0.0316, 0.1, 0.316, 1, 3.16, 10, 0.2]


def text(s):
    if not s:
        return bytes([0xE0]) + struct.pack('<HI', 1, 0)
    data = s.encode('utf-16-le') + b'\0\0'
    return bytes([0xE0]) + struct.pack('<HI', 1, len(data)) + data


def regularization(kind, flag, user=0.2):
    values = VALUES[:14] + [user]
    return bytes([3]) + struct.pack('<H', kind) + struct.pack('<15d', *values) + struct.pack('<H', flag)


def model(category, kind, geometry, temperature, texts):
    return bytes([2]) + struct.pack('<HHHd', category, kind, geometry, temperature) + b''.join(text(t) for t in texts)


MODEL = model(0, 1, 1, 77.3, ['N2', 'N2 at 77 K, slit pores', 'test', ''])


def record(version, switches, reg, mod):
    return bytes([version]) + bytes(switches) + reg + mod


RECORDS = {
    'v2': record(2, [1, 0, 1, 0, 1], regularization(7, 0), MODEL),
    'v2_user': record(2, [0, 1, 0, 1, 0], regularization(14, 1, 0.05), MODEL),
    'v1': record(1, [0, 1, 1, 0], regularization(3, 1), MODEL),
    'v3': record(3, [1, 1, 1, 1, 1], regularization(0, 1), MODEL),
}

if __name__ == '__main__':
    sys.stdout.write(RECORDS[sys.argv[1]].hex() + '\n')
