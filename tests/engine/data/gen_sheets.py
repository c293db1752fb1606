#!/usr/bin/env python3
"""Writes sprite sheets (PNG pages and property lists of formats 0, 1 and 2) plus expected.txt.

Each picture is drawn on its artist's canvas as four coloured quadrants, trimmed to its visible
part and packed into a page, turned 90 degrees clockwise when the sheet says it is rotated, as
TexturePacker stores it. The trim offset is computed here from where the trimmed part sat on
the canvas, so the sprite tests check our loader and quad layout against an independent model.

expected.txt, one line each:

    texture PLIST PNG WIDTH HEIGHT
    frame PLIST NAME X Y W H ROTATED OX OY SW SH QX QY TL TR BL BR

X Y W H is the frame's rectangle in the page (W H upright), OX OY the offset of the trimmed
centre from the canvas centre (y up), SW SH the canvas size, QX QY the bottom-left corner of the
trimmed part on the canvas (y up), and TL TR BL BR the colours (RRGGBB hex) of the picture's
top-left, top-right, bottom-left and bottom-right quadrants as seen upright.
"""

import os
import plistlib
import struct
import sys
import zlib


def write_png(path, width, height, pixels):
    """pixels: rows top first, each a list of (r, g, b, a)."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


class Picture:
    """A picture w x h trimmed out of a canvas sw x sh at top-left (tx, ty), y down."""

    def __init__(self, name, w, h, sw=None, sh=None, tx=0, ty=0, rotated=False, seed=0):
        self.name, self.w, self.h = name, w, h
        self.sw, self.sh = (sw or w), (sh or h)
        self.tx, self.ty, self.rotated = tx, ty, rotated
        base = 40 + 50 * (seed % 4)
        self.colours = {  # upright quadrants
            "tl": (250, base, 10),
            "tr": (10, 250, base),
            "bl": (base, 10, 250),
            "br": (250, 250, base),
        }

    def texel(self, px, py):
        """Colour of the upright trimmed picture at (px, py), y down."""
        left = px < self.w // 2
        top = py < self.h // 2
        key = ("t" if top else "b") + ("l" if left else "r")
        return self.colours[key] + (255,)

    def offset(self):
        ox = (self.tx + self.w / 2) - self.sw / 2
        oy = self.sh / 2 - (self.ty + self.h / 2)
        return ox, oy

    def bottom_left_on_canvas(self):
        return self.tx, self.sh - self.ty - self.h


def draw_page(width, height, placed):
    page = [[(0, 0, 0, 0)] * width for _ in range(height)]
    for pic, x, y in placed:
        if pic.rotated:
            # Turned 90 degrees clockwise: the stored region is h wide and w high; stored
            # (i, j) shows upright (j, h - 1 - i).
            for j in range(pic.w):
                for i in range(pic.h):
                    page[y + j][x + i] = pic.texel(j, pic.h - 1 - i)
        else:
            for j in range(pic.h):
                for i in range(pic.w):
                    page[y + j][x + i] = pic.texel(i, j)
    return page


def fmt(v):
    return ("%d" % v) if float(v).is_integer() else repr(v)


def rect_text(x, y, w, h):
    return "{{%s,%s},{%s,%s}}" % (fmt(x), fmt(y), fmt(w), fmt(h))


def frame_dict(fmt_no, pic, x, y):
    ox, oy = pic.offset()
    if fmt_no == 0:
        return {
            "x": float(x), "y": float(y), "width": float(pic.w), "height": float(pic.h),
            "offsetX": float(ox), "offsetY": float(oy),
            # Some exporters write the canvas size negative; readers take its magnitude.
            "originalWidth": -pic.sw if pic.name == "b.png" else pic.sw,
            "originalHeight": pic.sh,
        }
    d = {
        "frame": rect_text(x, y, pic.w, pic.h),
        "offset": "{%s,%s}" % (fmt(ox), fmt(oy)),
        "sourceSize": "{%s,%s}" % (fmt(pic.sw), fmt(pic.sh)),
        "sourceColorRect": rect_text(pic.tx, pic.ty, pic.w, pic.h),
    }
    if fmt_no == 2:
        d["rotated"] = pic.rotated
    else:
        # Format 1 has no rotation: a stray key must not turn the frame.
        d["rotated"] = True
    return d


SHEETS = [
    # (plist, png, texture name in metadata or None, format or None, page size, placed)
    ("sheet0.plist", "sheet0.png", None, None, (64, 32), [
        (Picture("a.png", 16, 16, seed=0), 0, 0),
        (Picture("b.png", 10, 8, sw=32, sh=20, tx=20, ty=2, seed=1), 20, 0),
    ]),
    ("sub/sheet1.plist", "sub/sheet1_tex.png", "sheet1_tex.png", 1, (32, 32), [
        (Picture("c.png", 8, 6, sw=20, sh=20, tx=1, ty=12, seed=2), 0, 0),
        (Picture("d.png", 12, 12, seed=3), 10, 0),
    ]),
    ("sheet2.plist", "sheet2.png", "sheet2.png", 2, (128, 64), [
        (Picture("plain.png", 20, 10, seed=0), 2, 2),
        (Picture("trim.png", 16, 12, sw=40, sh=30, tx=4, ty=6, seed=1), 30, 2),
        (Picture("rot.png", 24, 10, rotated=True, seed=2), 2, 20),
        (Picture("rottrim.png", 18, 8, sw=50, sh=40, tx=30, ty=4, rotated=True, seed=3), 20, 20),
    ]),
]


def main():
    out = sys.argv[1]
    os.makedirs(os.path.join(out, "sub"), exist_ok=True)
    lines = []
    for plist, png, tex_name, fmt_no, (pw, ph), placed in SHEETS:
        write_png(os.path.join(out, png), pw, ph, draw_page(pw, ph, placed))
        frames = {pic.name: frame_dict(fmt_no or 0, pic, x, y) for pic, x, y in placed}
        root = {"frames": frames}
        if fmt_no is not None:
            root["metadata"] = {"format": fmt_no, "textureFileName": tex_name,
                                "size": "{%d,%d}" % (pw, ph)}
        if fmt_no == 2:
            frames["broken.png"] = {"frame": "{{1,2},{3}}", "offset": "{0,0}",
                                    "sourceSize": "{3,3}", "rotated": False}
        with open(os.path.join(out, plist), "wb") as f:
            plistlib.dump(root, f, fmt=plistlib.FMT_XML)
        lines.append("texture %s %s %d %d" % (plist, png, pw, ph))
        for pic, x, y in placed:
            ox, oy = pic.offset()
            qx, qy = pic.bottom_left_on_canvas()
            cols = " ".join("%02x%02x%02x" % pic.colours[k] for k in ("tl", "tr", "bl", "br"))
            lines.append("frame %s %s %d %d %d %d %d %s %s %d %d %d %d %s" % (
                plist, pic.name, x, y, pic.w, pic.h, int(pic.rotated), fmt(ox), fmt(oy),
                pic.sw, pic.sh, qx, qy, cols))
    # A sheet whose frames use a format the loader does not know: nothing is added.
    with open(os.path.join(out, "format3.plist"), "wb") as f:
        plistlib.dump({"frames": {"x.png": {"textureRect": "{{0,0},{4,4}}"}},
                       "metadata": {"format": 3, "textureFileName": "sheet0.png"}}, f)
    with open(os.path.join(out, "expected.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
