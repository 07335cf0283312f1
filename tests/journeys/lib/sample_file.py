#!/usr/bin/python3
"""Whole sample files (".SMP"): a writer and a reader built from the stored layouts alone.

    write_sample(path, points, adsorption_count=None, bath_temperature=77.35, po=760.0, mass=1.0,
                 line1='Journey sample', gas='N2', sample_id=None, isotherm_parts=None, density=True)
    read_sample(path) -> dict

Command line:  sample_file.py write OUT.SMP [--points N] [--po P] [--bath T] [--mass M] [--line1 TEXT]
                                [--gas N2|Ar|Kr|CO2]
               sample_file.py read FILE.SMP

points are (absolute pressure mmHg, quantity adsorbed cm3 STP/g), the adsorption branch first; adsorption_count
None makes every point an adsorption point. line1 is information line 1 (the sample identification and file
description); sample_id names the sample in its log entry (default line1); gas is one of GASES (N2, Ar, Kr, CO2),
used by the analysis adsorptive, the Po gas and the collected data's adsorptive.

The written sample keeps its free space at 0 (entered, warm and cold 0, no port volume, free-space factor 0),
so the quantity adsorbed per gram that the program derives is exactly the dose stored in column 2 divided
by the mass, and the relative pressure is p / Po with Po entered. Its compressibility tables hold the gas's
liquid molar volume about the bath temperature (density False: none), by which pore volumes are converted."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sample_records import GASES, build_subsets, decode_payload  # noqa: E402,F401
from subset_file import FormatError, check, read_container, write_container  # noqa: E402

__all__ = ["write_sample", "read_sample", "sample_bytes", "demo_points", "FormatError", "GASES"]


def sample_bytes(points, adsorption_count=None, bath_temperature=77.35, po=760.0, mass=1.0,
                 line1="Journey sample", gas="N2", sample_id=None, isotherm_parts=None, change=None, density=True):
    """change: None, or a function given the list of (subset type, payload) that answers the list written (a
    damaged file for a journey: a payload changed or cut, a subset left out). density: the gas's liquid
    density in the compressibility tables, so that pore volumes are converted; False leaves them empty."""
    points = [(float(p), float(q)) for p, q in points]
    count = len(points) if adsorption_count is None else int(adsorption_count)
    check(0 <= count <= len(points), "adsorption count %d outside 0..%d" % (count, len(points)))
    check(mass > 0 and po > 0, "mass and Po must be positive")
    subsets = build_subsets(points, count, bath_temperature, po, mass, line1, gas,
                            sample_id if sample_id is not None else line1, isotherm_parts, density)
    if change is not None:
        subsets = change(subsets)
    attributes = [(0, "K618"), (1, "V01.00"), (2, "Sample"), (3, "1" if points else "8"), (4, line1),
                  (8, "K618"), (9, "")]
    return write_container(subsets, attributes)


def write_sample(path, points, adsorption_count=None, bath_temperature=77.35, po=760.0, mass=1.0,
                 line1="Journey sample", gas="N2", sample_id=None, isotherm_parts=None, density=True):
    """isotherm_parts: None leaves the isotherm report's options to their defaults (every part); six flags
    (table, linear, logarithmic, linear absolute, logarithmic absolute, weight-percent plot) store them."""
    data = sample_bytes(points, adsorption_count, bath_temperature, po, mass, line1, gas, sample_id,
                        isotherm_parts, density=density)
    with open(path, "wb") as out:
        out.write(data)


def read_sample(path):
    """Every record of a sample file decoded by name, with the container and the raw payloads."""
    with open(path, "rb") as f:
        data = f.read()
    container = read_container(data)
    out = {"container": container, "raw": {}}
    for type_number, payload in container["payloads"].items():
        name, value = decode_payload(type_number, payload)
        out[name] = value
        out["raw"][name] = payload
    out["attributes"] = dict(container["attributes"])
    return out


def demo_points(n, po=760.0):
    """(points, adsorption count): n points, an adsorption branch rising to p/Po 0.99, then a desorption
    branch down to 0.1."""
    n = max(n, 2)
    ads = max(1, (2 * n) // 3)
    out = []
    for i in range(ads):
        rel = 0.01 + (0.99 - 0.01) * i / max(1, ads - 1)
        out.append((rel * po, 120.0 * rel / (1 + 9 * rel) * 10 + 5 * rel))
    for i in range(n - ads):
        rel = 0.95 - (0.95 - 0.1) * i / max(1, n - ads - 1)
        out.append((rel * po, 120.0 * rel / (1 + 9 * rel) * 10 + 6 * rel))
    return out, ads


def main(argv):
    import argparse
    parser = argparse.ArgumentParser(description="Writes or reads a whole sample file.")
    sub = parser.add_subparsers(dest="command", required=True)
    write = sub.add_parser("write", help="a sample with demo points: two thirds adsorption, then desorption")
    write.add_argument("path")
    write.add_argument("--points", type=int, default=50)
    write.add_argument("--po", type=float, default=760.0)
    write.add_argument("--bath", type=float, default=77.35)
    write.add_argument("--mass", type=float, default=1.0)
    write.add_argument("--line1", default="Journey sample")
    write.add_argument("--gas", default="N2", choices=sorted(GASES))
    read = sub.add_parser("read", help="prints a summary; exits 1 on a damaged file")
    read.add_argument("path")
    args = parser.parse_args(argv[1:])
    if args.command == "write":
        points, ads = demo_points(args.points, args.po)
        write_sample(args.path, points, ads, args.bath, args.po, args.mass, args.line1, args.gas)
        return 0
    try:
        s = read_sample(args.path)
    except FormatError as e:
        print("error: %s" % e)
        return 1
    c = s["container"]
    print("header version %s, %d subsets" % (c["header"]["version"], len(c["entries"])))
    for e in c["entries"]:
        print("subset %d at %d length %d" % (e["type"], e["offset"], e["length"]))
    for ident, text in c["attributes"]:
        print("attribute %d=%s" % (ident, text))
    if "info" in s:
        print("line1=%s mass=%r" % (s["info"]["lines"][0], s["info"]["mass"]["sample"]))
    if "collected" in s:
        col = s["collected"]
        print("Po=%r bath=%r points=%d adsorption=%d" % (col["po_and_t"]["entered_po"],
                                                           col["po_and_t"]["bath_temperature"],
                                                           len(col["table"]["points"]), col["adsorption_count"]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
