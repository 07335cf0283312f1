#!/usr/bin/python3
"""A sample-preparation unit for tests: six ports that ramp and soak the degas tables they are sent, on
a TCP port or a pseudo-terminal, speaking the unit's ASCII protocol: requests ";" + channel digit + text
+ ";", replies the channel digit + text + ";". It speaks only when spoken to.

Requests: "GSN" (serial number), "QRY" (two items key=value:, the first field and the model), "EXE"
(start; a unit whose model shows only after the start answers "QRY" with an empty model before it),
"STT" (six port records "temperature set-point valve phase message:"), and the port commands "CAN",
"CLR", "VAL" (O/C), "SKP", "TMP" and "DEG" (count digit, then "temperature rate time " per step).

A port that gets a degas table ramps at the step's rate (degrees per minute) to the step's temperature,
soaks there for the step's time (minutes), then takes the next step; after the last it is complete, and
a minute later (--complete-minutes) idle. The start of every step raises message "S" (step, minute), the end message "F";
messages stay until "CLR". The clock is the monotonic clock, or the test's as {"cmd": "time", "ms": N}
last set it; --minute-ms sets how many of its ms make one of the unit's minutes.

Control: one JSON object per line on stdin, one per line on stdout. Events: "ready" (with "pty", the
device to open, in --pty mode); "connected" for every TCP connection; "frame" for every request read ("text", "at"); "rx" with the total of
bytes received, after the replies to a read were sent; "done" (total) after {"cmd": "sync"}.
Commands: {"cmd": "set", KEY: VALUE, ...} with "serial" (the GSN text after the digit), "model",
"model_after_exe" (the model shows only after "EXE"), "first", "fault" (one of "silent", "close",
"bad_stt", "long_reply", "early_bytes", or "" for none; "close" and the one-reply faults act once);
{"cmd": "message", "port": P, "kind": "T", "values": [A, B]} raises a message on a port ("S", "F",
"T", "E", "K", "C"); {"cmd": "idle", "port": P} makes a port idle at once. --log PATH appends every
request to a file as well, one line "at text".

Usage: prep-unit-peer.py [--address 127.0.0.1] [--port 52000] [--pty] [--channels 0] [--minute-ms 60000]
                         [--complete-minutes 1] [--log PATH]
"""
import argparse
import json
import os
import select
import socket
import sys
import time
import tty

AMBIENT = 25
COMPLETE_MINUTES = [1]


class Port:
    def __init__(self):
        self.temperature = AMBIENT
        self.set_point = 0
        self.valve = "C"
        self.steps = []  # (temperature, rate, minutes)
        self.phase = "I"
        self.step = 0
        self.phase_start = 0.0  # unit minutes
        self.run_start = 0.0
        self.message = "M0"
        self.level = float(AMBIENT)

    def raise_message(self, kind, values, minute):
        # "S" step, "T" first and second temperature, "K" and "C" a number; then the minute.
        self.message = "M" + kind + "".join("%d " % v for v in values) + "%d" % max(0, int(minute))

    def start(self, steps, now):
        self.steps = steps
        self.run_start = now
        self.message = "M0"
        if steps:
            self.begin_step(0, now)
        else:
            self.phase = "C"
            self.phase_start = now

    def begin_step(self, index, now):
        self.step = index
        self.phase = "R"
        self.phase_start = now
        self.set_point = self.steps[index][0]
        self.message = "MS%d %d" % (index, int(now - self.run_start))

    def advance(self, now, dt):
        if self.phase == "R":
            target, rate, _ = self.steps[self.step]
            direction = 1 if target >= self.level else -1
            self.level += direction * max(rate, 1) * dt
            if (direction > 0 and self.level >= target) or (direction < 0 and self.level <= target):
                self.level = float(target)
                self.phase = "S"
                self.phase_start = now
        elif self.phase == "S":
            if now - self.phase_start >= self.steps[self.step][2]:
                self.next_step(now)
        elif self.phase == "C":
            if now - self.phase_start >= COMPLETE_MINUTES[0]:
                self.phase = "I"
                self.steps = []
        if self.phase == "I" and self.level > AMBIENT:
            self.level = max(float(AMBIENT), self.level - 10 * dt)
        self.temperature = int(self.level)

    def next_step(self, now):
        if self.step + 1 < len(self.steps):
            self.begin_step(self.step + 1, now)
        else:
            self.phase = "C"
            self.phase_start = now
            self.message = "MF%d" % int(now - self.run_start)

    def record(self, now):
        if self.phase == "I":
            phase = "I"
        elif self.phase == "C":
            phase = "C"
        elif self.phase == "R":
            phase = "D%dR" % self.step
        else:
            left = self.steps[self.step][2] - (now - self.phase_start)
            phase = "D%dS%d" % (self.step, max(0, int(left + 0.999)))
        return "%d %d%s%s%s:" % (self.temperature, self.set_point, self.valve, phase, self.message)


class Unit:
    def __init__(self, args):
        self.args = args
        self.serial = "123456789"
        self.model = "Q43"
        self.first = "PREP-1"
        self.model_after_exe = False
        self.started = False
        self.fault = ""
        self.ports = [Port() for _ in range(6)]
        self.test_ms = None
        self.origin = time.monotonic()
        self.last_minute = 0.0
        self.log = open(args.log, "a") if args.log else None

    def ms(self):
        if self.test_ms is not None:
            return self.test_ms
        return int((time.monotonic() - self.origin) * 1000)

    def minute(self):
        return self.ms() / float(self.args.minute_ms)

    def tick(self):
        now = self.minute()
        dt = max(0.0, now - self.last_minute)
        self.last_minute = now
        for p in self.ports:
            p.advance(now, dt)

    def answer(self, channel, text):
        """The reply to one request (None: none), and whether to close the connection."""
        self.tick()
        digit = str(channel)
        if self.fault == "silent":
            return None, False
        if self.fault == "close":
            self.fault = ""
            return None, True
        if self.fault == "long_reply" and text[:3] in ("GSN", "QRY", "STT"):
            self.fault = ""
            return digit + "x" * 2999, False
        if text == "GSN":
            return digit + self.serial, False
        if text == "QRY":
            model = "" if self.model_after_exe and not self.started else self.model
            return "%sID=%s:MDL=%s:" % (digit, self.first, model), False
        if text == "STT":
            if self.fault == "bad_stt":
                self.fault = ""
                return digit + "".join(p.record(self.minute()) for p in self.ports[:5]), False
            return digit + "".join(p.record(self.minute()) for p in self.ports), False
        self.command(text)
        if self.fault == "early_bytes":
            self.fault = ""
            return digit + "early", False
        return None, False

    def command(self, text):
        now = self.minute()
        if text == "EXE":
            self.started = True
            return
        if len(text) < 4 or not text[3].isdigit() or int(text[3]) > 5:
            return
        port = self.ports[int(text[3])]
        rest = text[4:]
        name = text[:3]
        if name == "CAN":
            port.phase, port.steps, port.message = "I", [], "M0"
        elif name == "CLR":
            port.message = "M0"
        elif name == "VAL":
            port.valve = "O" if rest == "O" else "C"
        elif name == "SKP":
            if port.phase in ("R", "S"):
                port.next_step(now)
        elif name == "TMP" and rest.isdigit():
            port.set_point = int(rest)
        elif name == "DEG" and rest:
            count = ord(rest[0]) - ord("0")
            numbers = [int(n) for n in rest[1:].split()]
            steps = [tuple(numbers[i * 3:i * 3 + 3]) for i in range(min(count, len(numbers) // 3))]
            port.start(steps, now)


def emit(event):
    sys.stdout.write(json.dumps(event) + "\n")
    sys.stdout.flush()


class Stream:
    """The bytes of one connection (or the pty), cut into requests."""

    def __init__(self, unit, write):
        self.unit = unit
        self.write = write
        self.partial = ""

    def feed(self, data):
        """Handles the bytes; answers False when the connection is to be closed."""
        self.partial += data.decode("latin-1")
        keep = True
        while True:
            start = self.partial.find(";")
            if start < 0:
                self.partial = ""
                break
            end = self.partial.find(";", start + 1)
            if end < 0:
                self.partial = self.partial[start:]
                break
            frame = self.partial[start:end + 1]
            self.partial = self.partial[end + 1:]
            at = self.unit.ms()
            emit({"ev": "frame", "text": frame, "at": at})
            if self.unit.log:
                self.unit.log.write("%d %s\n" % (at, frame))
                self.unit.log.flush()
            body = frame[1:-1]
            if not body or not body[0].isdigit() or int(body[0]) not in self.unit.args.channels:
                continue
            reply, close = self.unit.answer(int(body[0]), body[1:])
            if close:
                keep = False
                break
            if reply is not None:
                self.write((reply + ";").encode("latin-1"))
        return keep


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--address", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=52000)
    parser.add_argument("--pty", action="store_true")
    parser.add_argument("--channels", default="0")
    parser.add_argument("--minute-ms", type=int, default=60000)
    parser.add_argument("--complete-minutes", type=float, default=1)
    parser.add_argument("--log")
    args = parser.parse_args()
    COMPLETE_MINUTES[0] = args.complete_minutes
    args.channels = [int(c) for c in args.channels.split(",")]
    unit = Unit(args)
    total = 0
    listener = None
    conns = {}
    master = None
    if args.pty:
        master, slave = os.openpty()
        tty.setraw(master)
        emit({"ev": "ready", "pty": os.ttyname(slave)})
        pty_stream = Stream(unit, lambda b: os.write(master, b))
    else:
        listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        listener.bind((args.address, args.port))
        listener.listen(4)
        emit({"ev": "ready", "port": args.port})
    stdin = sys.stdin.fileno()
    pending = b""
    while True:
        watch = [stdin] + list(conns)
        if listener is not None:
            watch.append(listener)
        if master is not None:
            watch.append(master)
        ready, _, _ = select.select(watch, [], [], 0.2)
        for fd in ready:
            if fd is listener:
                conn, _ = listener.accept()
                conns[conn] = Stream(unit, conn.sendall)
                emit({"ev": "connected"})
            elif fd == stdin:
                data = os.read(stdin, 65536)
                if not data:
                    return
                pending += data
                while b"\n" in pending:
                    line, pending = pending.split(b"\n", 1)
                    if line.strip():
                        control(unit, json.loads(line), total)
            elif fd == master:
                try:
                    data = os.read(master, 4096)
                except OSError:
                    data = b""
                if data:
                    pty_stream.feed(data)
                    total += len(data)
                    emit({"ev": "rx", "total": total})
            else:
                try:
                    data = fd.recv(4096)
                except OSError:
                    data = b""
                keep = bool(data) and conns[fd].feed(data)
                total += len(data)
                if data:
                    emit({"ev": "rx", "total": total})
                if not keep:
                    fd.close()
                    del conns[fd]
                    emit({"ev": "closed"})


def control(unit, command, total):
    name = command.get("cmd")
    if name == "time":
        unit.test_ms = int(command["ms"])
        unit.tick()
    elif name == "sync":
        emit({"ev": "done", "total": total})
    elif name == "set":
        for key in ("serial", "model", "first", "fault", "model_after_exe"):
            if key in command:
                setattr(unit, key, command[key])
    elif name == "message":
        unit.tick()
        port = unit.ports[int(command["port"])]
        port.raise_message(command["kind"], [int(v) for v in command.get("values", [])],
                           unit.minute() - port.run_start)
    elif name == "idle":
        port = unit.ports[int(command["port"])]
        port.phase, port.steps = "I", []


if __name__ == "__main__":
    main()
