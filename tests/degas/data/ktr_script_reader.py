"""Reads a stored degas script (library name, version, step count, then per step its type number and its
record) from the stored forms of the step types, and prints each step as one line of its values."""
import struct
import sys


class Reader:
    def __init__(self, data):
        self.data, self.at = data, 0

    def take(self, fmt):
        values = struct.unpack_from('<' + fmt, self.data, self.at)
        self.at += struct.calcsize('<' + fmt)
        return values

    def cstr(self):
        marker, version, size = self.take('BHI')
        assert marker == 0xE0 and version == 1, (marker, version)
        text = self.data[self.at:self.at + size]
        self.at += size
        return text[:-2].decode('utf-16le') if size else ''

    def record(self):
        version, = self.take('B')
        name = self.cstr()
        return version, name


def step(r, kind):
    version, = r.take('B')
    if kind == 0:
        return version, r.cstr()
    if kind == 1:
        rv, name = r.record()
        flags = r.take('11h')
        interval, = r.take('d')
        return version, rv, name, flags, interval
    if kind in (2, 5):
        return (version,)
    if kind == 3:
        rv, name = r.record()
        flags = r.take('20h')
        return version, rv, name, flags, r.cstr(), r.cstr(), r.cstr()
    if kind == 4:
        mode, = r.take('h')
        count, maximum = r.take('dd')
        criterion, = r.take('h')
        return (version, mode, count, maximum, criterion) + r.take('ddd')
    if kind == 6:
        mode, = r.take('h')
        numbers = r.take('ddd')
        controlled, = r.take('h')
        return (version, mode) + numbers + (controlled,)
    if kind == 7:
        return (version,) + r.take('9h')
    if kind == 8:
        return (version,) + r.take('h6h6h6d6d')
    if kind == 9:
        option, sensor, duration = r.take('hhd')
        return version, option, sensor, duration, r.cstr()
    if kind == 10:
        values = [version] + list(r.take('hdd')) + [r.cstr()]
        values += list(r.take('hdhddd')) + list(r.take('hddddddd'))
        return tuple(values)
    raise ValueError(kind)


def main():
    data = open(sys.argv[1], 'rb').read()
    r = Reader(data)
    print(r.cstr(), *r.take('HH'))
    count = struct.unpack_from('<H', data, r.at - 2)[0]
    for _ in range(count):
        kind, = r.take('H')
        print(kind, *step(r, kind))
    assert r.at == len(data), (r.at, len(data))


main()
