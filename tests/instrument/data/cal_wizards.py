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
"""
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


if __name__ == "__main__":
    maker = globals()[sys.argv[1]]
    print(maker(*(int(a) for a in sys.argv[2:])).hex())
