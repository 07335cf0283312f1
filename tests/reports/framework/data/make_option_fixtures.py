#!/usr/bin/python3
"""Writes the option record fixtures (data/options/) from the stored layouts, little-endian."""
import struct
import sys
from pathlib import Path


def cstr(text):
    """A text in its binary form: 0xE0, version 1, byte count (0 when empty), UTF-16LE with terminator."""
    if not text:
        return struct.pack("<BHI", 0xE0, 1, 0)
    data = (text + "\0").encode("utf-16-le")
    return struct.pack("<BHI", 0xE0, 1, len(data)) + data


def narrow(text, width):
    data = text.encode("cp1252")
    return data + b"\0" * (width - len(data))


def plot_body(flags=(1, 1, 1, 1, 0), low=(0.0, 0.0), high=(1.0, 1000.0)):
    return struct.pack("<5H", *flags) + struct.pack("<H2d", 2, *low) + struct.pack("<H2d", 2, *high)


def ads_entry(name, v0, v1):
    return b"\xe0" + cstr(name) + struct.pack("<2d", v0, v1)


def ads(entries, version=1):
    entries = list(entries) + [("", 0.0, 0.0)] * (8 - len(entries))
    return bytes([version]) + b"".join(ads_entry(*e) for e in entries)


def plot_fixtures():
    custom = plot_body((0, 1, 0, 1, 1), (2.0, 0.5), (300.0, 80.0))
    return {
        "plot_default.bin": b"\x01" + plot_body(),
        "plot_overlay.bin": b"\x01" + custom + struct.pack("<H", 3),
        "plot_bjh_v2.bin": b"\x02" + custom + struct.pack("<3H", 8, 1, 5),
        "plot_bjh_v1.bin": b"\x01" + custom + struct.pack("<2H", 8, 1),
        "plot_hk_v2.bin": b"\x02" + custom + struct.pack("<Hi", 1, 4),
        "plot_hk_v1.bin": b"\x01" + custom + struct.pack("<H", 1),
        "plot_dub_v1.bin": b"\x01" + custom + struct.pack("<2d", 0.25, 7.5),
        "plot_dub_v2.bin": b"\x02" + custom,
        "plot_v2.bin": b"\x02" + plot_body(),
    }


def ads_fixtures():
    oldest = b"\x01" + narrow("N2", 8) + struct.pack("<2d", 9.53, 0.5) + b"".join(
        ads_entry("", 0.0, 0.0) for _ in range(7))
    full = ads([("N2", 9.53, 0.0), ("Ar", 10.44, 0.0), ("CO2", 0.461, 1.0)])
    three = b"\x01" + ads_entry("N2", 9.53, 0.0) + ads_entry("Ar", 10.44, 0.0) + ads_entry("CO2", 0.461, 1.0)
    return {
        "ads_empty.bin": ads([]),
        "ads_bjh.bin": ads([("N2", 9.53, 0.0), ("Ar", 10.44, 0.0)]),
        "ads_three.bin": full,
        "ads_oldest.bin": oldest,
        "ads_oldest_written.bin": ads([("N2", 9.53, 0.5)]),
        "ads_cut_fourth.bin": three + ads_entry("Kr", 1.0, 2.0)[:10],
        "ads_v2.bin": ads([], version=2),
    }


def dft_fixtures():
    head = struct.pack("<3Hd", 1, 0, 1, 77.35)
    texts = ["N2", "Carbon Slit", "Data entry µm", "Fourth text"]
    reg_defaults = [0, 0.00001, 0.0000316, 0.0001, 0.000316, 0.001, 0.00316, 0.01, 0.0316, 0.1, 0.316, 1, 3.16,
                    10, 0.2]
    values = [0.5 * i for i in range(15)]
    return {
        "dft_spec_v2.bin": b"\x02" + head + b"".join(cstr(t) for t in texts),
        "dft_spec_v1.bin": b"\x01" + head + b"".join(narrow(t, w) for t, w in zip(texts, (4, 40, 40, 128))),
        "dft_spec_v3.bin": b"\x03" + head + b"".join(cstr(t) for t in texts),
        "dft_reg_default.bin": b"\x03" + struct.pack("<H15dH", 0, *reg_defaults, 1),
        "dft_reg_v3.bin": b"\x03" + struct.pack("<H15dH", 9, *values, 0),
        "dft_reg_v2.bin": b"\x02" + struct.pack("<H15d", 9, *values),
        "dft_reg_v1.bin": b"\x01" + struct.pack("<H5d", 3, 0.0, 0.5, 0.25, 0.0042, 0.75),
        "dft_reg_v1_type9.bin": b"\x01" + struct.pack("<H5d", 9, 0.0, 0.5, 0.25, 0.0042, 0.75),
        "dft_reg_type20.bin": b"\x03" + struct.pack("<H15dH", 20, *values, 1),
        "dft_reg_v4.bin": b"\x04" + struct.pack("<H15dH", 0, *values, 1),
    }


def data_set(name, sizes, values, first=None, last=None, version=2):
    body = cstr(name) + struct.pack("<I", len(sizes)) + struct.pack("<%dd" % len(sizes), *sizes)
    body += struct.pack("<I", len(values)) + struct.pack("<%dd" % len(values), *values)
    if version >= 2:
        body += struct.pack("<2d", first, last)
    return bytes([version]) + body


def pore_fixtures():
    one = data_set("Hg run", [1000.0, 500.0, 100.0], [0.1, 0.15], 0.02, 0.0)
    two = data_set("Second", [400.0, 40.0], [0.5], 0.0, 0.75)
    return {
        "pore_set_v2.bin": one,
        "pore_set_v1.bin": data_set("Old", [1000.0, 500.0, 100.0], [0.02, 0.1, 0.15], version=1),
        "pore_set_v1_uneven.bin": data_set("Odd", [1000.0, 500.0, 100.0], [0.1, 0.15, 0.2, 0.3], version=1),
        "pore_set_v3.bin": b"\x03" + one[1:],
        "pore_list_two.bin": b"\x01" + struct.pack("<I", 2) + one + two,
        "pore_list_26.bin": b"\x01" + struct.pack("<I", 26) + one * 26,
    }


def main(folder):
    files = {}
    files.update(plot_fixtures())
    files.update(ads_fixtures())
    files.update(dft_fixtures())
    files.update(pore_fixtures())
    folder.mkdir(parents=True, exist_ok=True)
    for name, data in files.items():
        (folder / name).write_bytes(data)


if __name__ == "__main__":
    main(Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).parent / "options")
