#!/usr/bin/python3
"""Writes a DFT model file ("*.DF2", version 2) from its layout: version byte, kind, type and geometry (16 bits
each), the bath temperature, four texts (0xE0, version 1, byte count, UTF-16LE with its terminator), the
minimum density, the pressures, the widths, then the kernel (rows, columns, row after row)."""
import math
import struct


def cstr(text):
    if not text:
        return struct.pack('<BHI', 0xE0, 1, 0)
    data = (text + '\0').encode('utf-16-le')
    return struct.pack('<BHI', 0xE0, 1, len(data)) + data


def model_bytes(pressures, widths, kernel, kind=0, kind_type=1, geometry=0, temperature=77.35,
                texts=('N2', 'Journey slit kernel', 'journey', ''), rho_min=0.0):
    out = struct.pack('<B3Hd', 2, kind, kind_type, geometry, temperature) + b''.join(cstr(t) for t in texts)
    out += struct.pack('<d', rho_min)
    out += struct.pack('<I', len(pressures)) + struct.pack('<%dd' % len(pressures), *pressures)
    out += struct.pack('<I', len(widths)) + struct.pack('<%dd' % len(widths), *widths)
    out += struct.pack('<II', len(kernel), len(widths))
    for row in kernel:
        out += struct.pack('<%dd' % len(row), *row)
    return out


def kernel_for_points(pressures, lowest=0.03, highest=0.97):
    """A kernel over the points' pressures but the first and the last: one width between each two neighbouring
    points from lowest to highest, filling at their geometric mean (ln p = -12 / w), sharply against their
    spacing, after a thin film. Its columns are independent, so that the fit is unique."""
    model_pressures = pressures[1:-1]
    widths, centres, spreads = [], [], []
    for a, b in zip(pressures, pressures[1:]):
        if a < lowest or b > highest:
            continue
        centre = math.sqrt(a * b)
        widths.append(-12 / math.log(centre))
        centres.append(math.log(centre))
        spreads.append(0.1 * (math.log(b) - math.log(a)))
    rows = []
    for p in model_pressures:
        row = []
        for w, c, s in zip(widths, centres, spreads):
            filling = 1 / (1 + math.exp(min(-(math.log(p) - c) / s, 700)))
            row.append(0.23 * (0.1 + 0.9 * filling) * w / 3.5)
        rows.append(row)
    return model_pressures, widths, rows
