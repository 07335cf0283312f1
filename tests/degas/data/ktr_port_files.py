#!/usr/bin/python3
"""The degas unit's port files and requests by their tables and the subset-file format alone.

Usage: ktr_port_files.py states PATH               one line per port state of a state file (".sst", subset 1385,
                                                  version 2): end state|path|title; then the conditions
                                                  subsets the file holds
       ktr_port_files.py make-states PATH V S...  writes a state file of record version V (1 adds the
                                                  evacuate/backfill record of version 2 after the ports) with
                                                  the six port states S, each "end|path|title"
       ktr_port_files.py quick PATH               a quick-start file (".cfg"): the version of subset 1385 and
                                                  its size, then per port subset 1386 + port its description
                                                  and evacuation time
       ktr_port_files.py sample PATH              a sample file's status (attribute 3), then its log texts
       ktr_port_files.py degas-request            request 10 of the model test's degas (hex)
       ktr_port_files.py evacuate-request         request 11 of the evacuate wizard's test (hex)
       ktr_port_files.py valve-set V...           the manual channel's valve-set record of the valves (hex)
"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "journeys", "lib"))
from sample_records import decode_degas, decode_log  # noqa: E402
from subset_file import Reader, check, cstr, f64, i32, read_container, u8, write_container  # noqa: E402

PORTS = 1385
SAMPLE_LOG = 705


def states(path):
    payloads = read_container(open(path, "rb").read())["payloads"]
    r = Reader(payloads[PORTS], "port states")
    check(r.u8() == 2, "port states version")
    for _ in range(6):
        check(r.u8() == 1, "port state version")
        print("%d|%s|%s" % (r.i32(), r.cstr(), r.cstr()))
    r.end()
    print("conditions", *sorted(t for t in payloads if PORTS < t <= PORTS + 6))


def make_states(path, version, ports):
    record = u8(int(version))
    for port in ports:
        end, file, title = port.split("|")
        record += u8(1) + i32(int(end)) + cstr(file) + cstr(title)
    if version == "1":
        record += u8(2) + f64(5.0, 5.0, 0.01, 760.0) + cstr("N2")
    open(path, "wb").write(write_container([(PORTS, record)], [(0, "Aldrane K618")]))


def quick(path):
    payloads = read_container(open(path, "rb").read())["payloads"]
    print("quick", payloads[PORTS][0], len(payloads[PORTS]))
    for port in range(6):
        conditions = decode_degas(Reader(payloads[PORTS + 1 + port], "conditions"))
        print(port, conditions["description"], conditions["values"][5])


def sample(path):
    container = read_container(open(path, "rb").read())
    print("status", dict(container["attributes"])[3])
    for entry in decode_log(Reader(container["payloads"][SAMPLE_LOG], "sample log"))["entries"]:
        print(entry["text"])


def port_program(ramp, values, rows):
    """The program of one port: ramp rates clamped into 0.1 to 10, whole numbers truncated."""
    clamp = lambda rate: min(max(rate, 0.1), 10.0)  # noqa: E731
    evac_rate, target, unres, vacuum, minutes, hold, option_a, option_b = values
    head = struct.pack("<ffIffIIIII", clamp(ramp), evac_rate, int(target), unres, vacuum, int(minutes), len(rows),
                       int(hold), option_a, option_b)
    filled = rows[:5] + [(0.0, 0, 0)] * (6 - len(rows[:5]))
    return (head + struct.pack("<6f", *[clamp(r) if r else 0.0 for r, _, _ in filled]) +
            struct.pack("<6I", *[int(t) for _, t, _ in filled]) + struct.pack("<6I", *[s for _, _, s in filled]))


def degas_request():
    """Ports 1 and 4 (0 and 3) of the same conditions: first ramp 15, evacuation rate 2.5, target 90.7,
    unrestricted evacuation 7.5, vacuum 0.03, 30.9 minutes, hold 100.6, backfill on, type 1; five rows of
    ramp 15, soak 100 + i for 10 + i minutes."""
    rows = [(15.0, 100 + i, 10 + i) for i in range(5)]
    program = port_program(15.0, (2.5, 90.7, 7.5, 0.03, 30.9, 100.6, 1, 1), rows)
    return struct.pack("<ii6i", 2, 0, 0, 3, 0, 0, 0, 0) + program * 2 + bytes(len(program) * 4)


def evacuate_request():
    """Ports 2 and 5 (1 and 4) at 12.5 mmHg/s, unrestricted from 7.5 mmHg, to a vacuum of 0.02 mmHg."""
    return struct.pack("<ii6ifffi", 2, 0, 1, 4, 0, 0, 0, 0, 12.5, 7.5, 0.02, 0)


def valve_set(valves):
    """Record 11: opcode, payload length, ten valve numbers (the unused ones 0)."""
    words = [int(v) for v in valves] + [0] * (10 - len(valves))
    return struct.pack("<ii", 11, 40) + struct.pack("<10i", *words)


def main(args):
    if args[0] == "states":
        states(args[1])
    elif args[0] == "make-states":
        make_states(args[1], args[2], args[3:])
    elif args[0] == "quick":
        quick(args[1])
    elif args[0] == "sample":
        sample(args[1])
    elif args[0] == "degas-request":
        print(degas_request().hex())
    elif args[0] == "evacuate-request":
        print(evacuate_request().hex())
    elif args[0] == "valve-set":
        print(valve_set(args[1:]).hex())


main(sys.argv[1:])
