#!/usr/bin/python3
"""Writes the firmware image of the demonstration analyzer: a memory image whose u32 at offset 8
(little-endian) less 0x3E00000 is the offset of its 32-byte version text "Demo Application".
Usage: demo-firmware.py <output file>"""
import os
import struct
import sys

SIZE = 65536
TEXT_AT = 256
VERSION = b'Demo Application'


def image():
    data = bytearray((i * 31 + i // 256) & 0xFF for i in range(SIZE))
    struct.pack_into('<I', data, 8, 0x3E00000 + TEXT_AT)
    data[TEXT_AT:TEXT_AT + 32] = VERSION.ljust(32, b'\0')
    return bytes(data)


def main(path):
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    tmp = path + '.tmp'
    with open(tmp, 'wb') as out:
        out.write(image())
    os.replace(tmp, path)


if __name__ == '__main__':
    main(sys.argv[1])
