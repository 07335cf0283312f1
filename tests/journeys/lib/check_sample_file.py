#!/usr/bin/python3
"""Checks of the sample-file library: a written sample reads back with the values asked for, and the reader
refuses damaged files. Exits 1 with the failed checks listed."""
import os
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sample_file  # noqa: E402
import subset_file  # noqa: E402

FAILURES = []


def expect(condition, what):
    if not condition:
        FAILURES.append(what)


def refused(data):
    try:
        path = os.path.join(FOLDER, "damaged.SMP")
        with open(path, "wb") as f:
            f.write(data)
        sample_file.read_sample(path)
    except subset_file.FormatError as error:
        return str(error)
    return None


def entry(container, type_number):
    return next(e for e in container["entries"] if e["type"] == type_number)


def with_payload(data, type_number, payload):
    """The same sample with one subset's payload replaced, blocks and directory laid out again."""
    c = subset_file.read_container(data)
    subsets = [(e["type"], payload if e["type"] == type_number else c["payloads"][e["type"]])
               for e in c["entries"] if e["type"] != 100]
    return subset_file.write_container(subsets, c["attributes"])


POINTS = [(7.5, 1.25), (76.0, 20.5), (380.0, 55.125), (745.0, 130.0), (400.0, 90.0), (60.0, 30.0)]

with tempfile.TemporaryDirectory() as FOLDER:
    path = os.path.join(FOLDER, "a.SMP")
    sample_file.write_sample(path, POINTS, 4, bath_temperature=87.3, po=752.0, mass=0.5, line1="Check 1", gas="Ar")
    s = sample_file.read_sample(path)
    col = s["collected"]
    expect(s["info"]["lines"][0] == "Check 1" and s["attributes"][4] == "Check 1", "line 1 and attribute 4")
    expect(s["info"]["mass"]["sample"] == 0.5, "mass")
    expect(col["po_and_t"]["entered_po"] == 752.0 and col["po_and_t"]["bath_temperature"] == 87.3, "Po and bath")
    expect(col["adsorption_count"] == 4 and len(col["table"]["points"]) == 6, "point and adsorption counts")
    expect([p["columns"][0] for p in col["table"]["points"]] == [p for p, _ in POINTS], "absolute pressures")
    expect([p["columns"][2] for p in col["table"]["points"]] == [q * 0.5 for _, q in POINTS], "doses")
    expect(col["free_space"]["method"] == 2 and col["free_space"]["entered_cold"] == 0.0 and
           col["free_space_factor"] == 0.0, "zero entered free space")
    expect(s["adsorptive"]["mnemonic"] == "Ar" and s["conditions"]["po_and_t"]["mnemonic"] == "Ar", "gas")
    expect(s["report_options"]["selected"] == [102], "isotherm report selected")
    expect(s["degas"]["description"] and s["tube"]["description"] and s["log"]["entries"], "the other parts")
    sample_file.write_sample(path, POINTS, isotherm_parts=(1, 0, 0, 0, 0, 1))
    parts = sample_file.read_sample(path)["isotherm_options"]["parts"]
    expect([parts[k] for k in ("table", "linear", "weight_percent")] == [1, 0, 1], "isotherm parts")
    sample_file.write_sample(path, POINTS, 4, bath_temperature=87.3, po=752.0, mass=0.5, line1="Check 1", gas="Ar")
    expect(col["table"]["points"][1]["minutes"] == 5 and col["scan_data"]["subset_type"] == 0,
           "point minutes and scan data")

    data = open(path, "rb").read()
    c = subset_file.read_container(data)
    info = c["payloads"][301]
    log = entry(c, 705)
    cases = [
        ("a byte left over in a record", with_payload(data, 301, info + b"\0"), "left over"),
        ("a record cut short", with_payload(data, 301, info[:-1]), "wanted"),
        ("a newer record version", with_payload(data, 301, b"\x14" + info[1:]), "version"),
        ("a file cut inside its directory", data[:-100], "cut"),
        ("a wrong signature", b"X" + data[1:], "signature"),
        ("a block header that disagrees with the directory",
         data[:log["offset"] + 12] + struct.pack("<H", 706) + data[log["offset"] + 14:], "directory says"),
    ]
    for what, damaged, message in cases:
        error = refused(damaged)
        expect(error is not None and message in error, "%s: %r" % (what, error))

    out = subprocess.run([sys.executable, os.path.join(os.path.dirname(__file__), "sample_file.py"), "read", path],
                         capture_output=True, text=True)
    expect(out.returncode == 0 and "Po=752.0" in out.stdout and "subset 303" in out.stdout, "read summary")

if FAILURES:
    print("failed: " + "; ".join(FAILURES))
    sys.exit(1)
print("ok")
