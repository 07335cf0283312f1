#!/usr/bin/python3
"""The calibration wizards' records and scripts, written from their layouts; each prints its bytes as hex.

Records (subset version byte 2, then the fields, little-endian):
    zero_record PHASE S0 S1 S2 S3 S4 S5     u16 phase, six u16 selections (1475)
    match_record PHASE S1 S2 S3 S4          u32 phase, four u16 selections (1476)
    servo_record PHASE                      u16 phase (1473)
Scripts (records of u32 type, u32 padded length, payload):
    zero_script MANIFOLD LOW PO P1 P2 P3 TIME      type 8, 16 bytes
    match_script PO P1 P2 P3 TIME VALVE            type 10, 24 bytes
    servo_script TIME VALVE                        type 11, 16 bytes
    port_script VALVE                              0x7FF8 (1), 0x7FF9 (0, 1), type 12 (3 runs, valve)
    port_record PHASE                              u32 phase (1482)
    volume_record VERSION SYS KR ESYS EKR REF TEMP REPEAT AVG PHASE TYPE    (1474; version 1: two more bytes
                                                   after the repeat count)
    volume_script REPEAT VALVE REF TEMP            0x7FF8 (1), 0x7FF9 (0, 2), type 13
The demonstration analyzer's port volumes, float32(port + run / 5000) for ports 1-3 and runs 0-2:
    port_stats                                     prints the three means and population deviations
    port_request12 TIME                            request 12: the three means as f32 and the time
"""
import statistics
import struct
import sys


def zero_record(phase, *sel):
    return struct.pack("<B7H", 2, phase, *sel)


def match_record(phase, *sel):
    return struct.pack("<BI4H", 2, phase, *sel)


def servo_record(phase):
    return struct.pack("<BH", 2, phase)


def zero_script(manifold, low, po, p1, p2, p3, time):
    return struct.pack("<II6B2xI4x", 8, 16, manifold, low, po, p1, p2, p3, time)


def match_script(po, p1, p2, p3, time, valve):
    return struct.pack("<II2x4B2xI4xB7x", 10, 24, po, p1, p2, p3, time, valve)


def servo_script(time, valve):
    return struct.pack("<III4xB7x", 11, 16, time, valve)


def volume_record(version, *v):
    sys_, kr, esys, ekr, ref, temp = (float(x) for x in v[:6])
    repeat, avg, phase, kind = (int(x) for x in v[6:10])
    extra = b"\0\0" if int(version) == 1 else b""
    return (struct.pack("<B6dH", int(version), sys_, kr, esys, ekr, ref, temp, repeat) + extra
            + struct.pack("<3H", avg, phase, kind))


def volume_script(repeat, valve, ref, temp):
    return (struct.pack("<IIH6x", 0x7FF8, 8, 1) + struct.pack("<IIHH4x", 0x7FF9, 8, 0, 2)
            + struct.pack("<IIH6xH6xf4xf4x", 13, 32, int(repeat), int(valve), float(ref), float(temp)))


def port_script(valve):
    return (struct.pack("<IIH6x", 0x7FF8, 8, 1) + struct.pack("<IIHH4x", 0x7FF9, 8, 0, 1)
            + struct.pack("<IIH6xB7x", 12, 16, 3, valve))


def port_record(phase):
    return struct.pack("<BI", 2, phase)


def demo_port_values():
    f32 = lambda v: struct.unpack("<f", struct.pack("<f", v))[0]
    return [[f32(port + run / 5000.0) for run in range(3)] for port in (1, 2, 3)]


def port_request12(time):
    means = [statistics.fmean(v) for v in demo_port_values()]
    return struct.pack("<fffI", *means, time)


if __name__ == "__main__" and sys.argv[1] == "port_stats":
    values = demo_port_values()
    print(" ".join(repr(statistics.fmean(v)) for v in values), " ".join(repr(statistics.pstdev(v)) for v in values))
    sys.exit(0)

if __name__ == "__main__":
    maker = globals()[sys.argv[1]]
    if sys.argv[1].startswith("volume"):
        print(maker(*sys.argv[2:]).hex())
    else:
        print(maker(*(int(a) for a in sys.argv[2:])).hex())
