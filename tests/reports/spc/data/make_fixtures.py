#!/usr/bin/python3
"""Writes the SPC options record (subset 580) and the older sample-list and variable-table records from
their specified layouts. Times are broken-down UTC fields (the tests run with TZ=UTC)."""
import struct
from pathlib import Path

HERE = Path(__file__).parent


def cstr(text):
    # Marker 0xE0, the word 1, the byte count with the terminator (0 for an empty text), the UTF-16 units.
    if not text:
        return b'\xe0' + struct.pack('<HI', 1, 0)
    units = text.encode('utf-16-le') + b'\0\0'
    return b'\xe0' + struct.pack('<HI', 1, len(units)) + units


def spec(path):
    return b'\xe0' + struct.pack('<H', 1) + cstr(path)


def variable(vid, parameter, reserved=0.0):
    return struct.pack('<Hdd', vid, parameter, reserved)


def time_fields(sec, minute, hour, mday, mon, year, wday, yday):
    return struct.pack('<9h', sec, minute, hour, mday, mon, year - 1900, wday, yday, 0)


def spc_data(fields, text, path, values):
    out = bytes([1]) + fields + cstr(text) + spec(path) + struct.pack('<H', len(values))
    for vid, value in sorted(values.items()):
        out += struct.pack('<Hd', vid, value)
    return out


def write(name, data):
    (HERE / name).write_bytes(data)


# The report-options body: sub-version 4, the selection (30 ids), the name, smoothing, a reserved word and
# the overlay list (version 5: 25 pairs of empty texts).
selected = [3000, 3001] + [0] * 28
base = struct.pack('<HH30H', 4, 2, *selected) + cstr('Line A') + struct.pack('<HH', 0, 0)
base += bytes([5]) + cstr('') * 50
samples = bytes([3]) + struct.pack('<HH', 0, 2) + spec('/data/a.SMP') + spec('/data/b.SMP')
table = bytes([2]) + struct.pack('<I', 3) + variable(0, 0.0) + variable(108, 760.0) + variable(135, 760.0)
variables = bytes([1]) + table
dest = bytes([6]) + struct.pack('<hhh', 0, 2, 1) + spec('/data/out/*.PDF') + struct.pack('<hHh', 0, 3, 0)
march = time_fields(30, 20, 10, 5, 2, 2024, 2, 64)    # 2024-03-05 10:20:30
january = time_fields(0, 0, 8, 10, 0, 2024, 3, 9)     # 2024-01-10 08:00:00
records = [spc_data(march, 'Lot 1', '/data/a.SMP', {108: 12.5, 135: 45.0}),
           spc_data(january, 'Lot 2', '/data/b.SMP', {108: 13.25})]
collected = bytes([1]) + struct.pack('<H', len(records)) + b''.join(records)
body = base + struct.pack('<HH', 0, 1) + samples + variables + dest + collected
write('spcopt_v4.bin', bytes([4]) + body)
write('spcopt_v1.bin', bytes([1]) + body)

# Sample list version 1: folder flag, a dropped text, then as version 2: a dropped byte, the count, a
# dropped word and a dropped file spec before the files.
write('samplelist_v1.bin', bytes([1]) + struct.pack('<H', 1) + cstr('old title') + bytes([7]) +
      struct.pack('<HH', 1, 9) + spec('/old/folder/x.SMP') + spec('/data/c.SMP'))
write('samplelist_v2.bin', bytes([2]) + struct.pack('<H', 0) + bytes([7]) + struct.pack('<HH', 2, 9) +
      spec('/old/x.SMP') + spec('/data/c.SMP') + spec('/data/d.SMP'))

# Variable table version 1: u16 count, a u16 marker per entry and the variable only after marker 0.
# Two non-zero markers both give the none variable (the second a duplicate); an id with bit 15 set reads 0.
write('vartable_v1.bin', bytes([1]) + struct.pack('<H', 5) + struct.pack('<H', 0) + variable(110, 5.0) +
      struct.pack('<H', 1) + struct.pack('<H', 1) + struct.pack('<H', 0) + variable(0x8000 | 120, 1.0) +
      struct.pack('<H', 0) + variable(109, 2.0, 3.0))

# A chart set (subsets 583 to 594): chart kind, x kind, x variable, the x-axis options (version 2:
# automatic, minimum, maximum, scale), the three y variables, their axis options and three control
# settings (version 1: limit kind, centre kind, centre, n, upper, lower).
def axis(automatic, low, high, scale=0):
    return bytes([2]) + struct.pack('<HddH', automatic, low, high, scale)


def control(limit, centre, values):
    return bytes([1]) + struct.pack('<HH4d', limit, centre, *values)


chart = struct.pack('<HHH', 1, 3, 108) + axis(0, 1.5, 9.5) + struct.pack('<3H', 108, 0, 135)
chart += axis(1, 0.0, 1.0) + axis(0, 10.0, 20.0, 1) + axis(1, 0.0, 1.0)
chart += control(1, 1, (0.0, 3.0, 0.0, 0.0)) + control(0, 0, (0.0, 0.0, 0.0, 0.0))
chart += control(2, 2, (11.0, 2.5, 15.75, 6.25))
write('graphset.bin', bytes([1]) + chart)

# The tabular report (subset 582): row order, u32 id count and the ids; repeated ids collapse.
write('tabular.bin', bytes([1]) + struct.pack('<HI4H', 1, 4, 135, 108, 135, 110))
