"""An analysis-conditions file by the subset-file format tables alone.

Usage: anc_file.py read PATH
    prints the header's version text, one line per directory entry (type, payload version byte) in
    directory order and one line per file attribute (id=text); exits 1 with a message on any
    inconsistency.
Usage: anc_file.py make DESCRIPTION [mismatch]
    prints as hex a whole file holding the attribute subset (description attribute DESCRIPTION) and a
    302 block with a version-9 conditions record (description "Tables run", collect type 2, and the
    part values of record() below); with "mismatch" the directory entry of the 302 block gives a length
    one byte short of its block header's.

As a module: make_file(description, model) gives that file's bytes with the model text as file attribute 0
(decode what the program writes with the journeys' subset-file library)."""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "journeys", "lib"))
from sample_records import pressure_point  # noqa: E402
from subset_file import (FormatError, HEADER_SIZE, SIGNATURE, attribute_record, block, cstr,  # noqa: E402
                         directory_record, f64, read_container, u16)


def fail(message):
    print("error: " + message)
    sys.exit(1)


def point(relative, step_start, ids=()):
    return pressure_point(0.0, relative, 0.0, ids=ids, step_start=step_start, step_pressure=1.0, dose_increment=1.0)


def record():
    """The analysis-conditions record, version 9: the description, the collect type, then the parts
    (each its own version byte and members) and the absolute-pressure flag."""
    preparation = (b"\x08" + u16(0) + f64(5.0, 10.0, 2.5) + u16(0, 0, 0, 0) + f64(10.0, 10.0, 5.0) + u16(0) +
                   f64(90.0, 10.0, 100.0) + b"\x03" + u16(0) + struct.pack("<i", 0))
    free_space = b"\x05" + u16(2, 1) + f64(0.1) + u16(0) + f64(180.0, 17.5, 46.25, 0.1, 16.0, 45.0)
    equilibration = b"\x03" + u16(1) + (u16(15) + f64(1.0)) + (u16(5) + f64(0.0)) * 9 + u16(600, 0, 10)
    backfill = b"\x03" + u16(1, 1) + cstr("He")
    table = (b"\x07" + u16(2, 0) + point(0.0, 0.0) + point(0.05, 0.0, (103,)) + point(0.3, 0.05) + u16(0) +
             u16(0))
    pressure_options = b"\x05" + u16(0) + f64(5.0, 0.0, 1.0) + u16(1) + f64(0.5) + u16(0) + f64(10.0, 5.0, 2.5,
                                                                                              6.0, 600.0)
    dose_options = (b"\x02" + u16(1) + b"\x02" + f64(0.1) + u16(1) + f64(2.5, 0.0) + u16(0) +
                    f64(0.01, 0.0, 999.0))
    psat_table = b"\x02" + struct.pack("<I", 2) + f64(150.0, 80.0, 760.0, 87.3)
    po_and_t = (b"\x09" + u16(0, 0) + f64(120.0, 760.0, 87.3, 760.0, 295.15) + cstr("Ar") + cstr("Argon") +
                psat_table + f64(950.0, 760.0))
    return (b"\x09" + cstr("Tables run") + u16(2) + preparation + free_space + equilibration + backfill + table +
            pressure_options + dose_options + po_and_t + u16(1))


def make_file(description, model="Aldrane K618", mismatch=False):
    attributes = [(0, model), (1, "V01.00"), (2, "AnlCond"), (4, description)]
    body = b""
    entries = []
    for type_number, payload in ((100, attribute_record(attributes)), (302, record())):
        entries.append((type_number, HEADER_SIZE + len(body), len(payload)))
        body += block(type_number, payload)
    if mismatch:
        entries[1] = (302, entries[1][1], entries[1][2] - 1)
    directory = directory_record(entries)
    header = SIGNATURE + b"0200" + struct.pack("<iiII", 0, 0, HEADER_SIZE + len(body), len(directory))
    return header + body + block(101, directory)


def main(path):
    try:
        container = read_container(open(path, "rb").read())
    except FormatError as error:
        fail(str(error))
    print("version " + container["header"]["version"])
    for entry in container["entries"]:
        print("subset %d version %d" % (entry["type"], container["payloads"][entry["type"]][0]))
    for ident, text in container["attributes"]:
        print("attribute %d=%s" % (ident, text))


if __name__ == "__main__":
    if sys.argv[1] == "read":
        main(sys.argv[2])
    else:
        print(make_file(sys.argv[2], mismatch=len(sys.argv) > 3 and sys.argv[3] == "mismatch").hex())
