#!/usr/bin/env python3
"""Writes property-list test files with Python's plistlib, plus expected.txt describing them.

The C++ reader is checked against these files, so what a parse must produce comes from
plistlib rather than from our own code. expected.txt has one block per file:

    file NAME ROOTTYPE
    PATH TYPE VALUE...

PATH is "$" for the root, then ".kHEX" for a dict key (UTF-8 bytes in hex) or ".iN" for an
array index. TYPE and VALUE are one of:

    dict COUNT | array COUNT | string HEX | data HEX | date HEX | bool 0|1
    real FLOATHEX | int DECIMAL FLOATHEX

Floats are written with float.hex() so they are exact; an int also carries float(value).hex(),
the double nearest to it, for integers that do not fit in 32 bits.
"""

import datetime
import os
import plistlib
import random
import sys


def nested():
    return {
        "name": "nested",
        "empty dict": {},
        "empty array": [],
        "level1": {
            "level2": {
                "level3": {"level4": {"level5": [1, [2, [3, {"deep": True}]]]}},
                "siblings": ["a", "b", {"c": []}],
            },
            "mixed": [1, 2.5, "three", False, {}, [], b"\x00"],
        },
        "": "empty key",
        "key with spaces / and.dots": "ok",
    }


def unicode_strings():
    return {
        "cjk": "物理文件（无对应plist）",
        "greeting 你好": "こんにちは世界",
        "emoji": "candy \U0001F36C and \U0001F600",
        "accents": "Ünïcödé façade naïve",
        "xml specials": "<tag> & \"quotes\" 'apos' ]]> end",
        "spaces only": "   ",
        "padded": "  both sides  ",
        "multi line": "line one\nline two\n\ttabbed",
        "empty": "",
        "list": ["一", "二", "三", ""],
    }


def numbers():
    ints = {
        "zero": 0,
        "one": 1,
        "minus one": -1,
        "int32 max": 2**31 - 1,
        "int32 min": -(2**31),
        "int32 max + 1": 2**31,
        "int32 min - 1": -(2**31) - 1,
        "uint32 max": 2**32 - 1,
        "2^32": 2**32,
        "2^53 + 1": 2**53 + 1,
        "int64 max": 2**63 - 1,
        "int64 min": -(2**63),
        "uint64 max": 2**64 - 1,
        "big negative": -1234567890123,
    }
    reals = {
        "zero": 0.0,
        "negative zero": -0.0,
        "tenth": 0.1,
        "third": 1.0 / 3.0,
        "minus two and a half": -2.5,
        "huge": 1e300,
        "tiny": 5e-324,
        "whole": 1e16,
        "pi": 3.141592653589793,
        "infinity": float("inf"),
        "minus infinity": float("-inf"),
        "not a number": float("nan"),
    }
    return {
        "integers": ints,
        "reals": reals,
        "booleans": {"yes": True, "no": False},
        "integer list": list(ints.values()),
    }


def data_blobs():
    rng = random.Random(20240501)
    return {
        "empty": b"",
        "one zero": b"\x00",
        "zeros": b"\x00" * 17,
        "small": b"\x00\x01\x02\xfe\xff",
        "one byte": b"A",
        "two bytes": b"AB",
        "random": bytes(rng.randrange(256) for _ in range(1000)),
        "text with nul": b"abc\x00def\x00",
        "list": [b"", b"\xff" * 3, b"\x00z"],
    }


def root_array():
    return [
        "first",
        42,
        -7,
        2**40,
        0.5,
        True,
        False,
        b"\x00\x10\x20",
        [],
        {},
        [["nested", ["deeper"]]],
        {"k": {"kk": [1, 2, 3]}},
        datetime.datetime(2024, 5, 1, 12, 30, 45),
    ]


def sprite_sheet():
    frames = {}
    rng = random.Random(7)
    for i in range(1, 9):
        w, h = rng.randrange(10, 200), rng.randrange(10, 200)
        x, y = rng.randrange(0, 800), rng.randrange(0, 800)
        ox, oy = rng.randrange(-50, 50), rng.randrange(-50, 50)
        frames["p7-%02d-%02d.png" % (i // 3, i)] = {
            "frame": "{{%d,%d},{%d,%d}}" % (x, y, w, h),
            "offset": "{%d,%d}" % (ox, oy),
            "rotated": i % 2 == 0,
            "sourceColorRect": "{{%d,%d},{%d,%d}}" % (640 - w // 2 + ox, 360 - h // 2 - oy, w, h),
            "sourceSize": "{1280,720}",
        }
    return {
        "frames": frames,
        "metadata": {
            "format": 2,
            "realTextureFileName": "p7.png",
            "size": "{1024,1024}",
            "smartupdate": "$TexturePacker:SmartUpdate:0123456789abcdef$",
            "textureFileName": "p7.png",
        },
    }


def particle():
    # The shape of an emitter template: numbers of both kinds and an embedded texture.
    return {
        "angle": 90,
        "angleVariance": 10.5,
        "duration": -1,
        "emitterType": 0,
        "maxParticles": 120,
        "particleLifespan": 1.25,
        "startColorRed": 1,
        "startColorAlpha": 0.75,
        "textureFileName": "particle/star.png",
        "textureImageData": bytes(range(256)) * 2,
        "sourcePositionVariancex": 0,
        "sourcePositionVariancey": 12.5,
    }


def dates():
    return {
        "epoch": datetime.datetime(1970, 1, 1, 0, 0, 0),
        "launch": datetime.datetime(2013, 9, 30, 23, 59, 58),
    }


FILES = [
    ("nested.plist", nested),
    ("unicode.plist", unicode_strings),
    ("numbers.plist", numbers),
    ("data.plist", data_blobs),
    ("root_array.plist", root_array),
    ("sheet.plist", sprite_sheet),
    ("particle.plist", particle),
    ("dates.plist", dates),
]


def describe(path, value, out):
    # bool before int: in Python, True is an int.
    if isinstance(value, bool):
        out.append("%s bool %d" % (path, int(value)))
    elif isinstance(value, int):
        out.append("%s int %d %s" % (path, value, float(value).hex()))
    elif isinstance(value, float):
        out.append("%s real %s" % (path, value.hex()))
    elif isinstance(value, str):
        out.append("%s string %s" % (path, value.encode("utf-8").hex()))
    elif isinstance(value, bytes):
        out.append("%s data %s" % (path, value.hex()))
    elif isinstance(value, datetime.datetime):
        text = value.strftime("%Y-%m-%dT%H:%M:%SZ")
        out.append("%s date %s" % (path, text.encode("utf-8").hex()))
    elif isinstance(value, dict):
        out.append("%s dict %d" % (path, len(value)))
        for key, item in value.items():
            describe("%s.k%s" % (path, key.encode("utf-8").hex()), item, out)
    elif isinstance(value, list):
        out.append("%s array %d" % (path, len(value)))
        for index, item in enumerate(value):
            describe("%s.i%d" % (path, index), item, out)
    else:
        raise TypeError("no description for %r" % (value,))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: gen_plists.py OUTPUT_DIR")
    out_dir = sys.argv[1]
    os.makedirs(out_dir, exist_ok=True)
    lines = []
    for name, make in FILES:
        value = make()
        with open(os.path.join(out_dir, name), "wb") as f:
            plistlib.dump(value, f, fmt=plistlib.FMT_XML)
        # Describe what plistlib reads back, so the expectation is its own view of the file.
        with open(os.path.join(out_dir, name), "rb") as f:
            parsed = plistlib.load(f)
        lines.append("file %s %s" % (name, "dict" if isinstance(parsed, dict) else "array"))
        describe("$", parsed, lines)
    # A binary property list: the XML reader must refuse it without crashing.
    with open(os.path.join(out_dir, "binary.plist"), "wb") as f:
        plistlib.dump(nested(), f, fmt=plistlib.FMT_BINARY)
    # Written last: the build uses it as the stamp of this step.
    with open(os.path.join(out_dir, "expected.txt"), "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
