#!/usr/bin/python3
"""Degas calibration files (subset 3) by the record's table and the subset-file format alone.

Usage: ktr_cal_file.py make PATH     writes a file holding the sample record (version 1, 64 bytes)
       ktr_cal_file.py record        prints as hex the sample record
       ktr_cal_file.py payload PATH  prints as hex the subset-3 payload of a file (version byte and record)
"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "journeys", "lib"))
from subset_file import read_container, write_container  # noqa: E402

CAL = 3


def sample():
    """Dates at 0, 4, 16, 20, 40, 44 (signed, one of them past 0x7FFFFFFF); a value of its own in every float."""
    return struct.pack("<iiffiiffffiiffff", 1700000000, 1700000100, 64424600.0, 4.95e-06, 1700000200, -2,
                       252329000.0, 7717000.5, 0.002, 759.5, -2147483000, 1700000400, 981.5, 4094.0, 64424000.0,
                       268435000.0)


def main(args):
    record = sample()
    assert len(record) == 64
    if args[0] == "make":
        open(args[1], "wb").write(write_container([(CAL, bytes([1]) + record)], [(0, "Aldrane K618")]))
    elif args[0] == "record":
        print(record.hex())
    elif args[0] == "payload":
        print(read_container(open(args[1], "rb").read())["payloads"][CAL].hex())


main(sys.argv[1:])
