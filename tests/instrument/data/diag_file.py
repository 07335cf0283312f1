#!/usr/bin/python3
"""Diagnostics data (subset 1616 of "<serial>.sst") by its layout alone: version 1; the analysis counts
(version 1, u32 started, u32 completed); nothing of the service-due item; the outgas rate (version 1,
f32); the statistic (version 2, format byte 1, u32 full, u32 position, f32 last value, 100 x f32 ring).

Usage: diag_file.py make STARTED COMPLETED RATE RING_COUNT   a whole file as hex, the ring holding
                                                             RING_COUNT values 700.0, 701.0, ...
       diag_file.py read PATH       prints "started completed rate full position last ring0 ring1 ..."
       diag_file.py limit           the outgas-rate limit as a single-precision number
       diag_file.py stats V...      mean, minimum, maximum and twice the population deviation
"""
import os
import statistics
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "journeys", "lib"))
from subset_file import read_container, write_container  # noqa: E402

DIAG = 1616


def payload(started, completed, rate, ring_count):
    ring = [700.0 + i for i in range(ring_count)]
    position = ring_count % 100
    out = struct.pack('<B', 1)
    out += struct.pack('<BII', 1, started, completed)
    out += struct.pack('<Bf', 1, rate)
    out += struct.pack('<BBIIf', 2, 1, 1 if ring_count >= 100 else 0, position, ring[-1] if ring else 0.0)
    out += struct.pack('<%df' % ring_count, *ring)
    return out


def read(path):
    data = read_container(open(path, 'rb').read())['payloads'][DIAG]
    version, v1, started, completed, v2, rate, v3, fmt, full, position, last = struct.unpack_from('<BBIIBfBBIIf', data)
    assert (version, v1, v2, v3, fmt) == (1, 1, 1, 2, 1), (version, v1, v2, v3, fmt)
    ring = struct.unpack_from('<100f', data, 29)
    assert len(data) == 29 + 400, len(data)
    print(started, completed, repr(rate), full, position, repr(last), ' '.join(repr(v) for v in ring))


def main(args):
    if args[0] == 'make':
        body = payload(int(args[1]), int(args[2]), float(args[3]), int(args[4]))
        print(write_container([(DIAG, body)], [(0, "Aldrane K618")]).hex())
    elif args[0] == 'read':
        read(args[1])
    elif args[0] == 'limit':
        limit = 0.0004166666666666667 * 13.5 / 300.0 * 273.1499938964844 / 760.0
        print(repr(struct.unpack('<f', struct.pack('<f', limit))[0]))
    elif args[0] == 'stats':
        values = [struct.unpack('<f', struct.pack('<f', float(v)))[0] for v in args[1:]]
        print(repr(statistics.mean(values)), repr(min(values)), repr(max(values)), repr(2 * statistics.pstdev(values)))


main(sys.argv[1:])
