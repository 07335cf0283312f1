#!/usr/bin/python3
"""Writes a summary pass/fail entry from its record table, as hex on stdout.

Usage: pass_fail.py v2|v1 enabled kind lower_on upper_on ads des lower upper upper_message lower_message
"""
import struct
import sys


def cstr(text):
    if not text:
        return struct.pack('<BHI', 0xE0, 1, 0)
    body = text.encode('utf-16-le') + b'\0\0'
    return struct.pack('<BHI', 0xE0, 1, len(body)) + body


version, enabled, kind, lower_on, upper_on, ads, des, lower, upper, upper_text, lower_text = sys.argv[1:12]
head = struct.pack('<HHHHdddd', int(enabled), int(kind), int(lower_on), int(upper_on), float(ads), float(des),
                   float(lower), float(upper))
if version == 'v2':
    record = struct.pack('<B', 2) + head + cstr(upper_text) + cstr(lower_text)
else:
    record = struct.pack('<B', 1) + head + upper_text.encode('latin-1').ljust(80, b'\0') + \
        lower_text.encode('latin-1').ljust(80, b'\0')
print(record.hex())
