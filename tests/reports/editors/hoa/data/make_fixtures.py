#!/usr/bin/env python3
"""Writes the notebook record fixtures with struct, independently of the C++ writers."""
import struct
import sys
from pathlib import Path


def cstr(text):
    if not text:
        return struct.pack('<BHI', 0xE0, 1, 0)
    data = text.encode('utf-16-le') + b'\0\0'
    return struct.pack('<BHI', 0xE0, 1, len(data)) + data


def filespec(path):
    return struct.pack('<BH', 0xE0, 1) + cstr(path)


def doubles(values):
    return struct.pack('<I', len(values)) + b''.join(struct.pack('<d', v) for v in values)


def iso(path, name, ident, temp, pressures, quantities, kept, low, high):
    return (b'\x01' + filespec(path) + cstr(name) + bytes(ident) + struct.pack('<d', temp) + doubles(pressures) +
            doubles(quantities) + struct.pack('<Hdd', kept, low, high))


ISOS = [
    iso('/data/hoa/a77.SMP', 'a77', range(0, 16), 77.0, [10.0, 20.0], [1.0, 2.0], 0, 0.0, 20.0),
    iso('/data/hoa/b87.SMP', 'b87', range(16, 32), 87.0, [15.0, 30.0, 45.0], [1.0, 2.0, 3.0], 0, 0.0, 45.0),
]
SET = b'\x01' + struct.pack('<H', len(ISOS)) + b''.join(ISOS)


def config(quantity, excluded):
    return b'\x01' + struct.pack('<dH', quantity, len(excluded)) + b''.join(bytes(e) for e in excluded)


REPORT = (b'\x01' + struct.pack('<HHH', 1, 0, 1) + SET + struct.pack('<H', 2) + config(1.5, []) +
          config(2.0, [range(0, 16)]))

if __name__ == '__main__':
    out = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parent)
    (out / 'isothermset.bin').write_bytes(SET)
    (out / 'hoareport342.bin').write_bytes(REPORT)
