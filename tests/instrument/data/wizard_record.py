#!/usr/bin/python3
"""Writes an analysis wizard's stored record (little-endian, after its version byte) from its item list:
marker 1; the samples data (version 1, marker 1, u16, one file per port, trailer 1); the second and first
report destinations (version 6: i16 switch, i16 kind, i16 copies, file, i16 export switch, u16 type, i16
choice); f64 Po; f64 bath temperature; u16 PCP mode; 8 x u16 counters; the PCP text; f64 reference
volume; (version 4) method, gas and three tube files; i16 state id; for state 3 the running step's
progress (u16 1, then u16 per port). Texts: 0xE0, u16 1, u32 bytes with the terminator, UTF-16LE; files:
0xE0, u16 1, then the path as a text.
Usage: wizard_record.py VERSION STATE OUT [TEXT]"""
import struct
import sys


def text(s):
    if not s:
        return b"\xe0\x01\x00" + struct.pack("<I", 0)
    data = s.encode("utf-16-le") + b"\0\0"
    return b"\xe0\x01\x00" + struct.pack("<I", len(data)) + data


def path(p=""):
    return b"\xe0\x01\x00" + text(p)


def dest(kind, copies, output):
    return bytes([6]) + struct.pack("<hhh", output, kind, copies) + path() + struct.pack("<hHh", 0, 3, 0)


def main():
    version, state, out = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    pcp_text = sys.argv[4] if len(sys.argv) > 4 else "REF-7"
    b = bytes([version, 1])
    b += bytes([1, 1]) + struct.pack("<H", 0) + path() * 3 + bytes([1])
    b += dest(1, 2, 1) + dest(0, 1, 0)
    b += struct.pack("<ddH", 742.5, 77.35, 2)
    b += struct.pack("<8H", 4, 65535, 0, 1, 2, 3, 9, 10)
    b += text(pcp_text) + struct.pack("<d", 12.5)
    if version >= 4:
        b += path("/data/method.MTH") + path("/data/he.ADP") + path("/data/t1.STB") + path() + path("/data/t3.STB")
    b += struct.pack("<h", state)
    if state == 3:
        b += struct.pack("<HHHH", 1, 8, 1, 64)
    open(out, "wb").write(b)


if __name__ == "__main__":
    main()
