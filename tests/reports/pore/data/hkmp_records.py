#!/usr/bin/python3
"""Writes Horvath-Kawazoe (subset 317) and MP (subset 318) option records from their stored layouts, as
hex on stdout.

Usage: hkmp_records.py hk_v6 | hk_v6_repair | hk_v5 | hk_v4 | hk_v3 | hk_v2 | hk_v1 | mp_v4 | mp_v4_curve7 |
       mp_v3 | mp_v2 | mp_v1
"""
import struct
import sys

import bjh_records as b
import hk_records as h


def hk_plot(kind, overlay=0, version=2, flags=(1, 1, 1, 1, 0), low=(0.0, 0.0), high=(1.0, 1000.0)):
    body = struct.pack('<5H', *flags) + b.corner(*low) + b.corner(*high) + struct.pack('<h', overlay)
    return bytes([version]) + body + (struct.pack('<i', kind) if version > 1 else b'')


HK_PARAMS = h.record('v3')
HK_COLUMNS = b.columns([2, 1, 3, 4, 5, 0])
HK_RANGE = b.pressure_range(1e-7, 0.15)


def hk(version, kinds=(2, 3)):
    out = bytes([version])
    if version < 6:
        out += b.legacy_header()
    plots = hk_plot(kinds[0], 4) + hk_plot(kinds[1], 1, flags=(0, 1, 0, 0, 0), low=(20.0, 0.5), high=(4.0, 0.0))
    if version == 1:
        entries = [('Ar', 3.3, 2.9), ('Xe', 9.0, 9.0)]
        old = b.ads(entries)[1:]  # the eight entries without the table's version byte
        return (out + struct.pack('<3d', 3.1, 2.7, 3.49) + struct.pack('<4H', 1, 0, 1, 1) + struct.pack('<H', 0) +
                HK_COLUMNS + old + plots)
    out += struct.pack('<4H', 1, 0, 1, 1) + struct.pack('<H', 0) + struct.pack('<H', 1) + struct.pack('<d', 2.5e-43)
    out += struct.pack('<2H', 2, 1) + HK_PARAMS + HK_COLUMNS + plots
    if version in (3, 4):
        out += struct.pack('<4H', 0, 2, 7, 0)
    if version >= 3:
        out += HK_RANGE
    if version >= 4:
        out += struct.pack('<H', 1)
    return out


def mp_plot(kind, overlay=0, version=2):
    return hk_plot(kind, overlay, version)


MP_COLUMNS = b.columns([8, 9, 4, 5, 6, 0])


def mp(version, curve=0, kinds=(2, 3, 4, 5)):
    out = bytes([version])
    if version < 4:
        out += b.legacy_header()
    out += struct.pack('<H', curve) + b.HALSEY + b.HARKINS + struct.pack('<6H', 1, 1, 0, 1, 0, 1) + MP_COLUMNS
    out += mp_plot(kinds[0], 1) + mp_plot(kinds[1], 4) + mp_plot(kinds[2], 6) + mp_plot(kinds[3], 0)
    if version == 2:
        out += struct.pack('<6H', 9, 4, 3, 2, 1, 9)
    if version >= 2:
        out += b.pressure_range(0.05, 0.6)
    return out


def hk_journey_record(parts=(1, 1, 0, 0), overlay=0):
    """Version 6 with the default options and the given parts: slit pores, the calculated interaction
    parameter, the preset parameters, the default columns and plots (the first with the overlay choice), the
    range 1e-9 to 0.18."""
    return (bytes([6]) + struct.pack('<4H', *parts) + struct.pack('<HHd', 0, 0, 3.49e-43) + struct.pack('<2H', 0, 0) +
            HK_PARAMS + b.columns([2, 1, 3, 4, 5, 6]) + hk_plot(2, overlay) + hk_plot(3) +
            b.pressure_range(1e-9, 0.18) + struct.pack('<H', 0))


def mp_journey_record(parts=(1, 1, 0, 1, 0, 0), overlay=1):
    """Version 4 with the Harkins-Jura curve, the default columns, plots 1 and 3 of the cumulative pore
    volume (the first with the overlay choice), plots 2 and 4 of their default kinds, the range 0 to 0.3."""
    return (bytes([4]) + struct.pack('<H', 1) + b.HALSEY + b.HARKINS + struct.pack('<6H', *parts) +
            b.columns([8, 9, 1, 2, 3, 4]) + mp_plot(2, overlay) + mp_plot(3) + mp_plot(2) + mp_plot(5) +
            b.pressure_range(0.0, 0.3))


KINDS = {
    'hk_v6': lambda: hk(6),
    'hk_v6_repair': lambda: hk(6, (1, 9)),
    'hk_v5': lambda: hk(5),
    'hk_v4': lambda: hk(4),
    'hk_v3': lambda: hk(3),
    'hk_v2': lambda: hk(2),
    'hk_v1': lambda: hk(1),
    'mp_v4': lambda: mp(4),
    'mp_v4_curve7': lambda: mp(4, 7, (2, 9, 1, 5)),
    'mp_v3': lambda: mp(3),
    'mp_v2': lambda: mp(2),
    'mp_v1': lambda: mp(1),
    'hk_journey': hk_journey_record,
}

if __name__ == '__main__':
    sys.stdout.write(KINDS[sys.argv[1]]().hex() + '\n')
