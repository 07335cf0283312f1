"""The subset-file container: header, blocks, directory with its free list, and the attribute subset.

Only the standard library; every layout is little-endian. `write_container` builds a whole file from
(type, payload) pairs and attributes, `read_container` decodes one and raises `FormatError` on any
inconsistency."""
import struct

SIGNATURE = b"^vHVL##&&FS\0"
LEGACY_SIGNATURE = bytes.fromhex("432B2B20495320474F4F4400")
HEADER_SIZE = 32
BLOCK_HEADER = 18
DIRECTORY_TYPE = 101
ATTRIBUTE_TYPE = 100
FREE_TYPE = 1
STREAM_THRESHOLD = 2000
NAN_BITS = struct.pack("<Q", 0x7FF8000000000000)


class FormatError(Exception):
    pass


def check(condition, message):
    if not condition:
        raise FormatError(message)


# --- plain values -----------------------------------------------------------------------------------------

def u8(*v):
    return struct.pack("<%dB" % len(v), *v)


def u16(*v):
    return struct.pack("<%dH" % len(v), *v)


def i16(*v):
    return struct.pack("<%dh" % len(v), *v)


def u32(*v):
    return struct.pack("<%dI" % len(v), *v)


def i32(*v):
    return struct.pack("<%di" % len(v), *v)


def f64(*v):
    return struct.pack("<%dd" % len(v), *v)


def cstr(text):
    """A text in its binary form: 0xE0, version 1, byte count (0 when empty), UTF-16LE with terminator."""
    if not text:
        return struct.pack("<BHI", 0xE0, 1, 0)
    data = (text + "\0").encode("utf-16-le")
    return struct.pack("<BHI", 0xE0, 1, len(data)) + data


class Reader:
    """A cursor over bytes that fails loudly on a short read."""

    def __init__(self, data, what="record"):
        self.data = bytes(data)
        self.at = 0
        self.what = what

    def take(self, n):
        check(n >= 0 and self.at + n <= len(self.data),
              "%s: %d bytes wanted at %d, %d left" % (self.what, n, self.at, len(self.data) - self.at))
        out = self.data[self.at:self.at + n]
        self.at += n
        return out

    def unpack(self, fmt):
        values = struct.unpack("<" + fmt, self.take(struct.calcsize("<" + fmt)))
        return values[0] if len(values) == 1 else values

    def u8(self):
        return self.unpack("B")

    def u16(self):
        return self.unpack("H")

    def i16(self):
        return self.unpack("h")

    def u32(self):
        return self.unpack("I")

    def i32(self):
        return self.unpack("i")

    def f64(self):
        return self.unpack("d")

    def f64s(self, n):
        return list(struct.unpack("<%dd" % n, self.take(8 * n))) if n else []

    def cstr(self):
        marker, version, size = self.unpack("BHI")
        check(marker == 0xE0 and version == 1, "%s: text at %d has no binary form" % (self.what, self.at - 7))
        if size == 0:
            return ""
        check(size % 2 == 0, "%s: odd text byte count %d" % (self.what, size))
        text = self.take(size).decode("utf-16-le")
        check(text.endswith("\0"), "%s: text lacks its terminator" % self.what)
        return text[:-1]

    def narrow(self, width):
        return self.take(width).split(b"\0")[0].decode("cp1252")

    def left(self):
        return len(self.data) - self.at

    def end(self):
        check(self.at == len(self.data), "%s: %d bytes left over at %d" % (self.what, self.left(), self.at))


# --- attribute subset (type 100) --------------------------------------------------------------------------

def attribute_record(attributes):
    """Record version 2: 0xFFFF, then the attribute table record (version 1, count, 0, default descriptor,
    descriptors)."""
    out = u8(2) + u16(0xFFFF) + u8(1) + u16(len(attributes), 0) + u16(0x7FFF) + cstr("")
    for ident, text in attributes:
        out += u16(ident) + cstr(text)
    return out


def read_attributes(payload):
    r = Reader(payload, "attribute subset")
    check(r.u8() == 2, "attribute subset version")
    check(r.u16() == 0xFFFF, "attribute group form")
    check(r.u8() == 1, "attribute table version")
    count, zero = r.u16(), r.u16()
    check(zero == 0, "attribute table reserved word")
    check(r.u16() == 0x7FFF and r.cstr() == "", "default attribute")
    out = []
    for _ in range(count):
        ident = r.u16()
        out.append((ident, r.cstr()))
    r.end()
    return out


# --- blocks, directory, file ------------------------------------------------------------------------------

def block(type_number, payload, length=None):
    tag = b"FREE  " if type_number == FREE_TYPE else b"SUBSET"
    decimal = (str(type_number).encode("ascii") + b"\0").ljust(6, b"\0")
    return tag + decimal + struct.pack("<Hi", type_number, len(payload) if length is None else length) + payload


def directory_record(entries, free_blocks=(), capacity=50):
    out = u8(2) + u16(len(entries))
    for entry in entries:
        out += struct.pack("<HII", *entry)
    out += b"\0" * (10 * (1410 - len(entries)))
    slots = struct.pack("<II", 0xFFFFFFFF, 0)
    for offset, length in free_blocks:
        slots += struct.pack("<II", offset, length)
    slots += struct.pack("<II", 0x7FFFFFFF, 0)
    n = len(free_blocks) + 2
    check(capacity > n and capacity % 50 == 0, "free-list capacity")
    return out + u8(1) + u16(capacity, n) + slots + b"\0" * (8 * (capacity - n))


def write_container(subsets, attributes, created=1767225600, modified=1767225600):
    """A whole subset file (bytes): the header, the attribute block, each (type, payload) block in order,
    the directory block last."""
    body = b""
    entries = []
    for type_number, payload in [(ATTRIBUTE_TYPE, attribute_record(attributes))] + list(subsets):
        check(type_number < STREAM_THRESHOLD, "stream subsets are not written here")
        check(type_number not in [e[0] for e in entries], "type %d twice" % type_number)
        entries.append((type_number, HEADER_SIZE + len(body), len(payload)))
        body += block(type_number, payload)
    directory = directory_record(entries)
    header = SIGNATURE + b"02" + b"00" + struct.pack("<iiII", created, modified, HEADER_SIZE + len(body),
                                                     len(directory))
    return header + body + block(DIRECTORY_TYPE, directory)


def read_block(data, offset, type_number, length):
    check(offset + BLOCK_HEADER <= len(data), "block %d at %d lies past the end" % (type_number, offset))
    tag, decimal, stored_type, stored_length = struct.unpack_from("<6s6sHi", data, offset)
    check(stored_type == type_number, "block at %d holds type %d, directory says %d" %
          (offset, stored_type, type_number))
    expected = 0 if type_number >= STREAM_THRESHOLD else length
    check(stored_length == expected, "block %d: header length %d, directory %d" %
          (type_number, stored_length, length))
    check(tag == (b"FREE  " if type_number == FREE_TYPE else b"SUBSET"), "block %d tag %r" % (type_number, tag))
    check(decimal.split(b"\0")[0] == str(type_number).encode(), "block %d decimal text" % type_number)
    size = length - BLOCK_HEADER if type_number >= STREAM_THRESHOLD else length
    payload = data[offset + BLOCK_HEADER:offset + BLOCK_HEADER + size]
    check(len(payload) == size, "block %d is cut" % type_number)
    return payload


def read_container(data):
    """Decodes header, directory, free list and attributes; answers a dict with 'payloads' {type: bytes}."""
    check(len(data) >= HEADER_SIZE, "file shorter than its header")
    signature, version, zeros = data[:12], data[12:14], data[14:16]
    check(signature in (SIGNATURE, LEGACY_SIGNATURE), "signature")
    check(version in (b"02", b"01") and zeros == b"00", "header version field")
    created, modified, dir_offset, dir_length = struct.unpack_from("<iiII", data, 16)
    r = Reader(read_block(data, dir_offset, DIRECTORY_TYPE, dir_length), "directory")
    dir_version = r.u8()
    check(dir_version in (1, 2), "directory version %d" % dir_version)
    slots = 1410 if dir_version == 2 else 60
    count = r.u16()
    check(count <= slots, "directory count %d" % count)
    entries = []
    for i in range(slots):
        entry = r.unpack("HII")
        if i < count:
            check(entry[0] != 0, "directory entry %d in use has type 0" % i)
            entries.append({"type": entry[0], "offset": entry[1], "length": entry[2]})
        else:
            check(entry == (0, 0, 0), "unused directory entry %d is not zero" % i)
    free = []
    if version == b"02":
        check(r.u8() == 1, "free-list version")
        capacity, n = r.u16(), r.u16()
        check(capacity >= 50 and capacity % 50 == 0 and capacity > n >= 2, "free-list counts")
        check(r.unpack("II") == (0xFFFFFFFF, 0), "free-list start mark")
        for _ in range(n - 2):
            offset, length = r.unpack("II")
            free.append((offset, length))
        check(r.unpack("II") == (0x7FFFFFFF, 0), "free-list end mark")
        for _ in range(capacity - n):
            check(r.unpack("II") == (0, 0), "free-list slot beyond the end mark is not zero")
    r.end()
    types = [e["type"] for e in entries]
    check(len(set(types)) == len(types), "a type is listed twice")
    payloads = {}
    spans = [(dir_offset, dir_offset + BLOCK_HEADER + dir_length)]
    for e in entries:
        payloads[e["type"]] = read_block(data, e["offset"], e["type"], e["length"])
        size = e["length"] if e["type"] >= STREAM_THRESHOLD else BLOCK_HEADER + e["length"]
        spans.append((e["offset"], e["offset"] + size))
    spans += [(offset, offset + length) for offset, length in free]
    spans.sort()
    for (a0, a1), (b0, _) in zip(spans, spans[1:]):
        check(a1 <= b0, "blocks or free regions overlap at %d" % b0)
    check(spans[0][0] >= HEADER_SIZE, "a block overlaps the header")
    attributes = read_attributes(payloads[ATTRIBUTE_TYPE]) if ATTRIBUTE_TYPE in payloads else []
    return {
        "header": {"version": version.decode(), "legacy_signature": signature == LEGACY_SIGNATURE,
                   "created": created, "modified": modified, "directory_offset": dir_offset,
                   "directory_length": dir_length},
        "directory_version": dir_version,
        "entries": entries,
        "free": free,
        "attributes": attributes,
        "payloads": payloads,
    }
