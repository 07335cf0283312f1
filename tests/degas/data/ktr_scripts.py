#!/usr/bin/python3
"""Byte fixtures of the degas unit's compiled-script records (opcode, payload length, payload), packed with
struct from the record table of the protocol. Prints one line per fixture: name, a blank, the bytes in hex."""
import struct


def record(opcode, payload):
    return struct.pack("<ii", opcode, len(payload)) + payload


def valve_list(valves):
    words = list(valves)[:10]
    if len(words) < 10:
        words.append(255)
    words += [0] * (10 - len(words))
    return struct.pack("<10i", *words)


def mantles():
    body = b"".join(struct.pack("<ffII", 100.0 + m, 5.0 + m, m % 2, 1) for m in range(6))
    return body + struct.pack("<II", 1, 0)


F = {
    "wait_time": record(0, struct.pack("<I4x", 1500)),
    "wait_prompt": record(1, struct.pack("<II", 0, 7)),
    "wait_pressure": record(2, struct.pack("<dIIII", 0.125, 60000, 1, 0, 1)),
    "wait_pressure_slope": record(3, struct.pack("<fIII", 0.5, 1000, 1, 0)),
    "wait_temperature": record(4, struct.pack("<fIII", 150.0, 2000, 0, 3)),
    "wait_temperature_slope": record(5, struct.pack("<fIII", 1.5, 3000, 1, 5)),
    "valve_lists": record(6, valve_list([3]) + valve_list([0, 2]) + valve_list([])),
    "valve_lists_ten": record(6, valve_list(range(10)) + valve_list([]) + valve_list([])),
    "servo": record(7, struct.pack("<fi", 760.0, 1)),
    "servo_controlled": record(8, struct.pack("<ffII", 500.0, 12.5, 90000, 1)),
    "heater": record(9, struct.pack("<ffii", 300.0, 10.0, 1, 4)),
    "temperature": record(10, mantles()),
    "valve_set": record(11, struct.pack("<10i", 5, 1, 6, 0, 0, 0, 0, 0, 0, 0)),
    "measure_outgas": record(13, struct.pack("<IIII", 1, 0, 600000, 2)),
    "zero_calibration": record(14, b""),
    "servo_calibration": record(15, b""),
    # The conditional repeat start: maximum, criterion kind, 0, then the condition block.
    "repeat_until_stable": record(0x7FF5, struct.pack("<HHIfIII", 12, 0, 0, 0.125, 30, 4, 0)),
    "repeat_until_stable_variant": record(0x7FF5, struct.pack("<HHIfIII", 65535, 1, 0, -2.5, 600, 99, 0)),
    # The manual commands.
    "open_valve_3": record(6, valve_list([3]) + valve_list([]) + valve_list([])),
    "close_valve_1": record(6, valve_list([]) + valve_list([1]) + valve_list([])),
    "alternate_valve_8": record(6, valve_list([]) + valve_list([]) + valve_list([8])),
    "valve_set_0_2_stop": record(11, struct.pack("<10i", 0, 2, 7, 8, 0, 0, 0, 0, 0, 0)),
    "valve_set_1_start": record(11, struct.pack("<10i", 1, 6, 8, 0, 0, 0, 0, 0, 0, 0)),
    "heater_2_on": record(9, struct.pack("<ffii", 150.0, 5.0, 1, 2)),
    "heater_2_off": record(9, struct.pack("<ffii", 150.0, 5.0, 0, 2)),
    "servo_alternate": record(7, struct.pack("<fi", -10.0, 1)),
    # What the degas unit's schematic sends: M3 closed, F3 set from its dialog, J1 closed at its setpoint and set.
    "close_valve_2": record(6, valve_list([]) + valve_list([2]) + valve_list([])),
    "heater_2_on_20_10": record(9, struct.pack("<ffii", 20.0, 10.0, 1, 2)),
    "servo_close_760": record(7, struct.pack("<fi", 760.0, 0)),
    "servo_target_500": record(7, struct.pack("<fi", 500.0, 1)),
}
for name, data in F.items():
    print(name, data.hex())
