#!/usr/bin/python3
"""The degas unit's side of its link, for tests: the link framing and the start-up channel (channel 0) of
tools/instrument-peer.py (as with --analyzer), and the degas unit's channels: operations on 26 (requests 0-16,
answers 100-107), manual control on 27 (request 0 answered by the 192-byte manual status, 1 a manual script)
and the script channel 28 (message 0 answered by the script state 11). Every message received is reported
("message", with "hex" of its payload for channels 26 to 28), after the frame itself ("frame", stamped "at"
with the peer's clock, which {"cmd": "time", "ms": N} sets).

The unit's state, set by {"cmd": "set", ...}:
  "codes": [c0..c5] the port status codes of answer 107, "unit_word": N its word at 144;
  "calibration": hex of the 72 bytes answer 101 sends (the selector is the request's);
  "silent": true leaves channels 26 to 28 unanswered from then on;
  "status_silent": true answers the manual status but not request 9 (GetStatus);
  "script_state": N the run state (byte 4 of message 11) that answers message 0 on channel 28.
  "unit_fault": [chan, type, kind] answers the next request of that type on that channel with a fault
  instead: "close_mid" (half the frame of an answer, then the connection closed) or "rst" (the connection
  reset); the request after it is answered again.
A script (message 3 on 28) is only reported: the test sends the run states it wants with "send".
Requests 13 (hold), 14 (stop), 15 (clear) and 16 (continue) set the port's code to 19, 2, 0 and 17.
A SetCalibration (request 2) stores its record as the unit's calibration (the selector and the reserved word
aside) and is reported ("calibration_set", "hex").

Usage: degas-peer.py [--address 127.0.0.2] [--tcp-port 1040] [--app-text TEXT]
"""
import argparse
import importlib.util
import os
import struct
import sys

_spec = importlib.util.spec_from_file_location(
    "instrument_peer", os.path.join(os.path.dirname(os.path.abspath(__file__)), "instrument-peer.py"))
peer_base = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(peer_base)
emit = peer_base.emit

OPERATION, MANUAL, SCRIPT = 26, 27, 28
CAL_SIZE, STATUS_SIZE, MANUAL_SIZE = 72, 152, 192
# The unit's calibration before any calibration: the nominal values, every date 0.
DEFAULT_CAL = struct.pack("<IIffIIffffIIffffii", 0, 0, 64424508.0, 4.901698e-06, 0, 0, 252329328.0, 7717519.5,
                          0.001, 760.0, 0, 0, 982.0, 4095.0, 64424508.0, 268435456.0, 0, 0)
PORT_CODES = {13: 19, 14: 2, 15: 0, 16: 17}


class DegasPeer(peer_base.Peer):
    def __init__(self, args):
        args.udp_port, args.terminal_base, args.analyzer = 0, 0, True
        super().__init__(args)
        self.codes = [0] * 6
        self.unit_word = 0
        self.calibration = DEFAULT_CAL
        self.status_silent = False
        self.script_state = 0
        self.unit_fault = None

    def status_record(self):
        block = bytearray(STATUS_SIZE)
        for port, code in enumerate(self.codes):
            struct.pack_into("<i", block, 24 * port + 16, code)
        struct.pack_into("<i", block, 144, self.unit_word)
        return bytes(block)

    def answer(self, link, chan, mtype, data):
        if chan == 0:
            self.answer_startup(link, mtype, data)
            return
        if chan not in (OPERATION, MANUAL, SCRIPT):
            return
        emit(ev="unit_message", chan=chan, type=mtype, size=len(data), hex=data[:80].hex(), at=self.now())
        if self.silent:
            return
        if self.unit_fault and self.unit_fault[:2] == [chan, mtype]:
            kind, self.unit_fault = self.unit_fault[2], None
            self.faults.append({"kind": kind, "answered_after": True})
            emit(ev="fault", kind=kind)
            if kind == "close_mid":
                body = bytes([100]) + bytes(8)
                frame = struct.pack("<HHH", 6 + len(body), 0, (chan << 10) | (link.next_send << 5) | 30) + body
                link.send_raw(frame[:len(frame) // 2])
            self.drop(link, reset=kind == "rst")
            return
        if chan == SCRIPT and mtype == 0:
            link.send_message(SCRIPT, 11, bytes(4) + bytes([self.script_state]) + bytes(23))
        elif chan == MANUAL and mtype == 0:
            link.send_message(MANUAL, 100, bytes(MANUAL_SIZE))
        elif chan == OPERATION:
            self.answer_operation(link, mtype, data)

    def answer_operation(self, link, mtype, data):
        if mtype == 0:
            link.send_message(OPERATION, 100, bytes(8))
        elif mtype == 1 and len(data) == 4:
            link.send_message(OPERATION, 101, self.calibration[:64] + data[:4] + bytes(4))
        elif mtype == 2 and len(data) == CAL_SIZE:
            self.calibration = data[:64] + bytes(8)
            emit(ev="calibration_set", hex=data.hex())
            link.send_message(OPERATION, 102, b"")
        elif mtype == 3:
            link.send_message(OPERATION, 103, b"")
        elif mtype in (4, 5, 6):
            link.send_message(OPERATION, 104, struct.pack("<i", 1))
        elif mtype == 7:
            link.send_message(OPERATION, 105, struct.pack("<f", 0.002))
        elif mtype == 8:
            link.send_message(OPERATION, 106, struct.pack("<f", 759.996))
        elif mtype == 9 and not self.status_silent:
            link.send_message(OPERATION, 107, self.status_record())
        elif mtype in PORT_CODES and len(data) == 4:
            (port,) = struct.unpack("<i", data)
            if 0 <= port < 6:
                self.codes[port] = PORT_CODES[mtype]

    def command(self, c):
        if c.get("cmd") == "set":
            self.codes = c.get("codes", self.codes)
            self.unit_word = c.get("unit_word", self.unit_word)
            if "calibration" in c:
                self.calibration = bytes.fromhex(c["calibration"])[:64] + bytes(8)
            self.status_silent = c.get("status_silent", self.status_silent)
            self.script_state = c.get("script_state", self.script_state)
            self.unit_fault = c.get("unit_fault", self.unit_fault)
        super().command(c)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--address", default="127.0.0.2")
    parser.add_argument("--tcp-port", type=int, default=1040)
    parser.add_argument("--app-text", default="App 1.0")
    DegasPeer(parser.parse_args()).run()


if __name__ == "__main__":
    main()
