#!/usr/bin/env python3
"""Standard base64 vectors from Python's base64 module, for qv_base64_test.cpp.

Usage: gen_base64.py OUTPUT.txt

One line per case: the input bytes, the encoding without line breaks and the encoding with
line breaks, all three in hex (so that empty fields and CR LF survive the text format; an empty
field is written as "-"). The line-broken form is Python's encoding cut into 76-character lines;
CR LF follows each line made of 57 whole input bytes (19 groups of three), so a last line of
76 characters that ends in padding has none.
"""
import base64
import random
import sys


def hex_or_dash(data):
    return data.hex() if data else "-"


def main():
    rng = random.Random(57)
    lengths = list(range(0, 201)) + [rng.randrange(0, 201) for _ in range(100)] + [456, 570, 1000]
    lines = []
    for n in lengths:
        data = bytes(rng.getrandbits(8) for _ in range(n))
        plain = base64.b64encode(data)
        broken = b""
        for line, start in enumerate(range(0, len(plain), 76)):
            broken += plain[start:start + 76]
            if 57 * (line + 1) <= n:
                broken += b"\r\n"
        lines.append(f"{hex_or_dash(data)} {hex_or_dash(plain)} {hex_or_dash(broken)}")
    with open(sys.argv[1], "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
