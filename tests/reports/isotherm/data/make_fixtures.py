#!/usr/bin/python3
"""Writes the isotherm report-type records (subset 313) from their specified layouts."""
import struct
from pathlib import Path

HERE = Path(__file__).parent


def plot(flags=(1, 1, 1, 1, 0), xmin=0.0, ymin=0.0, xmax=1.0, ymax=1000.0):
    # Version 1, five flags, then two points, each a word 2 and two doubles: 47 bytes.
    return (struct.pack('<B5H', 1, *flags) + struct.pack('<Hdd', 2, xmin, ymin) +
            struct.pack('<Hdd', 2, xmax, ymax))


def legacy_header():
    # Two 80-byte narrow texts, a 32-bit value and two 16-bit values.
    return b'Isotherm'.ljust(80, b'\0') + b'Old'.ljust(80, b'\0') + struct.pack('<iHH', 5, 1, 2)


assert len(plot()) == 47

plots = [plot(), plot((0, 1, 0, 1, 1), 0.05, 10.0, 0.3, 250.0), plot(), plot((1, 0, 1, 1, 0)), plot()]
tail = (struct.pack('<3H', 1, 1, 0) + struct.pack('<h', 2) + struct.pack('<d', 12.5) +
        struct.pack('<2H', 1, 0) + struct.pack('<6H', 1, 0, 1, 1, 0, 1) + struct.pack('<d', 83.8) +
        struct.pack('<h', 1))
assert len(tail) == 42
(HERE / 'iso_v7.bin').write_bytes(bytes([7]) + b''.join(plots) + tail)

# Version 1: old-kind word 0, plot options 1, branches, tabular flag and the single plot flag (set).
v1 = (bytes([1]) + legacy_header() + struct.pack('<H', 0) + plot((0, 1, 0, 1, 0), 0.01, 1.0, 0.5, 99.0) +
      struct.pack('<2H', 1, 0) + struct.pack('<2H', 1, 1))
(HERE / 'iso_v1.bin').write_bytes(v1)

# Version 2: plots 1 and 2, branches, three part flags (tabular, plots 1 and 2).
v2 = (bytes([2]) + legacy_header() + plot() + plot((1, 1, 0, 0, 1)) + struct.pack('<2H', 0, 1) +
      struct.pack('<3H', 1, 0, 1))
(HERE / 'iso_v2.bin').write_bytes(v2)

# Version 5: every field of version 7 behind the legacy header.
v5 = bytes([5]) + legacy_header() + b''.join(plots) + tail
(HERE / 'iso_v5.bin').write_bytes(v5)
