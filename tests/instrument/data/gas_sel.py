#!/usr/bin/python3
"""The gas-selection record (subset 1471) written from its layout: a version byte, then the three gas names.

Version 2 holds each name in the text's binary form: marker 0xE0, u16 1, u32 byte count (0 for an empty text,
else two per character plus the two bytes of the terminating zero), the UTF-16LE characters and a zero
character. Version 1 holds each name as six 8-bit characters.

    gas_sel.py 2 N2 Ar ""      prints the record as hex
    gas_sel.py 1 "N2    " Ar Kr
"""
import struct
import sys


def text(name):
    if not name:
        return struct.pack("<BHI", 0xE0, 1, 0)
    data = name.encode("utf-16-le") + b"\0\0"
    return struct.pack("<BHI", 0xE0, 1, len(data)) + data


def record(version, names):
    if version == 1:
        return bytes([1]) + b"".join(n.encode("cp1252").ljust(6, b"\0")[:6] for n in names)
    return bytes([2]) + b"".join(text(n) for n in names)


if __name__ == "__main__":
    print(record(int(sys.argv[1]), sys.argv[2:5]).hex())
