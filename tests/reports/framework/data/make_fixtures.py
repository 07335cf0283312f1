#!/usr/bin/python3
"""Writes the record fixtures of the report framework tests from the stored layouts (little-endian)."""
import os
import struct
import sys
from pathlib import Path

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "journeys", "lib"))
from subset_file import cstr  # noqa: E402



def narrow(text, width):
    data = text.encode("cp1252")
    return data + b"\0" * (width - len(data))


def ids(values):
    return struct.pack("<30H", *(list(values) + [0] * (30 - len(values))))


def overlay_v5(names):
    body = b""
    for i in range(25):
        body += cstr(names[i] if i < len(names) else "") + cstr("")
    return b"\x05" + body


def overlay_v1(names):
    return b"\x01" + b"".join(narrow(names[i] if i < len(names) else "", 80) for i in range(3))


def overlay_v3(names, companions):
    return b"\x03" + b"".join(narrow(names[i], 80) + narrow(companions[i], 80) for i in range(8))


def imported_list():
    body = cstr("Hg") + struct.pack("<I2d", 2, 1000.0, 500.0) + struct.pack("<Id", 1, 0.1) + struct.pack("<2d", 0.0, 0.0)
    return b"\x01" + struct.pack("<I", 1) + b"\x02" + body


def legacy_list_block():
    # 1 byte, count 2, 2 bytes, one text, then two texts (one wide, one narrow).
    return b"\x07" + struct.pack("<H", 2) + b"\0\0" + narrow("head", 80) + cstr("first") + narrow("second", 80)


def base_fields(sub, count, selected, name):
    out = b""
    if sub is not None:
        out += struct.pack("<H", sub)
    out += struct.pack("<H", count) + ids(selected)
    s = sub or 0
    if s >= 4:
        out += cstr(name)
    elif s >= 2:
        out += cstr(name) + cstr("dropped")
    else:
        out += narrow(name, 41) + narrow("dropped", 51)
    out += struct.pack("<HH", 1, 0)
    if 1 <= s <= 3:
        out += struct.pack("<HH", 9, 9)
        out += narrow("old", 256) if s == 1 else cstr("old")
        out += struct.pack("<2d", 1.0, 2.0)
    return out


def options(version, sub, selected, name, overlay, count=None):
    count = len(selected) if count is None else count
    out = bytes([version]) + base_fields(sub, count, selected, name) + overlay
    s = sub or 0
    if s <= 2:
        out += legacy_list_block()
    out += struct.pack("<dH", 7.5, 1)
    if version == 4:
        out += imported_list()
    return out


def options_v1(selected, name):
    out = b"\x01" + struct.pack("<H", len(selected)) + ids(selected)
    out += narrow(name, 41) + narrow("dropped", 51) + struct.pack("<dH", 6.0, 1) + struct.pack("<HH", 0, 0)
    return out + overlay_v1(["OLD1.SMP"]) + legacy_list_block()


def import_record(size, name, bytes_set, floats=()):
    """A foreign or older instrument record: the leading name text, set bytes and single floats."""
    out = bytearray(size)
    out[0:len(name)] = name.encode("cp1252")
    for offset, value in bytes_set:
        out[offset] = value
    for offset, value in floats:
        out[offset:offset + 4] = struct.pack("<f", value)
    return bytes(out)


def main(folder):
    files = {
        "range_v1_absolute.bin": b"\x01" + struct.pack("<2d2H", 10.0, 5.0, 0, 0),
        "range_v1_relative.bin": b"\x01" + struct.pack("<2d2H", 0.05, 1.5, 0, 0),
        "range_v2.bin": b"\x02" + struct.pack("<2dH", 0.3, 0.05, 1),
        "plotdata_default.bin": b"\x01" + struct.pack("<5H", 1, 1, 1, 1, 0) + struct.pack("<H2d", 2, 0.0, 0.0)
        + struct.pack("<H2d", 2, 1.0, 1000.0),
        "overlay_v1.bin": overlay_v1(["A.SMP", "B.SMP", "C:\\Data\\C.SMP"]),
        "overlay_v3.bin": overlay_v3([f"N{i}.SMP" for i in range(8)], [f"c{i}" for i in range(8)]),
        "overlay_v4.bin": b"\x04" + b"".join(cstr(f"W{i}.SMP") + cstr("") for i in range(8)),
        "options_v4.bin": options(4, 4, [102, 123, 103], "Mine", overlay_v5(["/data/O1.SMP"])),
        "options_v4_written.bin": options(4, 4, [102, 103], "Mine", overlay_v5(["/data/O1.SMP"])),
        "options_v4_count40.bin": options(4, 4, [102], "Many", overlay_v5([]), count=40),
        "options_v2.bin": options(2, None, [103], "abc", overlay_v1(["V2.SMP"])),
        "options_v1.bin": options_v1([103, 102, 103], "one"),
        "parts.bin": b"\x01" + struct.pack("<H", 3) + struct.pack("<H", 0) + b"\x01" + struct.pack("<H", 1)
        + struct.pack("<H", 1) + struct.pack("<H", 0) + b"\x01" + struct.pack("<H", 0),
    }
    # KVX: BET and t-plot asked for, pore distribution on with branch flags 2 (desorption only).
    files["import_kvx.bin"] = import_record(19604, "", [(8296, 1), (8299, 1), (8349, 1), (8372, 2), (8464, 1)])
    # The older records: the report block that starts at byte 202 of the 3072-byte data record.
    block = 3072 - 202
    extended = [(36, 1), (38, 1), (66, 1), (40, 1), (43, 1), (44, 1), (47, 1)]
    files["import_extended_d15.bin"] = import_record(block, "Imported", extended, [(398, 15.0)])
    files["import_extended_d6.bin"] = import_record(block, "Imported", extended, [(398, 6.35)])
    # A name that fills its 25 bytes up to the first request byte.
    files["import_basic.bin"] = import_record(block, "Basic record of 25 chars!",
                                              [(25, 1), (26, 1), (27, 1), (53, 1), (71, 1), (29, 1), (33, 1)])
    for sub in range(4):
        files[f"options_v3_sub{sub}.bin"] = options(3, sub, [102], f"sub{sub}", overlay_v1(["S.SMP"]))
    for name, data in files.items():
        (Path(folder) / name).write_bytes(data)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parent)
