#!/usr/bin/python3
"""Reads the bytes a program sent on its analyzer link (frames: u16 length, u16 reserved, u16 control of
acknowledge, sequence and channel; transport messages of a type byte, a u32 size above 1,024 data bytes,
chunks of at most 1,024) and prints, as JSON, the analysis blocks (request 16 on channel 1: offsets 0, 33,
64 and 231 to 240), the scripts (message 3 on channel 2: their records), the end-of-run messages (10) and the count of each
request on channel 1 ("requests_N").
Usage: run_stream.py FILE"""
import json
import struct
import sys

CHUNK = 1024


def messages(data):
    expected, receiving, out, at = 0, {}, [], 0
    while at + 2 <= len(data):
        (length,) = struct.unpack_from("<H", data, at)
        if length < 6 or at + length > len(data):
            break
        control = struct.unpack_from("<H", data, at + 4)[0]
        payload = data[at + 6:at + length]
        at += length
        seq, chan = (control >> 5) & 0x1F, (control >> 10) & 0x1F
        if seq == 31:
            if control == 0x03E0:
                expected, receiving = 0, {}
            continue
        if seq != expected or not payload:
            continue
        expected = 0 if expected == 30 else expected + 1
        state = receiving.get(chan)
        if state is None:
            mtype, rest = payload[0], payload[1:]
            size = len(rest)
            if len(rest) > CHUNK:
                (size,) = struct.unpack_from("<I", rest, 0)
                rest = rest[4:]
            state = receiving[chan] = [mtype, size, b""]
        else:
            rest = payload
        state[2] += rest
        if len(state[2]) >= state[1]:
            del receiving[chan]
            out.append((chan, state[0], state[2][:state[1]]))
    return out


def records(script):
    at, out = 0, []
    while at + 8 <= len(script):
        rtype, length = struct.unpack_from("<II", script, at)
        body = script[at + 8:at + 8 + length]
        out.append([rtype, struct.unpack_from("<H", body, 0)[0] if length >= 2 else None])
        at += 8 + ((length + 7) // 8) * 8
    return out


def main():
    data = open(sys.argv[1], "rb").read()
    blocks, scripts, ends, requests = [], [], 0, {}
    for chan, mtype, body in messages(data):
        if chan == 1:
            requests["requests_%d" % mtype] = requests.get("requests_%d" % mtype, 0) + 1
        if chan == 1 and mtype == 16 and len(body) == 170392:
            blocks.append({"port": struct.unpack_from("<H", body, 0)[0], "fs_measured": body[33], "po_mode": body[64],
                           "seal": body[231], "table_targets": body[232], "fs_analysis": body[233],
                           "target_count": struct.unpack_from("<H", body, 236)[0],
                           "split": struct.unpack_from("<H", body, 238)[0],
                           "first_target": struct.unpack_from("<f", body, 240)[0]})
        elif chan == 2 and mtype == 3:
            scripts.append(records(body))
        elif chan == 2 and mtype == 10:
            ends += 1
    print(json.dumps({"blocks": blocks, "scripts": scripts, "end_messages": ends, **requests}))


if __name__ == "__main__":
    main()
