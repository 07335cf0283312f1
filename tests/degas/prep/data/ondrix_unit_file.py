#!/usr/bin/python3
"""The record of a preparation unit's port samples (subset 1022 of the unit file "*.OX"), written from
its stored layout: version byte 1, then for ports 1 to 6 a u16 present flag, followed, when it is 1, by
the port sample: version byte 1, i32 start time, the sample file (0xE0, u16 1, then the path as text:
0xE0, u16 1, u32 byte count with the terminating zero, UTF-16LE).

Usage: ondrix_unit_file.py START1 PATH1 START6 PATH6   (prints "array <hex>": ports 1 and 6 in use)
       ondrix_unit_file.py read HEX                     (prints one line per port: "port N START PATH")"""
import struct
import sys


def text(value):
    if not value:
        return struct.pack("<BHI", 0xE0, 1, 0)
    data = value.encode("utf-16-le") + b"\0\0"
    return struct.pack("<BHI", 0xE0, 1, len(data)) + data


def file_spec(path):
    return struct.pack("<BH", 0xE0, 1) + text(path)


def port_sample(start, path):
    return struct.pack("<Bi", 1, start) + file_spec(path)


def array(ports):
    out = struct.pack("<B", 1)
    for port in ports:
        if port is None:
            out += struct.pack("<H", 0)
        else:
            out += struct.pack("<H", 1) + port_sample(*port)
    return out


def read(data):
    at = 1
    assert data[0] == 1, "array version"
    for port in range(6):
        (present,) = struct.unpack_from("<H", data, at)
        at += 2
        if not present:
            continue
        version, start, marker, spec_version, marker2, text_version, count = struct.unpack_from("<BiBHBHI", data, at)
        assert version == 1 and marker == 0xE0 and spec_version == 1 and marker2 == 0xE0 and text_version == 1
        at += 15
        path = data[at:at + count - 2].decode("utf-16-le") if count else ""
        at += count
        print("port %d %d %s" % (port + 1, start, path))
    assert at == len(data), "bytes after the sixth port"


if __name__ == "__main__":
    if sys.argv[1] == "read":
        read(bytes.fromhex(sys.argv[2]))
    else:
        first = (int(sys.argv[1]), sys.argv[2])
        sixth = (int(sys.argv[3]), sys.argv[4])
        print("array " + array([first, None, None, None, None, sixth]).hex())
