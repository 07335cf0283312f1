#!/usr/bin/python3
"""Calibration files (subset 1472) by the record's table and the subset-file format alone.

Usage: cal_file.py make VERSION    prints as hex a whole file holding a record of version 2 (244 bytes) or
                                   1 (224 bytes: no date and value of item 2, no port volumes)
       cal_file.py expect VERSION  prints as hex the 244-byte record the program must make of that file
       cal_file.py defaults        prints as hex the default record
       cal_file.py payload PATH    prints as hex the 1472 payload of a file (version byte and record)
"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "journeys", "lib"))
from subset_file import read_container, write_container  # noqa: E402

CAL = 1472


def defaults():
    words = [struct.pack('<I', 268435456)] * 5 + [struct.pack('<I', 1422000)]
    words += [struct.pack('<f', 5.1e-6)] * 5 + [struct.pack('<f', 2.536e-8)]
    words += [struct.pack('<I', 10800000), struct.pack('<f', 2.398509968770668e-05), struct.pack('<f', -74410.0),
              struct.pack('<f', 3530.0), struct.pack('<f', 50.0), struct.pack('<f', 760.0), struct.pack('<f', 19.0),
              struct.pack('<f', 7.0), struct.pack('<f', 50.0)]
    words += [struct.pack('<I', 0)] * 40
    assert len(words) == 61
    return b''.join(words)


def sample_words():
    """A record with a value of its own in every word."""
    words = [268435456 + 1000 * i for i in range(5)] + [1422000 - 77]
    floats = [5.0e-6, 5.1e-6, 5.2e-6, 4.9e-6, 5.05e-6, 2.5e-8]
    head = struct.pack('<6I', *words) + struct.pack('<6f', *floats)
    head += struct.pack('<I', 10800000 + 500) + struct.pack('<8f', 2.4e-5, -74410.0, 3530.0, 49.5, 761.25, 18.75,
                                                             7.125, 50.5)
    dates = [1700000000 + 86400 * i for i in range(18)]
    values = [0x01010101 * (i + 1) for i in range(18)]
    return head, dates, values


def record(version):
    head, dates, values = sample_words()
    tail = struct.pack('<I', 1) + struct.pack('<3f', 0.5, 0.75, 1.25)
    if version == 2:
        return bytes([2]) + head + struct.pack('<18I', *dates) + struct.pack('<18I', *values) + tail
    skip = lambda xs: xs[:2] + xs[3:]  # noqa: E731
    body = head + struct.pack('<17I', *skip(dates)) + struct.pack('<17I', *skip(values)) + tail[:4]
    assert len(body) == 224
    return bytes([1]) + body


def expect(version):
    head, dates, values = sample_words()
    tail = struct.pack('<I', 1) + struct.pack('<3f', 0.5, 0.75, 1.25)
    if version == 1:
        dates[2] = values[2] = 0
        tail = tail[:4] + struct.pack('<3f', 0, 0, 0)
    return head + struct.pack('<18I', *dates) + struct.pack('<18I', *values) + tail


def main(args):
    if args[0] == 'make':
        print(write_container([(CAL, record(int(args[1])))], [(0, "Aldrane K618")]).hex())
    elif args[0] == 'expect':
        print(expect(int(args[1])).hex())
    elif args[0] == 'defaults':
        print(defaults().hex())
    elif args[0] == 'payload':
        print(read_container(open(args[1], 'rb').read())['payloads'][CAL].hex())


main(sys.argv[1:])
