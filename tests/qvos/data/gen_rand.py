#!/usr/bin/env python3
"""Expected QvRand sequences from a separate model of the generator, for qv_rand_test.cpp.

Usage: gen_rand.py OUTPUT.txt

The model works on Python integers and emulates single precision by rounding every operation
(exact: a double holds the product or sum of two floats before it is rounded back). Its
initial table is not copied from anywhere: it is derived the way 4.3BSD built it, as the state
of srandom(1) with the standard LCG after 10 x 31 discarded steps.

Output lines (numbers in decimal, floats as the hex of their 32-bit pattern, bytes as hex):
  status NAME HEX128                 a status after the named preparation
  rand SEED COUNT V...               draws after seed(SEED); SEED "none" for a fresh generator
  randint SEED A B COUNT V...        randInt(A, B) draws after seed(SEED)
  randfloat SEED ABITS BBITS COUNT V...  randFloat draws after seed(SEED)
"""
import random
import struct
import sys

M32 = 0xFFFFFFFF


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def f32_bits(x):
    return struct.unpack("<I", struct.pack("<f", x))[0]


def historic_table():
    t = [0] * 31
    t[0] = 1
    for i in range(1, 31):
        t[i] = (1103515245 * t[i - 1] + 12345) & M32
    f, r = 3, 0
    for _ in range(310):
        t[f] = (t[f] + t[r]) & M32
        f, r = (f + 1) % 31, (r + 1) % 31
    return t


class Model:
    def __init__(self):
        self.header = 3
        self.t = historic_table()
        self.f, self.r = 3, 0

    def seed(self, s):
        self.t[0] = s & 0x7FFFFFFF
        for i in range(1, 31):
            self.t[i] = (self.t[i - 1] * 1103515145 + 12345) & M32
        self.f, self.r = 3, 0

    def rand(self):
        self.t[self.f] = (self.t[self.f] + self.t[self.r]) & M32
        out = self.t[self.f] >> 1
        self.f = (self.f + 1) % 31
        self.r = (self.r + 1) % 31
        return out

    def rand_int(self, a, b):
        lo, hi = min(a, b), max(a, b)
        span = (hi - lo + 1) & M32
        v = self.rand()
        res = (lo + v % span) & M32
        return res - (1 << 32) if res >= 1 << 31 else res

    def rand_float(self, a, b):
        lo, hi = min(a, b), max(a, b)
        ilo = int(f32(f32(lo * 1000.0) + 0.5))
        ihi = int(f32(f32(hi * 1000.0) + 0.5))
        v = self.rand_int(ilo, ihi)
        f = f32(f32(float(v)) / 1000.0)
        return min(max(f, lo), hi)

    def status(self):
        words = [(self.f << 16) | (self.r & 0xFFFF)] + self.t
        return struct.pack("<32I", *words).hex()


def main():
    rng = random.Random(20240531)
    lines = []

    m = Model()
    lines.append(f"status fresh {m.status()}")
    lines.append("rand none 200 " + " ".join(str(m.rand()) for _ in range(200)))
    lines.append(f"status fresh_after_200 {m.status()}")
    m.seed(0)
    lines.append(f"status seed0 {m.status()}")

    seeds = [0, 1, 12345, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF] + [rng.getrandbits(32) for _ in range(6)]
    for s in seeds:
        m = Model()
        m.seed(s)
        lines.append(f"rand {s} 100 " + " ".join(str(m.rand()) for _ in range(100)))

    int_ranges = [(0, 1), (5, 5), (9, 2), (-10, 10), (0, 99), (1, 6), (-2147483648, 2147483646),
                  (-1000000, 7), (2147483647, 2147483647), (0, 2147483647)]
    for a, b in int_ranges:
        s = rng.getrandbits(32)
        m = Model()
        m.seed(s)
        lines.append(f"randint {s} {a} {b} 60 " + " ".join(str(m.rand_int(a, b)) for _ in range(60)))

    float_ranges = [(0.0, 5.0), (0.2, 0.2), (1.0, 0.0), (-3.5, 2.25), (0.001, 0.002), (-0.2, -0.1),
                    (100.0, 1000.0), (0.3, 0.7)]
    for a, b in float_ranges:
        a, b = f32(a), f32(b)
        s = rng.getrandbits(32)
        m = Model()
        m.seed(s)
        vals = " ".join(f"{f32_bits(m.rand_float(a, b)):08x}" for _ in range(60))
        lines.append(f"randfloat {s} {f32_bits(a):08x} {f32_bits(b):08x} 60 {vals}")

    with open(sys.argv[1], "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
