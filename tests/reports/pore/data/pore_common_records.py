#!/usr/bin/python3
"""Writes the fixed pore table and column-set records from their stored layouts, as hex on stdout.

Usage: pore_common_records.py KIND
"""
import struct
import sys


def fixed(rows, prototype=0.0, reserved=0, count=None):
    """Version 1, row count, reserved word, prototype, the rows (little-endian doubles)."""
    n = len(rows) if count is None else count
    return bytes([1]) + struct.pack('<HHd', n, reserved, prototype) + struct.pack('<%dd' % len(rows), *rows)


def columns(ids):
    return bytes([1]) + struct.pack('<6H', *ids)


RECORDS = {
    'fixed_default': fixed([10.0, 5.0]),
    'fixed_empty': fixed([]),
    'fixed_four': fixed([300.0, 200.0, 100.0, 50.0], prototype=7.0, reserved=0xBEEF),
    'fixed_short': fixed([300.0, 200.0], count=3),
    'fixed_huge': fixed([1.0], count=60000),
    'columns_bjh': columns([11, 1, 2, 3, 6, 7]),
    'columns_hk': columns([2, 1, 3, 4, 5, 6]),
    'columns_mp': columns([8, 9, 1, 2, 3, 4]),
    'columns_odd': columns([12, 0, 99, 3, 0xFFFF, 1]),
}

sys.stdout.write(RECORDS[sys.argv[1]].hex() + '\n')
