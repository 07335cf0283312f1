#!/usr/bin/python3
"""The analyzer's side of the instrument link, for tests: a TCP link (frames with a length word, a reserved
word and a control word of acknowledge, sequence and channel), transport messages on channels 0 to 2, the
address datagram on UDP, and faults on command. It speaks only when spoken to.

{"cmd": "set", "silent": true} leaves the device requests of channel 1 unanswered from then on;
{"cmd": "set", "port_running": 1} marks port 1 as running in the status record;
{"cmd": "set", "status_fault": KIND} answers the next status request (request 0 on channel 1) with a fault
instead: "close_mid" (half the answer's frame, then the connection closed), "rst" (the connection reset),
"reset" (a link reset request), "oversize", "len0" and "len1" (a length word of 5000, 0 or 1), "huge" (a
status chunk announcing 4 GiB) or "short" (a status record of 100 bytes);
{"cmd": "set", "request_fault": [N, KIND]} answers the next request N on channel 1 so instead ("close_mid": half
the frame of its answer, then the connection closed; "rst": the connection reset), its answer sent in full on
the next request N. Every request N read on channel 1 is counted ("requests_N" of "check").
{"cmd": "set", "data_answers": true} answers request 17 (a port's free-space record) with answer 103.

The frame log: every frame and message read is stamped with the peer's time ("at", in ms: the monotonic
clock, or the test's clock as {"cmd": "time", "ms": N} last set it). {"cmd": "check"} reports ("check") the rules the host
must keep, from the log: "poll_gaps" (with "polls", "poll_gap_min" and "poll_gap_max"), the ms from the frame
before each poll to the poll; "host_closes" and "host_closes_without_reset", the connections the host closed
and those of them on which no reset request came after the last data frame; "faults" and "faults_unanswered", the faults
injected and those after which no status answer was sent.

Control: one JSON object per line on stdin (commands), one per line on stdout (events). Every frame
received is reported with its fields as read by struct; after the bytes of a read are handled (and the
answers sent) the total of TCP bytes received so far is reported ("rx").

With --analyzer it answers the start-up protocol on channel 0 as the analyzer does: request 4 with its
application information (the firmware checksum compared once firmware has been loaded), a firmware file
asked for in blocks of 31,744 bytes (its 16-bit CRC kept), 2 with 3, 0 with 1, 11 with the time request 15
and the start time 17 with it as the session number 18; each is reported as a "message" event.

With --terminal-base N it also accepts terminal connections at ports N to N+2 (channels 0 to 2): there
every message is the type byte, a u32 size and the data, each reported ("terminal_message") and answered
as on the link; their bytes count in "rx" as well.

Usage: instrument-peer.py [--address 127.0.0.1] [--tcp-port 1040] [--udp-port 7] [--terminal-base 0]
                         [--analyzer] [--app-text TEXT]
"""
import argparse
import binascii
import json
import os
import select
import socket
import struct
import sys
import time

RESET_REQUEST, RESET_ACK, POLL = 0x03E0, 0x03FF, 0x03FE
CHUNK = 1024
FILE_BLOCK = 31744
STATUS_SIZE = 524


def established(local, remote):
    """Whether the TCP connection from local to remote ((address, port) each) is established here."""
    def hexed(end):
        return "%08X:%04X" % (struct.unpack("<I", socket.inet_aton(end[0]))[0], end[1])
    wanted = [hexed(local), hexed(remote)]
    try:
        with open("/proc/net/tcp") as table:
            return any(line.split()[1:4] == wanted + ["01"] for line in table.readlines()[1:])
    except OSError:
        return False


def emit(**event):
    try:
        sys.stdout.write(json.dumps(event) + "\n")
        sys.stdout.flush()
    except BrokenPipeError:  # the test has gone
        sys.exit(0)


class Link:
    """One connection: the data link of the analyzer's side with its channels."""

    def __init__(self, peer, conn):
        self.peer, self.conn = peer, conn
        self.buffer = b""
        self.reset_state()
        self.reset_pending = False
        self.last_at = None  # the time of the last frame read
        self.reset_seen = False  # a reset request came on this connection after its last data frame

    def reset_state(self):
        self.expected = 0
        self.next_send = 0
        self.receiving = {}  # channel -> [type, size, data, chunks]

    # ---- sending
    def send_raw(self, data):
        try:
            self.conn.sendall(data)
        except OSError:
            pass

    def send_frame(self, control, payload=b""):
        emit(ev="sent", control=control, payload=len(payload))
        self.send_raw(struct.pack("<HHH", 6 + len(payload), 0, control) + payload)

    def send_data(self, channel, payload):
        ack = 30 if self.expected == 0 else self.expected - 1
        self.send_frame((channel << 10) | (self.next_send << 5) | ack, payload)
        self.next_send = 0 if self.next_send == 30 else self.next_send + 1

    def send_message(self, channel, mtype, data, announce=None, chunks=None):
        """A transport message in chunks of at most 1024 data bytes (announce: the size to claim)."""
        size = len(data) if announce is None else announce
        if size > CHUNK:
            pieces = [bytes([mtype]) + struct.pack("<I", size) + data[:CHUNK]]
            pieces += [data[i:i + CHUNK] for i in range(CHUNK, len(data), CHUNK)]
        else:
            pieces = [bytes([mtype]) + data]
        for piece in pieces[:chunks]:
            self.send_data(channel, piece)

    # ---- receiving
    def feed(self, data):
        self.buffer += data
        while len(self.buffer) >= 2:
            (length,) = struct.unpack_from("<H", self.buffer, 0)
            if length < 2:
                emit(ev="bad_length", length=length)
                self.buffer = b""
                return
            if len(self.buffer) < length:
                return
            frame, self.buffer = self.buffer[:length], self.buffer[length:]
            self.on_frame(frame)

    def on_frame(self, frame):
        length = len(frame)
        if length < 6:
            emit(ev="frame", length=length, short=True)
            return
        declared, reserved, control = struct.unpack_from("<HHH", frame, 0)
        payload = frame[6:]
        seq, ack, chan = (control >> 5) & 0x1F, control & 0x1F, (control >> 10) & 0x1F
        at = self.peer.now()
        if control == POLL and self.last_at is not None:
            self.peer.poll_gaps.append(at - self.last_at)
        self.last_at = at
        if control == RESET_REQUEST:
            self.reset_seen = True
        elif seq != 31:
            self.reset_seen = False  # a reset request must come after the data it ends
        emit(ev="frame", length=declared, reserved=reserved, control=control, seq=seq, ack=ack, chan=chan,
             ext=control >> 15, payload=len(payload), at=at)
        if seq == 31:
            if control == RESET_REQUEST:
                self.reset_state()
                self.reset_pending = False
                self.send_frame(RESET_ACK)
            elif (control & 0x3FF) == RESET_ACK and self.reset_pending:
                self.reset_pending = False
                self.reset_state()
            return  # a poll gets no answer
        if self.reset_pending or seq != self.expected or not payload:
            return
        self.expected = 0 if self.expected == 30 else self.expected + 1
        self.on_chunk(chan, payload)

    def on_chunk(self, chan, payload):
        state = self.receiving.get(chan)
        if state is None:
            mtype, rest = payload[0], payload[1:]
            if len(rest) > CHUNK:
                (size,) = struct.unpack_from("<I", rest, 0)
                rest = rest[4:]
            else:
                size = len(rest)
            state = [mtype, size, b"", 0]
            self.receiving[chan] = state
        else:
            rest = payload
        state[2] += rest
        state[3] += 1
        if len(state[2]) >= state[1]:
            del self.receiving[chan]
            emit(ev="message", chan=chan, type=state[0], size=state[1], chunks=state[3], last_chunk=len(rest),
                 at=self.peer.now())
            self.peer.answer(self, chan, state[0], state[2][:state[1]])


class Terminal:
    """One terminal connection of a channel: messages as type, u32 size and data in one byte stream."""

    def __init__(self, peer, conn, chan):
        self.peer, self.conn, self.chan, self.pending = peer, conn, chan, b""

    def send_message(self, chan, mtype, data, announce=None, chunks=None):
        self.conn.sendall(struct.pack("<BI", mtype, len(data)) + data)

    def feed(self, data):
        self.pending += data
        while len(self.pending) >= 5:
            mtype, size = struct.unpack_from("<BI", self.pending)
            if len(self.pending) < 5 + size:
                break
            body, self.pending = self.pending[5:5 + size], self.pending[5 + size:]
            emit(ev="terminal_message", chan=self.chan, type=mtype, size=size, hex=body[:64].hex())
            self.peer.answer(self, self.chan, mtype, body)


class Peer:
    def __init__(self, args):
        self.args = args
        self.total = 0
        self.link = None
        self.status_len = STATUS_SIZE
        self.silent = False  # channel 1 requests go unanswered
        self.port_running = 0  # the first byte of port 1's entry of the status record
        self.next_fault = None  # the fault that answers the next status request
        self.request_fault = None  # [request, kind]: the fault that answers the next such request
        self.requests = {}  # request -> times read on channel 1
        self.data_answers = False  # request 17 (a port's free-space record) is answered
        self.clock_ms = None  # the test's clock, when it gives one
        self.poll_gaps, self.closes, self.faults = [], [], []
        # The analyzer's start-up side (--analyzer).
        self.loaded = False
        self.file_size = self.file_offset = self.crc = 0
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind((args.address, args.tcp_port))
        self.listener.listen(4)
        self.udp = None
        if args.udp_port:
            self.udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
            self.udp.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
            self.udp.bind(("0.0.0.0", args.udp_port))
        self.terminal_listeners = {}
        self.terminals = {}
        for chan in range(3) if args.terminal_base else ():
            t = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            t.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
            t.bind((args.address, args.terminal_base + chan))
            t.listen(1)
            self.terminal_listeners[t] = chan

    def status(self):
        block = bytearray(STATUS_SIZE)
        struct.pack_into("<f", block, 4, 25.0)
        block[332] = self.port_running
        return bytes(block[:self.status_len]) if self.status_len <= STATUS_SIZE else bytes(block) + bytes(
            self.status_len - STATUS_SIZE)

    def now(self):
        return self.clock_ms if self.clock_ms is not None else int(time.monotonic() * 1000)

    def status_fault(self, link, kind, answer=(100, None)):
        """Answers a request with a fault (answer: the type and data of the answer it cuts; the status record
        when none); True when the connection went."""
        self.faults.append({"kind": kind, "answered_after": False})
        emit(ev="fault", kind=kind)
        if kind == "close_mid":
            data = self.status() if answer[1] is None else answer[1]
            body = bytes([answer[0]]) + data
            frame = struct.pack("<HHH", 6 + len(body), 0, (1 << 10) | (link.next_send << 5) | 30) + body
            link.send_raw(frame[:max(1, len(frame) // 2)])
            self.drop(link, reset=False)
            return True
        if kind == "rst":
            self.drop(link, reset=True)
            return True
        if kind == "reset":
            link.reset_pending = True
            link.send_frame(RESET_REQUEST)
        elif kind in ("oversize", "len0", "len1"):
            link.send_raw({"oversize": b"\x88\x13", "len0": b"\x00\x00", "len1": b"\x01\x00"}[kind])
        elif kind == "huge":
            link.send_message(1, 100, bytes(2048), announce=0xFFFFFFFF, chunks=1)
        elif kind == "short":
            link.send_message(1, 100, self.status()[:100])
        return False

    def answer(self, link, chan, mtype, data):
        if chan == 1:
            self.requests[mtype] = self.requests.get(mtype, 0) + 1
        if chan == 1 and self.silent:
            return
        if chan == 1 and self.request_fault and self.request_fault[0] == mtype:
            kind, self.request_fault = self.request_fault[1], None
            self.status_fault(link, kind, self.device_answer(mtype, data) or (100, b""))
            return
        if chan == 1 and mtype == 0 and self.next_fault:
            kind, self.next_fault = self.next_fault, None
            self.status_fault(link, kind)
            return
        if chan == 1:
            if mtype == 0:
                for fault in self.faults:
                    fault["answered_after"] = True
            reply = self.device_answer(mtype, data)
            if reply:
                link.send_message(1, reply[0], reply[1])
        elif chan == 0 and self.args.analyzer:
            self.answer_startup(link, mtype, data)
        elif chan == 0:
            if mtype == 4:
                link.send_message(0, 14, bytes(84))
            elif mtype == 11:
                link.send_message(0, 15, bytes(4))
            elif mtype == 17:
                link.send_message(0, 18, data[:4])
        elif chan == 2:
            if mtype in (0, 3, 9, 10):
                state = bytearray(28)
                state[4] = {0: 0, 3: 1, 9: 4, 10: 0}[mtype]
                link.send_message(2, 11, bytes(state))

    def device_answer(self, mtype, data):
        """The answer (type, data) of a device request on channel 1, or None."""
        if mtype == 0:
            return 100, self.status()
        if mtype in (14, 15):
            return 101, b""
        if mtype == 16:
            return 102, data[:1]
        if mtype == 17 and self.data_answers and data:  # the free-space record of the port
            return 103, struct.pack("<IHHff", data[0], 1, 1, 12.5, 29.5)
        if mtype == 27:
            return 109, struct.pack("<f", 735.0)
        return None

    def application_info(self):
        info = bytearray(84)
        info[0] = 1  # go on with request 11
        info[4] = 1 if self.loaded else 0
        struct.pack_into("<I", info, 8, self.crc)
        info[12:12 + 15] = b"Demo Boot Block"
        text = self.args.app_text.encode()[:31]
        info[44:44 + len(text)] = text
        return bytes(info)

    def ask_block(self, link):
        size = min(FILE_BLOCK, self.file_size - self.file_offset)
        link.send_message(0, 7, struct.pack("<II", self.file_offset, size))

    def answer_startup(self, link, mtype, data):
        if mtype == 4:
            link.send_message(0, 14, self.application_info())
        elif mtype == 6 and len(data) == 5:
            self.file_size, self.file_offset, self.crc = struct.unpack_from("<I", data, 1)[0], 0, 0
            self.ask_block(link)
        elif mtype == 8:
            self.crc = binascii.crc_hqx(data, self.crc)
            self.file_offset += len(data)
            if self.file_offset < self.file_size:
                self.ask_block(link)
            else:
                self.loaded = True
                link.send_message(0, 9, bytes(1))
        elif mtype == 0:
            link.send_message(0, 1, b"")
        elif mtype == 2:
            link.send_message(0, 3, b"")
        elif mtype == 11:
            link.send_message(0, 15, bytes(4))
        elif mtype == 17:
            link.send_message(0, 18, data[:4])

    def command(self, c):
        name = c.get("cmd")
        link = self.link
        if name == "sync":
            pass
        elif name == "time":
            self.clock_ms = c["ms"]
            return  # many of these: no answer
        elif name == "check":
            gaps = self.poll_gaps
            emit(ev="check", polls=len(gaps), poll_gap_min=min(gaps, default=0), poll_gap_max=max(gaps, default=0),
                 poll_gaps=" ".join(str(g) for g in gaps), host_closes=len(self.closes),
                 host_closes_without_reset=sum(1 for c in self.closes if not c["reset_before"]),
                 faults=len(self.faults), faults_unanswered=sum(1 for f in self.faults if not f["answered_after"]),
                 **{"requests_%d" % k: v for k, v in sorted(self.requests.items())})
        elif name == "set":
            self.status_len = c.get("status_len", self.status_len)
            self.silent = c.get("silent", self.silent)
            self.port_running = c.get("port_running", self.port_running)
            self.next_fault = c.get("status_fault", self.next_fault)
            self.request_fault = c.get("request_fault", self.request_fault)
            self.data_answers = c.get("data_answers", self.data_answers)
        elif link is None:
            emit(ev="done", cmd=name, connected=False)
            return
        elif name == "close":
            self.drop(link, reset=False)
        elif name == "rst":
            self.drop(link, reset=True)
        elif name == "reset":
            link.reset_pending = True
            link.send_frame(RESET_REQUEST)
        elif name == "raw":
            link.send_raw(bytes.fromhex(c["hex"]))
        elif name == "frame":
            link.send_frame(c["control"], bytes.fromhex(c.get("payload", "")))
        elif name == "send":
            data = bytes.fromhex(c.get("hex", "")) + bytes(c.get("zeros", 0))
            link.send_message(c["chan"], c["type"], data, c.get("announce"), c.get("chunks"))
            if c.get("then_close"):
                self.drop(link, reset=False)
        emit(ev="done", cmd=name, total=self.total)

    def replace_link(self):
        """A new connection while the old one is open: the host has left the old one. What it sent there
        is read first, and its end counts as the host's close."""
        old, self.link = self.link, None
        old.conn.setblocking(False)
        try:
            while True:
                data = old.conn.recv(65536)
                if not data:
                    break
                self.total += len(data)
                old.feed(data)
        except OSError:
            pass
        self.closes.append({"by": "host", "reset_before": old.reset_seen})
        old.conn.close()
        emit(ev="closed", by="host")
        emit(ev="rx", total=self.total)

    def drop(self, link, reset):
        """Closes the connection (reset: with a reset); "closed" once the host's end has the FIN or the reset
        (a second at most), so that a test that hears of it finds the close in the host's socket."""
        try:
            ends = link.conn.getpeername(), link.conn.getsockname()
        except OSError:
            ends = None
        if reset:
            link.conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        link.conn.close()
        end = time.monotonic() + 1.0
        while ends and established(*ends) and time.monotonic() < end:
            time.sleep(0.0002)
        self.link = None
        emit(ev="closed", by="peer")

    def run(self):
        emit(ev="ready", tcp_port=self.listener.getsockname()[1])
        pending = b""
        while True:
            sockets = [sys.stdin, self.listener] + ([self.udp] if self.udp else [])
            if self.link:
                sockets.append(self.link.conn)
            sockets += list(self.terminal_listeners) + list(self.terminals)
            readable, _, _ = select.select(sockets, [], [])
            for s in readable:
                if s is sys.stdin:
                    data = os.read(sys.stdin.fileno(), 65536)
                    if not data:
                        return
                    pending += data
                    while b"\n" in pending:
                        line, pending = pending.split(b"\n", 1)
                        self.command(json.loads(line))
                elif s is self.listener:
                    conn, _ = self.listener.accept()
                    conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
                    if self.link:
                        self.replace_link()
                    self.link = Link(self, conn)
                    emit(ev="connected")
                elif s in self.terminal_listeners:
                    conn, _ = s.accept()
                    conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
                    self.terminals[conn] = Terminal(self, conn, self.terminal_listeners[s])
                    emit(ev="terminal_connected", chan=self.terminal_listeners[s])
                elif s in self.terminals:
                    try:
                        data = s.recv(65536)
                    except OSError:
                        data = b""
                    if not data:
                        emit(ev="terminal_closed", chan=self.terminals.pop(s).chan)
                        s.close()
                        continue
                    self.total += len(data)
                    self.terminals[s].feed(data)
                    emit(ev="rx", total=self.total)
                elif s is self.udp:
                    data, source = self.udp.recvfrom(100)
                    emit(ev="datagram", hex=data.hex(), from_port=source[1])
                elif self.link and s is self.link.conn:
                    try:
                        data = s.recv(65536)
                    except OSError:
                        data = b""
                    if not data:
                        self.closes.append({"by": "host", "reset_before": self.link.reset_seen})
                        self.link.conn.close()
                        self.link = None
                        emit(ev="closed", by="host")
                        continue
                    self.total += len(data)
                    self.link.feed(data)
                    emit(ev="rx", total=self.total)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--address", default="127.0.0.1")
    parser.add_argument("--tcp-port", type=int, default=1040)
    parser.add_argument("--udp-port", type=int, default=7)
    parser.add_argument("--terminal-base", type=int, default=0)
    parser.add_argument("--analyzer", action="store_true")
    parser.add_argument("--app-text", default="App 1.0")
    Peer(parser.parse_args()).run()


if __name__ == "__main__":
    main()
