#!/usr/bin/python3
"""Byte fixtures of the analyzer's requests, compiled-script records and the demonstration analyzer's
records, packed with struct from the layouts of the protocol (not from bytes the program wrote).
Prints one line per fixture: name, a blank, the bytes in hex."""
import struct

Z = lambda n: bytes(n)


def record(rtype, payload):
    padded = payload + Z(-len(payload) % 8)
    return struct.pack("<II", rtype, len(padded)) + padded


def calibration_default(low_pressure_flag):
    words = [struct.pack("<I", 268435456)] * 5 + [struct.pack("<I", 1422000)]
    words += [struct.pack("<f", 5.1e-6)] * 5 + [struct.pack("<f", 2.536e-8)]
    words += [struct.pack("<I", 10800000), struct.pack("<f", 2.398509968770668e-05)]
    words += [struct.pack("<f", v) for v in (-74410.0, 3530.0, 50.0, 760.0, 19.0, 7.0, 50.0)]
    words += [Z(4)] * 36 + [struct.pack("<I", low_pressure_flag)] + [Z(4)] * 3
    data = b"".join(words)
    assert len(data) == 244
    return data


def demo_status():
    readings = (1000.0, 20.0, 30.0, 40.0, 12.34, 9.2)
    manual = struct.pack("<If6ff4x6f8xfHHBBBB", 0, 25.0, *readings, 25.0, *readings, 760.0, 0, 0, 0, 0, 0, 0)
    assert len(manual) == 84
    ports = struct.pack("<f", 4.0e-6) + Z(196 - 4)
    return manual + calibration_default(1) + ports


F = {
    "req1_listener": struct.pack("<IIII", 0x1FFFF, 5, 0, 0),
    "req1_none": struct.pack("<IIII", 1, 2, 1, 0),
    "req2_none": struct.pack("<II", 0x400, 1),
    "req3": struct.pack("<HHf", 1, 2, 760.0),
    "req4": b"\x01",
    "req7": b"\x02",
    "req8": struct.pack("<fIHH", 755.5, 1700000000, 0x10, 0),
    "req11": struct.pack("<fI", 298.15 - 273.1499938964844, 1700000001),
    "req12": struct.pack("<fffI", 1.5, 2.5, 3.5, 1700000002),
    "req13": struct.pack("<fffI", 19.0, 7.0, 50.0, 1700000003),
    "req17": b"\x02",
    "req20": struct.pack("<hBB", 300, 1, 0),
    "req22": struct.pack("<hBB", -1, 2, 0),
    "req23": struct.pack("<H", 5),
    "req26": struct.pack("<H", 7),
    "rec_select_block": record(0x7FF8, struct.pack("<H", 3)),
    "rec_block_channels": record(0x7FF9, struct.pack("<HH", 3, 4)),
    "rec_zero": record(8, bytes(range(1, 9)) + struct.pack("<I", 0x11223344)),
    "rec_match": record(10, bytes(range(1, 9)) + struct.pack("<I", 7) + Z(4) + b"\x09"),
    "rec_servo": record(11, struct.pack("<I", 0xA0B0C0D0) + Z(4) + b"\x01"),
    "rec_port_volume": record(12, struct.pack("<H", 2) + Z(6) + b"\x01"),
    "rec_volume": record(13, struct.pack("<H", 3) + Z(6) + struct.pack("<H", 4) + Z(6) + struct.pack("<I", 5) + Z(4)
                         + struct.pack("<I", 6)),
    "rec_start_script": record(14, struct.pack("<H", 2)) + record(0x7FF1, struct.pack("<H", 1))
    + record(15, struct.pack("<H", 2)),
    "demo_status": demo_status(),
    "demo_free_space_port1": struct.pack("<IHHff", 1, 0, 0, 12.1234, 29.1234),
}

for name, data in F.items():
    print(name, data.hex())
