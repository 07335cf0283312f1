#!/usr/bin/python3
"""Writes the records of the options (305), manufacturer isotherm (322), sample log (323) and validation
(330) report types from their specified layouts."""
import struct
from pathlib import Path

HERE = Path(__file__).parent


def legacy_header():
    # Two 80-byte narrow texts, a 32-bit value and two 16-bit values.
    return b'Report'.ljust(80, b'\0') + b'Old'.ljust(80, b'\0') + struct.pack('<iHH', 5, 1, 2)


def wide_text(text):
    # The binary form of a text: marker 0xE0, the word 1, the byte count with the terminator, the
    # UTF-16 units and a zero unit.
    units = text.encode('utf-16-le') + b'\0\0'
    return b'\xe0' + struct.pack('<HI', 1, len(units)) + units


def write(name, data):
    (HERE / name).write_bytes(data)


# Options report: version 3 is the flag alone.
write('options_v3.bin', bytes([3]) + struct.pack('<H', 0))
write('options_v2.bin', bytes([2]) + legacy_header() + struct.pack('<H', 0))
# Version 1: a byte, a count of 3, a value, a first text, then three texts (wide, narrow, wide).
block = (struct.pack('<BHH', 9, 3, 77) + wide_text('Title') + wide_text('One') + b'Two'.ljust(80, b'\0') +
         wide_text('Three'))
write('options_v1.bin', bytes([1]) + legacy_header() + block + struct.pack('<H', 0))

# Sample log report: version 2 is the flag alone.
write('smplog_v2.bin', bytes([2]) + struct.pack('<H', 0))
write('smplog_v1.bin', bytes([1]) + legacy_header() + struct.pack('<H', 0))

# Manufacturer isotherm: four show flags, the overlay flag and the scale factor (18 bytes).
manu = struct.pack('<4HHd', 1, 1, 0, 1, 0, 250.0)
assert len(manu) == 18
write('manu_v2.bin', bytes([2]) + manu)
write('manu_v1.bin', bytes([1]) + legacy_header() + manu)

# Validation: 22 flags (44 bytes); version 1 holds 20 behind the legacy header.
flags = [0] * 22
for i in (4, 13, 20, 21):
    flags[i] = 1
write('validation_v3.bin', bytes([3]) + struct.pack('<22H', *flags))
write('validation_v1.bin', bytes([1]) + legacy_header() + struct.pack('<20H', *([1] * 20)))
