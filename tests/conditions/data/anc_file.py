"""An analysis-conditions file by the subset-file format tables alone.

Usage: anc_file.py read PATH
    prints the header's version text, one line per directory entry (type, payload version byte) in
    directory order and one line per file attribute (id=text); exits 1 with a message on any
    inconsistency.
Usage: anc_file.py make DESCRIPTION [mismatch]
    prints as hex a whole file holding the attribute subset (description attribute DESCRIPTION) and a
    302 block with a version-9 conditions record (description "Tables run", collect type 2, and the
    part values of record() below); with "mismatch" the directory entry of the 302 block gives a length
    one byte short of its block header's.

As a module: make_file(description, model) gives those bytes with the model text as attribute 0;
read_file(path) gives the attributes and the payloads by subset type; read_conditions(payload) decodes a
conditions record of version 9 to 11 as far as its target pressure table and pressure options."""
import struct
import sys

SIGNATURE = b"^vHVL##&&FS\0"


class FormatError(Exception):
    pass


def fail(message):
    raise FormatError(message)


def read_cstr(data, at):
    marker, version, size = struct.unpack_from("<BHI", data, at)
    if marker != 0xE0 or version != 1:
        fail("text at %d has no binary form" % at)
    at += 7
    if size == 0:
        return "", at
    text = data[at:at + size].decode("utf-16-le")
    if not text.endswith("\0"):
        fail("text at %d lacks its terminator" % at)
    return text[:-1], at + size


def block(data, offset, type_number, length):
    tag, decimal, stored_type, stored_length = struct.unpack_from("<6s6sHi", data, offset)
    if tag != b"SUBSET" or stored_type != type_number or stored_length != length:
        fail("block of type %d at %d does not match the directory" % (type_number, offset))
    if int(decimal.split(b"\0")[0]) != type_number:
        fail("decimal type text of block %d" % type_number)
    payload = data[offset + 18:offset + 18 + length]
    if len(payload) != length:
        fail("block of type %d is cut" % type_number)
    return payload


def attributes(payload):
    if payload[0] != 2 or struct.unpack_from("<H", payload, 1)[0] != 0xFFFF:
        fail("attribute record form")
    version, count, zero = struct.unpack_from("<BHH", payload, 3)
    if version != 1 or zero != 0:
        fail("attribute table record")
    at = 8
    default_id = struct.unpack_from("<H", payload, at)[0]
    default_text, at = read_cstr(payload, at + 2)
    if default_id != 0x7FFF or default_text:
        fail("default attribute")
    out = []
    for _ in range(count):
        ident = struct.unpack_from("<H", payload, at)[0]
        text, at = read_cstr(payload, at + 2)
        out.append((ident, text))
    if at != len(payload):
        fail("attribute record has %d bytes left" % (len(payload) - at))
    return out


def cstr(text):
    if not text:
        return struct.pack("<BHI", 0xE0, 1, 0)
    data = (text + "\0").encode("utf-16-le")
    return struct.pack("<BHI", 0xE0, 1, len(data)) + data


def make_block(type_number, payload):
    decimal = str(type_number).encode("ascii") + b"\0"
    return struct.pack("<6s6sHi", b"SUBSET", decimal.ljust(6, b"\0"), type_number, len(payload)) + payload


NAN = struct.pack("<Q", 0x7FF8000000000000)


def u16(*values):
    return struct.pack("<%dH" % len(values), *values)


def f64(*values):
    return struct.pack("<%dd" % len(values), *values)


def point(relative, step_start, ids=()):
    """A pressure point of version 5: marker, quiet NaN, version, columns 0..2, time word, the report
    ids, the point flag, step start, step pressure, dose increment, equilibration interval."""
    return (b"\xE0" + NAN + u16(5) + f64(0.0, relative, 0.0) + u16(0, len(ids), *ids) + b"\x00" +
            f64(step_start, 1.0, 1.0) + u16(5))


def record():
    """The analysis-conditions record, version 9: the description, the collect type, then the parts
    (each its own version byte and members) and the absolute-pressure flag."""
    preparation = (b"\x08" + u16(0) + f64(5.0, 10.0, 2.5) + u16(0, 0, 0, 0) + f64(10.0, 10.0, 5.0) + u16(0) +
                   f64(90.0, 10.0, 100.0) + b"\x03" + u16(0) + struct.pack("<i", 0))
    free_space = b"\x05" + u16(2, 1) + f64(0.1) + u16(0) + f64(180.0, 17.5, 46.25, 0.1, 16.0, 45.0)
    equilibration = b"\x03" + u16(1) + (u16(15) + f64(1.0)) + (u16(5) + f64(0.0)) * 9 + u16(600, 0, 10)
    backfill = b"\x03" + u16(1, 1) + cstr("He")
    table = (b"\x07" + u16(2, 0) + point(0.0, 0.0) + point(0.05, 0.0, (103,)) + point(0.3, 0.05) + u16(0) +
             u16(0))
    pressure_options = b"\x05" + u16(0) + f64(5.0, 0.0, 1.0) + u16(1) + f64(0.5) + u16(0) + f64(10.0, 5.0, 2.5,
                                                                                              6.0, 600.0)
    dose_options = (b"\x02" + u16(1) + b"\x02" + f64(0.1) + u16(1) + f64(2.5, 0.0) + u16(0) +
                    f64(0.01, 0.0, 999.0))
    psat_table = b"\x02" + struct.pack("<I", 2) + f64(150.0, 80.0, 760.0, 87.3)
    po_and_t = (b"\x09" + u16(0, 0) + f64(120.0, 760.0, 87.3, 760.0, 295.15) + cstr("Ar") + cstr("Argon") +
                psat_table + f64(950.0, 760.0))
    return (b"\x09" + cstr("Tables run") + u16(2) + preparation + free_space + equilibration + backfill + table +
            pressure_options + dose_options + po_and_t + u16(1))


def make_file(description, model="Aldrane K618", mismatch=False):
    texts = [(0, model), (1, "V01.00"), (2, "AnlCond"), (4, description)]
    attrs = struct.pack("<BHBHH", 2, 0xFFFF, 1, len(texts), 0) + struct.pack("<H", 0x7FFF) + cstr("")
    for ident, text in texts:
        attrs += struct.pack("<H", ident) + cstr(text)
    body = b""
    entries = []
    for type_number, payload in ((100, attrs), (302, record())):
        entries.append((type_number, 32 + len(body), len(payload)))
        body += make_block(type_number, payload)
    if mismatch:
        entries[1] = (302, entries[1][1], entries[1][2] - 1)
    directory = struct.pack("<BH", 2, len(entries))
    for entry in entries:
        directory += struct.pack("<HII", *entry)
    directory += b"\0" * (10 * (1410 - len(entries)))
    slots = struct.pack("<II", 0xFFFFFFFF, 0) + struct.pack("<II", 0x7FFFFFFF, 0) + b"\0" * (8 * 48)
    directory += struct.pack("<BHH", 1, 50, 2) + slots
    header = b"^vHVL##&&FS\0" + b"0200" + struct.pack("<iiII", 0, 0, 32 + len(body), len(directory))
    return header + body + make_block(101, directory)


def read_file(path):
    """The header's version text, the directory's (type, payload) pairs in order and the attributes."""
    data = open(path, "rb").read()
    if len(data) < 32 or data[:12] != SIGNATURE or data[14:16] != b"00":
        fail("header")
    version = data[12:14].decode("ascii")
    dir_offset, dir_length = struct.unpack_from("<II", data, 24)
    directory = block(data, dir_offset, 101, dir_length)
    if directory[0] != 2:
        fail("directory version")
    count = struct.unpack_from("<H", directory, 1)[0]
    attrs = []
    payloads = []
    for i in range(1410):
        type_number, offset, length = struct.unpack_from("<HII", directory, 3 + 10 * i)
        if i >= count:
            if type_number or offset or length:
                fail("unused directory entry %d is not zero" % i)
            continue
        payload = block(data, offset, type_number, length)
        payloads.append((type_number, payload))
        if type_number == 100:
            attrs = attributes(payload)
    return {"version": version, "subsets": payloads, "attributes": dict(attrs)}


class Reader:
    def __init__(self, data, at=0):
        self.data = data
        self.at = at

    def take(self, fmt):
        values = struct.unpack_from("<" + fmt, self.data, self.at)
        self.at += struct.calcsize("<" + fmt)
        return values if len(values) > 1 else values[0]

    def skip(self, size):
        if self.at + size > len(self.data):
            fail("record ends inside a part")
        self.at += size

    def cstr(self):
        text, self.at = read_cstr(self.data, self.at)
        return text

    def version(self, name, versions):
        v = self.take("B")
        if v not in versions:
            fail("%s record version %d" % (name, v))
        return v


def read_point(r):
    """A pressure point of version 5 (marker, quiet NaN, version, columns 0..2, time word, report ids, point
    flag, step start, step pressure, dose increment, equilibration interval)."""
    marker, nan, version = r.take("BQH")
    if marker != 0xE0 or nan != 0x7FF8000000000000 or version != 5:
        fail("pressure point form at %d" % r.at)
    absolute, relative, quantity = r.take("3d")
    time_word, count = r.take("HH")
    ids = [r.take("H") for _ in range(count)]
    flag = r.take("B")
    step_start, step_pressure, dose = r.take("3d")
    interval = r.take("H")
    return {"absolute": absolute, "relative": relative, "quantity": quantity, "time": time_word, "ids": ids,
            "flag": flag, "step_start": step_start, "step_pressure": step_pressure, "dose": dose,
            "interval": interval}


def read_conditions(payload):
    """The conditions record (versions 9 to 11): description, collect type, the target table's points, its
    table word and flag, and the pressure options."""
    r = Reader(payload)
    version = r.version("conditions", (9, 10, 11))
    out = {"version": version, "description": r.cstr(), "collect_type": r.take("H")}
    r.version("preparation", (8,))
    r.skip(84)
    r.version("degas step table", (3,))
    r.skip(43 * r.take("H"))
    r.skip(4)
    r.version("free space", (5,))
    r.skip(2 + 2 + 8 + 2 + 6 * 8)  # type, evacuate switch, evacuation time, outgas switch, six doubles
    r.version("equilibration", (3,))
    r.skip(108)
    r.version("backfill", (3,))
    r.skip(4)
    out["backfill_gas"] = r.cstr()
    r.version("target table", (7,))
    count, _ = r.take("HH")
    read_point(r)  # the default point
    out["points"] = [read_point(r) for _ in range(count)]
    out["table_word"], out["table_flag"] = r.take("HH")
    r.version("pressure options", (5,))
    names = ("second_switch", "second_dose", "range_start", "range_end", "low_switch", "low_dose", "increment_switch",
             "max_increment", "absolute_tolerance", "relative_tolerance", "max_decants", "high_pressure_delay")
    out["pressure_options"] = dict(zip(names, r.take("H3dHdH5d")))
    return out


def main(path):
    content = read_file(path)
    print("version " + content["version"])
    for type_number, payload in content["subsets"]:
        print("subset %d version %d" % (type_number, payload[0]))
    for ident, text in content["attributes"].items():
        print("attribute %d=%s" % (ident, text))


if __name__ == "__main__":
    try:
        if sys.argv[1] == "read":
            main(sys.argv[2])
        else:
            print(make_file(sys.argv[2], mismatch=len(sys.argv) > 3 and sys.argv[3] == "mismatch").hex())
    except FormatError as error:
        print("error: " + str(error))
        sys.exit(1)
