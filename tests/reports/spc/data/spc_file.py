#!/usr/bin/python3
"""The old SPC data file ("SPC_DATA.dat") and the SPC options files converted from it, by the subset-file
format tables alone.

Usage: spc_file.py old PATH [CASE]
    writes an old data file: the variable list (subset 575: ids 108, a two-byte marker entry, 135, -3, 110)
    and the regression (576) and control-chart (577) records. CASE "notable" clears the table flag of both,
    "noy" leaves the regression without y variables, "windows" stores the sample as "C:\\Data\\a.SMP",
    "cut" ends the regression record inside its header.
Usage: spc_file.py read PATH
    prints the options record of an "*.SPC" file (subset 580), the tabular report (582) and chart set 3001
    (583) as "key value" lines; exits 1 with a message on any inconsistency."""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "journeys", "lib"))
from subset_file import FormatError, Reader, cstr, read_container, write_container  # noqa: E402


def spec(path):
    return b"\xe0" + struct.pack("<H", 1) + cstr(path)


def dest(kind, path):
    # Destination record version 6: output switch, kind, copies, the export file, export switch, file type
    # (3, the PDF), choice.
    return bytes([6]) + struct.pack("<hhh", 0, kind, 1) + spec(path) + struct.pack("<hHh", 0, 3, 0)


def samples(paths, folder=0):
    return bytes([3]) + struct.pack("<HH", folder, len(paths)) + b"".join(spec(p) for p in paths)


def axis(automatic, low, high):
    return bytes([2]) + struct.pack("<HddH", automatic, low, high, 0)


def header(table, recollect, sample):
    return (dest(2, "/out/*.PDF") + struct.pack("<H", 7) + cstr("old title") + struct.pack("<H", 9) +
            cstr("old text") + struct.pack("<HHdd", table, recollect, 0.2, 2.5) + samples([sample]))


def old_file(case=""):
    table = 0 if case == "notable" else 1
    sample = "C:\\Data\\a.SMP" if case == "windows" else "/data/a.SMP"
    # 575: a dropped byte, the count, per entry a marker and only after marker 0 the id and two numbers.
    entries = [(0, 108), (1, None), (0, 135), (0, -3), (0, 110)]
    variables = bytes([1]) + bytes([0]) + struct.pack("<H", len(entries))
    for marker, vid in entries:
        variables += struct.pack("<H", marker)
        if marker == 0:
            variables += struct.pack("<hdd", vid, 1.0, 2.0)
    ys = [0, 0, 0] if case == "noy" else [135, -2, 108]
    regression = bytes([1]) + header(table, 0, sample) + struct.pack("<Hhdd", 1, 110, 0.0, 0.0) + axis(0, 1.0, 2.0)
    for y in ys:
        regression += struct.pack("<hdd", y, 0.0, 0.0) + axis(1, 0.0, 1.0)
    if case == "cut":
        regression = regression[:40]
    control = bytes([1]) + header(table, 1, sample) + struct.pack("<H", 3)
    for i, y in enumerate([108, 0, 110]):
        # centre kind, limit kind, n, centre, upper, lower
        control += struct.pack("<hdd", y, 0.0, 0.0) + axis(1, 0.0, 1.0)
        control += struct.pack("<HH4d", 2 - i % 2, 1 + i % 2, 3.0 + i, 10.0 * i, 20.0 + i, 1.0 + i)
    return write_container([(575, variables), (576, regression), (577, control)], [(0, "Aldrane K618")])


def read_options(payload, out):
    r = Reader(payload, "580")
    out["version"] = r.u8()
    sub, count = r.u16(), r.u16()
    selected = [r.u16() for _ in range(30)]
    out["selected"] = selected[:count]
    out["name"] = r.cstr()
    r.u16(), r.u16()
    r.u8()
    for _ in range(50):
        r.cstr()
    out["recollect"], out["labels"] = r.u16(), r.u16()
    r.u8()
    out["folder"], files = r.u16(), r.u16()
    paths = []
    for _ in range(files):
        r.take(3)
        paths.append(r.cstr())
    out["samples"] = paths
    r.u8(), r.u8()
    out["variables"] = []
    for _ in range(r.u32()):
        vid, first, second = r.unpack("Hdd")
        out["variables"].append(vid)
    r.u8()
    out["output"], out["dest"], out["copies"] = r.unpack("hhh")
    r.take(3)
    r.cstr()
    out["filetype"] = r.unpack("hHh")[1]
    r.u8()
    out["records"] = r.u16()
    r.end()


def read_chart(payload, out):
    r = Reader(payload, "583")
    r.u8()
    out["chart"], out["xkind"], out["xvar"] = r.unpack("HHH")
    r.take(1 + 20)
    out["ys"] = list(r.unpack("3H"))
    r.take(3 * 21)
    controls = []
    for _ in range(3):
        r.u8()
        controls.append(r.unpack("HH4d"))
    out["controls"] = controls
    r.end()


def read_table(payload, out):
    r = Reader(payload, "582")
    r.u8()
    out["rows"] = r.u16()
    out["ids"] = [r.u16() for _ in range(r.u32())]
    r.end()


def main(path):
    try:
        container = read_container(open(path, "rb").read())
        out = {}
        read_options(container["payloads"][580], out)
        read_table(container["payloads"][582], out)
        read_chart(container["payloads"][583], out)
        out["attributes"] = dict(container["attributes"])
    except (FormatError, KeyError) as error:
        print("error: %s" % error)
        sys.exit(1)
    for key in sorted(out):
        print(key, out[key])


if __name__ == "__main__":
    if sys.argv[1] == "old":
        open(sys.argv[2], "wb").write(old_file(sys.argv[3] if len(sys.argv) > 3 else ""))
    else:
        main(sys.argv[2])
