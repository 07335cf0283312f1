#!/usr/bin/python3
"""Reads an instrument log file: records of u16 version (0 to 2), the text (versions 0 and 2: byte 0xE0,
u16 1, u32 byte count with the terminating zero, UTF-16LE; version 1: u16 n and n narrow bytes), u16
category and the time as nine i16 fields of a C tm. Prints one line per record:
category|text|sec min hour mday mon year wday yday isdst"""
import struct
import sys


def main(path):
    data = open(path, 'rb').read()
    pos = 0
    while pos < len(data):
        (version,) = struct.unpack_from('<H', data, pos)
        pos += 2
        if version > 2:
            raise SystemExit('version %d' % version)
        if version == 1:
            (n,) = struct.unpack_from('<H', data, pos)
            text = data[pos + 2:pos + 2 + n].decode('cp1252')
            pos += 2 + n
        else:
            marker, wide, count = struct.unpack_from('<BHI', data, pos)
            if marker != 0xE0 or wide != 1 or count % 2:
                raise SystemExit('bad text at %d' % pos)
            raw = data[pos + 7:pos + 7 + count]
            if count and raw[-2:] != b'\0\0':
                raise SystemExit('unterminated text at %d' % pos)
            text = raw[:-2].decode('utf-16-le') if count else ''
            pos += 7 + count
        (category,) = struct.unpack_from('<H', data, pos)
        fields = struct.unpack_from('<9h', data, pos + 2)
        pos += 2 + 18
        print('%d|%s|%s' % (category, text, ' '.join(str(f) for f in fields)))
    if pos != len(data):
        raise SystemExit('trailing bytes')


main(sys.argv[1])
