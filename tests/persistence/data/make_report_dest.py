#!/usr/bin/python3
"""Writes the report destination records of versions 1 to 6 (little-endian) for ReportDestTest."""
import struct
import sys
from pathlib import Path


def cstr(text):
    data = text.encode("utf-16-le") + b"\0\0" if text else b""
    return b"\xe0" + struct.pack("<HI", 1, len(data)) + data


def file_spec(path):
    return b"\xe0" + struct.pack("<H", 1) + cstr(path)


def record(version):
    out = bytes([version])
    out += b"\x09" if version == 1 else struct.pack("<h", 1)  # output switch
    out += struct.pack("<h", 2)  # kind: file
    if version >= 2:
        out += struct.pack("<h", 4)  # copies
    out += file_spec("/data/out/R1.XLS")
    if version == 3:
        out += cstr("dropped")
    if version >= 5:
        out += struct.pack("<hH", 1, 1)  # export switch, XLS
    if version >= 6:
        out += struct.pack("<h", 2)  # choice
    return out


def main(folder):
    for version in range(1, 7):
        (Path(folder) / f"report_dest_v{version}.bin").write_bytes(record(version))
    # A version-5 record whose file type is 0.
    (Path(folder) / "report_dest_type0.bin").write_bytes(record(5)[:-2] + struct.pack("<H", 0))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parent)
