#!/usr/bin/env python3
"""Writes particle files with Python's plistlib, plus expected.txt with the settings each must load as.

The meaning of every key (which emitter setting it feeds, what a missing key falls back to)
is written out here independently of the C++ loader. expected.txt has one block per file:

    file NAME
    SETTING VALUE          floats as float.hex(), integers in decimal
    texture WIDTH HEIGHT   or "texture none"

Files:
  gravity.plist        every key, gravity mode, texture file "images/spark.png" beside it
  radius.plist         radius mode, texture embedded as base64 of gzip of a PNG, no emissionRate,
                       the alternative spellings of two variance keys
  minimal.plist        a few keys, some of the wrong kind, the rest missing
  broken_texture.plist embedded texture that is not base64
  bomb.plist           embedded gzip that inflates far beyond any picture
  garbage.plist        not a property list
"""

import base64
import gzip
import os
import plistlib
import struct
import sys
import zlib

# What a setting is when its key is missing or unusable.
DEFAULTS = {
    "duration": -1.0, "emitterMode": 0, "totalParticles": 0,
    "gravity.x": 0.0, "gravity.y": 0.0, "speed": 0.0, "speedVar": 0.0,
    "radialAccel": 0.0, "radialAccelVar": 0.0, "tangentialAccel": 0.0, "tangentialAccelVar": 0.0,
    "rotationIsDir": 0,
    "startRadius": 0.0, "startRadiusVar": 0.0, "endRadius": -1.0, "endRadiusVar": 0.0,
    "rotatePerSecond": 0.0, "rotatePerSecondVar": 0.0,
    "angle": 0.0, "angleVar": 0.0, "life": 1.0, "lifeVar": 0.0,
    "startSize": 0.0, "startSizeVar": 0.0, "endSize": -1.0, "endSizeVar": 0.0,
    "startSpin": 0.0, "startSpinVar": 0.0, "endSpin": 0.0, "endSpinVar": 0.0,
    "posVar.x": 0.0, "posVar.y": 0.0, "sourcePosition.x": 0.0, "sourcePosition.y": 0.0,
    "blend.src": 1, "blend.dst": 0x303, "positionType": 0,
}
for _c in ("startColor", "endColor"):
    for _ch in "rgba":
        DEFAULTS["%s.%s" % (_c, _ch)] = 1.0
        DEFAULTS["%sVar.%s" % (_c, _ch)] = 0.0

# Particle-file key -> setting name.
KEY_TO_SETTING = {
    "duration": "duration", "emitterType": "emitterMode", "maxParticles": "totalParticles",
    "gravityx": "gravity.x", "gravityy": "gravity.y",
    "speed": "speed", "speedVariance": "speedVar",
    "radialAcceleration": "radialAccel", "radialAccelVariance": "radialAccelVar",
    "radialAccelerationVariance": "radialAccelVar",
    "tangentialAcceleration": "tangentialAccel", "tangentialAccelVariance": "tangentialAccelVar",
    "tangentialAccelerationVariance": "tangentialAccelVar",
    "rotationIsDir": "rotationIsDir",
    "maxRadius": "startRadius", "maxRadiusVariance": "startRadiusVar",
    "minRadius": "endRadius", "minRadiusVariance": "endRadiusVar",
    "rotatePerSecond": "rotatePerSecond", "rotatePerSecondVariance": "rotatePerSecondVar",
    "angle": "angle", "angleVariance": "angleVar",
    "particleLifespan": "life", "particleLifespanVariance": "lifeVar",
    "startParticleSize": "startSize", "startParticleSizeVariance": "startSizeVar",
    "finishParticleSize": "endSize", "finishParticleSizeVariance": "endSizeVar",
    "FinishParticleSizeVariance": "endSizeVar",
    "rotationStart": "startSpin", "rotationStartVariance": "startSpinVar",
    "rotationEnd": "endSpin", "rotationEndVariance": "endSpinVar",
    "sourcePositionVariancex": "posVar.x", "sourcePositionVariancey": "posVar.y",
    "blendFuncSource": "blend.src", "blendFuncDestination": "blend.dst",
    "emissionRate": "emissionRate", "positionType": "positionType",
}
for _file, _setting in (("start", "startColor"), ("finish", "endColor")):
    for _name, _ch in (("Red", "r"), ("Green", "g"), ("Blue", "b"), ("Alpha", "a")):
        KEY_TO_SETTING["%sColor%s" % (_file, _name)] = "%s.%s" % (_setting, _ch)
        KEY_TO_SETTING["%sColorVariance%s" % (_file, _name)] = "%sVar.%s" % (_setting, _ch)

INT_SETTINGS = {"emitterMode", "totalParticles", "rotationIsDir", "blend.src", "blend.dst",
                "positionType"}


def png_rgba(width, height, pixel):
    """A PNG of width x height RGBA pixels, pixel(x, y) -> (r, g, b, a), written by hand."""
    rows = b"".join(
        b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def settings_of(content):
    """The settings a file's keys give, over the defaults."""
    result = dict(DEFAULTS)
    for key, value in content.items():
        setting = KEY_TO_SETTING.get(key)
        if setting is None:
            continue
        result[setting] = int(value) if setting in INT_SETTINGS else float(value)
    if "emissionRate" not in content:
        life = result["life"]
        result["emissionRate"] = result["totalParticles"] / life if life > 0 else 0.0
    return result


def gravity_file():
    return {
        "maxParticles": 250.0,  # particle editors write counts as reals
        "duration": 1.75,
        "emitterType": 0,
        "angle": 87.5, "angleVariance": 12.25,
        "speed": 140.5, "speedVariance": 20.125,
        "gravityx": -3.5, "gravityy": -250.0,
        "radialAcceleration": 15.5, "radialAccelVariance": 2.75,
        "tangentialAcceleration": -7.25, "tangentialAccelVariance": 1.5,
        "rotationIsDir": True,
        "maxRadius": 33.0, "maxRadiusVariance": 3.0, "minRadius": 4.0, "minRadiusVariance": 0.5,
        "rotatePerSecond": 45.0, "rotatePerSecondVariance": 9.0,
        "particleLifespan": 0.85, "particleLifespanVariance": 0.15,
        "startParticleSize": 32.0, "startParticleSizeVariance": 6.5,
        "finishParticleSize": 8.0, "finishParticleSizeVariance": 1.25,
        "rotationStart": 10.0, "rotationStartVariance": 5.0,
        "rotationEnd": 190.0, "rotationEndVariance": 15.0,
        "startColorRed": 1.0, "startColorGreen": 0.75, "startColorBlue": 0.1,
        "startColorAlpha": 0.9,
        "startColorVarianceRed": 0.05, "startColorVarianceGreen": 0.1,
        "startColorVarianceBlue": 0.15, "startColorVarianceAlpha": 0.2,
        "finishColorRed": 0.3, "finishColorGreen": 0.2, "finishColorBlue": 0.6,
        "finishColorAlpha": 0.0,
        "finishColorVarianceRed": 0.01, "finishColorVarianceGreen": 0.02,
        "finishColorVarianceBlue": 0.03, "finishColorVarianceAlpha": 0.04,
        "sourcePositionx": 160.0, "sourcePositiony": 240.0,
        "sourcePositionVariancex": 22.5, "sourcePositionVariancey": 3.25,
        "blendFuncSource": 770, "blendFuncDestination": 1,
        "emissionRate": 294.1176,
        "positionType": 1,
        "textureFileName": "images/spark.png",
    }


def radius_file(embedded_png):
    data = base64.b64encode(gzip.compress(embedded_png, mtime=0)).decode("ascii")
    wrapped = "\n".join(data[i:i + 64] for i in range(0, len(data), 64))
    return {
        "maxParticles": 150,
        "duration": -1.0,
        "emitterType": 1,
        "angle": 270.0, "angleVariance": 360.0,
        "speed": 0.0, "speedVariance": 0.0,
        "gravityx": 0.0, "gravityy": 0.0,
        "radialAcceleration": 0.0, "radialAccelerationVariance": 4.5,
        "tangentialAcceleration": 0.0, "tangentialAccelerationVariance": 6.5,
        "rotationIsDir": 0,
        "maxRadius": 120.0, "maxRadiusVariance": 10.5, "minRadius": 2.5, "minRadiusVariance": 1.0,
        "rotatePerSecond": -180.0, "rotatePerSecondVariance": 30.0,
        "particleLifespan": 1.25, "particleLifespanVariance": 0.5,
        "startParticleSize": 20.0, "startParticleSizeVariance": 2.0,
        "finishParticleSize": -1.0, "FinishParticleSizeVariance": 0.75,
        "rotationStart": 0.0, "rotationStartVariance": 0.0,
        "rotationEnd": 0.0, "rotationEndVariance": 0.0,
        "startColorRed": 0.2, "startColorGreen": 0.4, "startColorBlue": 1.0,
        "startColorAlpha": 1.0,
        "startColorVarianceRed": 0.0, "startColorVarianceGreen": 0.0,
        "startColorVarianceBlue": 0.0, "startColorVarianceAlpha": 0.0,
        "finishColorRed": 1.0, "finishColorGreen": 1.0, "finishColorBlue": 1.0,
        "finishColorAlpha": 0.5,
        "finishColorVarianceRed": 0.0, "finishColorVarianceGreen": 0.0,
        "finishColorVarianceBlue": 0.0, "finishColorVarianceAlpha": 0.0,
        "sourcePositionx": 0.0, "sourcePositiony": 0.0,
        "sourcePositionVariancex": 0.0, "sourcePositionVariancey": 0.0,
        "blendFuncSource": 1, "blendFuncDestination": 771,
        "positionType": 2,
        "textureFileName": "embedded_star.png",
        "textureImageData": wrapped,
    }


def minimal_file():
    # Kinds that hold no usable number keep the defaults; text holding a number is read.
    return {
        "maxParticles": 10,
        "particleLifespan": 2.0,
        "angle": "not a number",
        "speed": "12.5",
        "duration": {"nested": 1},
        "emitterType": 7,
        "blendFuncSource": 12345, "blendFuncDestination": 1,
        "positionType": 9,
    }


def minimal_expected():
    result = dict(DEFAULTS)
    result.update({"totalParticles": 10, "life": 2.0, "speed": 12.5, "emissionRate": 5.0})
    return result


def write_block(out, name, settings, texture):
    out.write("file %s\n" % name)
    for setting in sorted(settings):
        value = settings[setting]
        if setting in INT_SETTINGS:
            out.write("%s %d\n" % (setting, value))
        else:
            out.write("%s %s\n" % (setting, float(value).hex()))
    out.write("texture %s\n" % ("none" if texture is None else "%d %d" % texture))


def main():
    out_dir = sys.argv[1]
    os.makedirs(os.path.join(out_dir, "images"), exist_ok=True)

    spark = png_rgba(4, 2, lambda x, y: (255, 255 - 60 * x, 100 * y, 255 if x < 2 else 128))
    star = png_rgba(8, 6, lambda x, y: (30 * x, 40 * y, 200, 64 + 20 * x))
    with open(os.path.join(out_dir, "images", "spark.png"), "wb") as f:
        f.write(spark)

    def write_plist(name, content):
        with open(os.path.join(out_dir, name), "wb") as f:
            plistlib.dump(content, f, fmt=plistlib.FMT_XML)

    gravity = gravity_file()
    radius = radius_file(star)
    write_plist("gravity.plist", gravity)
    write_plist("radius.plist", radius)
    write_plist("minimal.plist", minimal_file())
    broken = dict(minimal_file(), textureFileName="missing.png",
                  textureImageData="this is * not base64")
    write_plist("broken_texture.plist", broken)
    bomb = dict(minimal_file(), textureFileName="bomb.png",
                textureImageData=base64.b64encode(
                    gzip.compress(bytes(20 * 1024 * 1024), mtime=0)).decode("ascii"))
    write_plist("bomb.plist", bomb)
    with open(os.path.join(out_dir, "garbage.plist"), "wb") as f:
        f.write(b"\x00\x01 this is not a property list <dict>")

    # Written last: the build treats it as the sign that everything above exists.
    with open(os.path.join(out_dir, "expected.txt"), "w") as out:
        write_block(out, "gravity.plist", settings_of(gravity), (4, 2))
        write_block(out, "radius.plist", settings_of(radius), (8, 6))
        write_block(out, "minimal.plist", minimal_expected(), None)
        write_block(out, "broken_texture.plist", minimal_expected(), None)
        write_block(out, "bomb.plist", minimal_expected(), None)


if __name__ == "__main__":
    main()
