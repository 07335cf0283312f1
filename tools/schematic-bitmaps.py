#!/usr/bin/python3
"""Draws the two-colour bitmap strips of the manual-control schematic and the diagnostics lamps into
resources/icons.

Each strip holds frames of equal width side by side: the state frames, then the body silhouette (the base
frame) where the control has one; a two-row strip has its selected look (a frame around the picture) in the
lower half. Black is ink, white is background; a control's colour fills the silhouette and the state
frame's lines come out black on it. Pipes run through the centre of the first 8 x 8 cell of their element
(pixels 3 and 4), so that neighbouring elements on the 8-pixel grid join.

    /usr/bin/python3 tools/schematic-bitmaps.py [resources/icons]
"""
import os
import struct
import sys
import zlib


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.px = [[1] * width for _ in range(height)]  # 1 white, 0 black

    def set(self, x, y):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.px[y][x] = 0

    def rect(self, x0, y0, x1, y1):  # filled, right and bottom excluded
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.set(x, y)

    def frame(self, x0, y0, x1, y1):
        for x in range(x0, x1):
            self.set(x, y0)
            self.set(x, y1 - 1)
        for y in range(y0, y1):
            self.set(x0, y)
            self.set(x1 - 1, y)

    def disc(self, cx, cy, r, ring=False):
        for y in range(self.height):
            for x in range(self.width):
                d2 = (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2
                if (ring and (r - 1.5) ** 2 <= d2 <= r * r) or (not ring and d2 <= r * r):
                    self.set(x, y)

    def hline(self, x0, x1, y=3):
        self.rect(x0, y, x1, y + 2)

    def vline(self, y0, y1, x=3):
        self.rect(x, y0, x + 2, y1)


def write_png(path, rows):
    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\x00" + bytes(255 if v else 0 for v in row for _ in range(3)) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def strip(frames, two_row=False):
    """Joins frame canvases side by side; a two-row strip repeats them below with a selection frame."""
    w, h = frames[0].width, frames[0].height
    rows = [[1] * (w * len(frames)) for _ in range(h * (2 if two_row else 1))]
    for i, f in enumerate(frames):
        for y in range(h):
            for x in range(w):
                rows[y][i * w + x] = f.px[y][x]
                if two_row:
                    edge = x == 0 or y == 0 or x == w - 1 or y == h - 1
                    rows[h + y][i * w + x] = 0 if edge else f.px[y][x]
    return rows


def pipe(w, h, draw):
    c = Canvas(w, h)
    draw(c)
    return c


def valve(vertical, state=None, silhouette=False):
    c = Canvas(32, 24)
    cx, cy = 12, 12
    if vertical:
        c.rect(11, 0, 13, 24)
    else:
        c.rect(0, 11, 32, 13)
    c.disc(cx, cy, 8, ring=not silhouette)
    if silhouette:
        return c
    if state == 0:  # closed: a bar across the flow
        if vertical:
            c.rect(6, 11, 18, 13)
        else:
            c.rect(11, 6, 13, 18)
    else:  # open: a wide bar along the flow
        if vertical:
            c.rect(10, 5, 14, 19)
        else:
            c.rect(5, 10, 19, 14)
    return c


def servo(picture, state=None, silhouette=False):
    c = Canvas(32, 16)
    c.rect(0, 3, 32, 5)
    c.frame(8, 0, 24, 16) if not silhouette else c.rect(8, 0, 24, 16)
    if silhouette:
        return c
    if picture in (2, 3):
        c.rect(14, 5, 18, 16)  # the stem down to the actuator
    if state == 1:
        c.rect(10, 8, 22, 10)
    elif state == 2:
        c.rect(10, 8, 22, 10)
        c.rect(10, 11, 22, 13)
    return c


def upright_servo(state=None, silhouette=False):
    """The degas unit's servo valve in a vertical line: the pipe at x 11-12, the body across it."""
    c = Canvas(32, 32)
    c.rect(11, 0, 13, 32)
    if silhouette:
        c.rect(4, 8, 20, 24)
        return c
    c.frame(4, 8, 20, 24)
    if state in (1, 2):
        c.rect(7, 14, 17, 16)
    if state == 2:
        c.rect(7, 17, 17, 19)
    return c


def heater(on=False, silhouette=False):
    """A heating mantle round the sample bulb, fed from the port valve above (x 19-20); the lowest 8 rows
    stay free for the read-outs drawn over them."""
    c = Canvas(40, 32)
    if silhouette:
        c.vline(0, 6, x=19)
        c.rect(9, 6, 31, 24)
        return c
    c.vline(0, 11, x=19)
    c.disc(20, 15, 5, ring=True)
    c.frame(9, 6, 31, 24)
    if on:
        for y in (8, 12, 16, 20):
            c.rect(10, y, 14, y + 1)
            c.rect(26, y, 30, y + 1)
    return c


def line_end(silhouette=False):
    c = Canvas(32, 32)
    c.vline(0, 8)
    if silhouette:
        c.rect(0, 6, 24, 32)
        return c
    c.frame(0, 6, 24, 32)
    c.rect(2, 26, 22, 30)
    return c


def elevator(state=None, silhouette=False):
    c = Canvas(32, 16)
    if silhouette:
        c.rect(0, 0, 32, 16)
        return c
    level = {0: 13, 1: 7, 2: 1, 3: 7, 4: 7}[state]
    c.rect(2, level, 30, level + 2)
    if state == 3:
        c.rect(15, 2, 17, 6)
    if state == 4:
        c.rect(15, 10, 17, 14)
    return c


def lamp(silhouette=False):
    c = Canvas(16, 16)
    c.disc(8, 8, 7, ring=not silhouette)
    if not silhouette:
        c.rect(5, 5, 7, 7)  # a highlight
    return c


def strips():
    s = {}
    s[1030] = ("pipe-vertical", strip([pipe(16, 8, lambda c: c.vline(0, 8))]))
    s[1031] = ("pipe-slash", strip([pipe(8, 8, lambda c: [c.rect(7 - i, i, 9 - i, i + 1) for i in range(8)])]))
    s[1032] = ("pipe-double", strip([pipe(16, 8, lambda c: c.hline(0, 16))]))
    s[1033] = ("pipe-stub", strip([pipe(8, 8, lambda c: c.hline(0, 8))]))
    s[1034] = ("pipe-horizontal", strip([pipe(32, 8, lambda c: c.hline(0, 32))]))
    s[1035] = ("pipe-low", strip([pipe(8, 8, lambda c: c.hline(0, 8, y=6))]))
    tees = [
        pipe(16, 8, lambda c: (c.vline(0, 8), c.hline(3, 16))),  # r
        pipe(16, 8, lambda c: (c.vline(0, 8), c.hline(0, 5))),  # l
        pipe(16, 8, lambda c: (c.hline(0, 16), c.vline(0, 5))),  # u
        pipe(16, 8, lambda c: (c.hline(0, 16), c.vline(3, 8))),  # d
    ]
    s[1036] = ("pipe-tee", strip(tees))
    s[1020] = ("pipe-corner-down", strip([pipe(16, 8, lambda c: (c.hline(3, 16), c.vline(3, 8))),
                                         pipe(16, 8, lambda c: (c.hline(0, 5), c.vline(3, 8)))]))
    s[1021] = ("pipe-corner-up", strip([pipe(16, 8, lambda c: (c.hline(3, 16), c.vline(0, 5))),
                                       pipe(16, 8, lambda c: (c.hline(0, 5), c.vline(0, 5)))]))
    s[1022] = ("pipe-bend", strip([pipe(8, 8, lambda c: (c.hline(3, 8), c.vline(3, 8)))]))
    s[1023] = ("pipe-short", strip([pipe(8, 8, lambda c: c.hline(0, 8))]))
    # The degas unit's pieces: a four-way joint, a branch, the backfill hose, a plug, a joint and a cap.
    s[1037] = ("pipe-cross", strip([pipe(16, 8, lambda c: (c.hline(0, 16), c.vline(0, 8)))]))
    s[1050] = ("pipe-branch", strip([pipe(16, 8, lambda c: (c.hline(0, 16), c.rect(5, 1, 7, 3), c.rect(7, 0, 9, 1)))]))
    s[1052] = ("pipe-hose", strip([pipe(16, 8, lambda c: (c.vline(0, 8), c.rect(1, 1, 7, 2), c.rect(1, 5, 7, 6)))]))
    s[1054] = ("pipe-plug", strip([pipe(8, 8, lambda c: (c.hline(0, 4), c.rect(4, 1, 6, 7)))]))
    s[1055] = ("pipe-joint", strip([pipe(8, 8, lambda c: (c.hline(0, 8), c.disc(4, 4, 3)))]))
    s[1056] = ("pipe-cap", strip([pipe(8, 8, lambda c: (c.rect(2, 0, 4, 8), c.hline(4, 8)))]))
    for bid, name in ((1040, "po-line-end"), (1041, "port-line-end"), (3059, "line-end")):
        s[bid] = (name, strip([line_end(), line_end(silhouette=True)]))
    for bid, vertical in ((1044, True), (1045, False)):
        frames = [valve(vertical, 0), valve(vertical, 1), valve(vertical, silhouette=True)]
        s[bid] = ("valve-vertical" if vertical else "valve-horizontal", strip(frames, two_row=True))
    s[1072] = ("servo-valve-upright", strip([upright_servo(i) for i in range(3)] + [upright_servo(silhouette=True)],
                                            two_row=True))
    s[2028] = ("heater", strip([heater(), heater(on=True), heater(silhouette=True)]))
    s[1047] = ("elevator", strip([elevator(i) for i in range(5)] + [elevator(silhouette=True)], two_row=True))
    for bid, picture in ((1068, 0), (1069, 1), (1070, 2), (1071, 3)):
        frames = [servo(picture, i) for i in range(3)] + [servo(picture, silhouette=True)]
        s[bid] = ("servo-valve-%d" % picture, strip(frames, two_row=True))
    for bid, name in ((2030, "lamp-lit"), (2031, "lamp-dark"), (2032, "lamp-4-dark"), (2033, "lamp-4-lit"),
                      (2034, "lamp-5-dark"), (2035, "lamp-5-lit")):
        s[bid] = (name, strip([lamp(), lamp(silhouette=True)]))
    return s


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources", "icons")
    for bid, (name, rows) in strips().items():
        write_png(os.path.join(folder, "%d-%s.png" % (bid, name)), rows)


if __name__ == "__main__":
    main()
