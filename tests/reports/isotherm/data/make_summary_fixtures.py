#!/usr/bin/python3
"""Writes summary report-type records (subset 306) of several versions from their specified layout."""
import struct
from pathlib import Path

HERE = Path(__file__).parent


def cstr(text):
    if not text:
        return struct.pack('<BHI', 0xE0, 1, 0)
    body = (text + '\0').encode('utf-16-le')
    return struct.pack('<BHI', 0xE0, 1, len(body)) + body


def entry(enabled, kind, lower_on, upper_on, lower, upper, upper_text='', lower_text=''):
    return (struct.pack('<BHHHHdddd', 2, enabled, kind, lower_on, upper_on, 0.3, 0.3, lower, upper) + cstr(upper_text) +
            cstr(lower_text))


def legacy_header():
    return b'Summary'.ljust(80, b'\0') + b'Old'.ljust(80, b'\0') + struct.pack('<iHH', 5, 1, 2)


def u16(*values):
    return struct.pack('<%dH' % len(values), *values)


ENTRIES = (entry(1, 1, 1, 0, 100.0, 0.0, '', 'too small') + entry(1, 12, 0, 1, 0.0, 50.0, 'too wide') +
           entry(0, 0, 0, 0, 0.0, 0.0) + entry(1, 19, 1, 1, 20.0, 500.0))


def body(version, single_point=1):
    b = u16(1, single_point)
    if version >= 8:
        b += struct.pack('<d', 0.2)
    b += u16(1, 0, 1, 0, 1, 0) + u16(1) + struct.pack('<d', 0.9) + u16(0) + struct.pack('<d', 0.97)
    b += u16(1, 0, 1, 1, 0, 1)            # members 14-19
    if version >= 3:
        b += u16(0, 1, 0)                 # Freundlich, Temkin, alpha-s
    if version >= 4:
        b += u16(1, 0)                    # DFT pore size, surface energy
    if version >= 6:
        b += u16(0)                       # nanoparticle
    b += u16(1, 0, 1, 0, 1, 0, 1, 0, 1)   # HK, Dubinin, MP
    if version >= 5:
        b += ENTRIES
    if version >= 7:
        b += u16(0, 1, 0, 1, 0, 1)        # Dollimore-Heal
    if version >= 9:
        b += u16(0)                       # dual model
    if version >= 11:
        b += u16(0)                       # porosity
    return b


(HERE / 'summary_v11.bin').write_bytes(bytes([11]) + body(11))
(HERE / 'summary_v7.bin').write_bytes(bytes([7]) + legacy_header() + body(7, single_point=0))
(HERE / 'summary_v4.bin').write_bytes(bytes([4]) + legacy_header() + body(4))
(HERE / 'summary_v1.bin').write_bytes(bytes([1]) + legacy_header() + u16(0))
