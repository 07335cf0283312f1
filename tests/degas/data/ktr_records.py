#!/usr/bin/python3
"""Byte fixtures of the degas unit's records, packed with struct from the layouts of the protocol (not from bytes
the program wrote). Prints one line per fixture: name, a blank, the bytes in hex."""
import struct


def cal_default():
    return struct.pack("<IIffIIffffIIffffii", 0, 0, 64424508.0, 4.901698e-06, 0, 0, 252329328.0, 7717519.5, 0.001,
                       760.0, 0, 0, 982.0, 4095.0, 64424508.0, 268435456.0, 0, 0)


def cal_numbered():
    # Field i holds 100 + i (ints) or 100.5 + i (floats), so a swapped pair shows.
    fmt = "<IIffIIffffIIffffii"
    return struct.pack(fmt, *[(100 + i) if c in "Ii" else (100.5 + i) for i, c in enumerate(fmt[1:])])


def port_program(k):
    head = struct.pack("<ffIffIIIII", 1.5 + k, 2.5 + k, 300 + k, 3.5 + k, 0.25 + k, 60 + k, 3, 7 + k, 1, k % 2)
    steps = struct.pack("<6f", *[10.0 + k + i for i in range(6)])
    steps += struct.pack("<6I", *[200 + 10 * k + i for i in range(6)])
    steps += struct.pack("<6I", *[30 + k + i for i in range(6)])
    return head + steps


def degas_program():
    return struct.pack("<ii6i", 2, 0, 4, 1, 0, 0, 0, 0) + port_program(0) + port_program(1) + bytes(4 * 112)


def status():
    ports = b"".join(struct.pack("<ffffii", 1.0 + p, 2.0 + p, 3.0 + p, 4.0 + p, 10 + p, 0) for p in range(6))
    return ports + struct.pack("<ii", 0x55, 0)


def manual_status():
    head = struct.pack("<iiiiiifffiii", 1, 0, 1, 1, 0, 1, 759.12, 759.1234, 760.0, 0, 1, 0)
    ports = b"".join(struct.pack("<iiifff", p % 2, 1, p == 3, 280.0 + p, 281.0 + p, 10.0 + p) for p in range(6))
    return head + ports


def demo_manual_initial():
    """The demonstration unit's first manual status, from the table of its initial values."""
    head = struct.pack("<iiiiiifffiii", 1, 0, 0, 1, 0, 0, 759.12, 759.1234, 760.0, 0, 0, 0)
    return head + struct.pack("<iiifff", 0, 1, 0, 280.0, 280.0, 10.0) * 6


F = {
    "unit_reply": struct.pack("<ii", 7, -8),
    "cal_default": cal_default(),
    "cal_numbered": cal_numbered(),
    "cal_value": struct.pack("<fI", 2.5, 1700000000),
    "status": status(),
    "degas_program": degas_program(),
    "evacuate": struct.pack("<ii6ifffi", 3, 0, 5, 3, 1, 0, 0, 0, 12.5, 5.0, 0.01, 0),
    "backfill": struct.pack("<fi6i", 760.0, 2, 2, 5, 0, 0, 0, 0),
    "manual_status": manual_status(),
    "demo_manual_initial": demo_manual_initial(),
}
for name, data in F.items():
    print(name, data.hex())
