// Reading a ParticleSystem's settings and texture from a property-list particle file.

#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/platform/DamagedFile.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ParticleSystem.h"

namespace engine {

namespace {

// An embedded texture inflating to more than this is refused: a few kilobytes of hostile
// gzip could otherwise ask for gigabytes.
constexpr size_t kMaxInflatedBytes = 16u * 1024u * 1024u;

void logLine(const std::string& text) {
    std::fprintf(stderr, "ParticleSystem: %s\n", text.c_str());
}

// A number from the dictionary, or `fallback` when the key is missing, holds no number (a
// container, or text that does not start with one) or is not finite.
double readNumber(const ValueMap& dict, const char* key, double fallback) {
    auto it = dict.find(key);
    if (it == dict.end()) {
        return fallback;
    }
    const Value& v = it->second;
    double result = fallback;
    switch (v.getType()) {
        case Value::Type::BYTE:
        case Value::Type::INTEGER:
        case Value::Type::UNSIGNED:
        case Value::Type::FLOAT:
        case Value::Type::DOUBLE:
        case Value::Type::BOOLEAN:
            result = v.asDouble();
            break;
        case Value::Type::STRING: {
            std::string text = v.asString();
            char* end = nullptr;
            double parsed = std::strtod(text.c_str(), &end);
            if (end != text.c_str()) {
                result = parsed;
            }
            break;
        }
        default:
            break;
    }
    return std::isfinite(result) ? result : fallback;
}

float readFloat(const ValueMap& dict, const char* key, float fallback) {
    double v = readNumber(dict, key, fallback);
    // Beyond the float range the value is no setting anyone meant.
    return std::fabs(v) <= 3.0e38 ? static_cast<float>(v) : fallback;
}

// The first of two spellings that is present (files in the wild use both for some keys).
float readFloatEither(const ValueMap& dict, const char* key, const char* otherKey, float fallback) {
    return dict.count(key) ? readFloat(dict, key, fallback) : readFloat(dict, otherKey, fallback);
}

int readInt(const ValueMap& dict, const char* key, int fallback) {
    double v = readNumber(dict, key, fallback);
    return std::fabs(v) < 2147483647.0 ? static_cast<int>(v) : fallback;
}

std::string readString(const ValueMap& dict, const char* key) {
    auto it = dict.find(key);
    return it != dict.end() && it->second.getType() == Value::Type::STRING ? it->second.asString()
                                                                           : std::string();
}

// GL blend factors a particle file may name; anything else is a corrupt value.
bool isBlendFactor(int v) {
    return v == 0 || v == 1 || (v >= 0x0300 && v <= 0x0308);
}

Color4F readColor(const ValueMap& dict, const char* red, const char* green, const char* blue,
                  const char* alpha, const Color4F& fallback) {
    return Color4F{readFloat(dict, red, fallback.r), readFloat(dict, green, fallback.g),
                   readFloat(dict, blue, fallback.b), readFloat(dict, alpha, fallback.a)};
}

// Standard base64; blanks and line breaks are skipped. False on any other character or a
// length that is not a whole number of groups.
bool decodeBase64(const std::string& text, std::string& out) {
    out.clear();
    unsigned int buffer = 0;
    int bits = 0;
    size_t symbols = 0;
    size_t padding = 0;
    for (unsigned char c : text) {
        int value;
        if (c >= 'A' && c <= 'Z') {
            value = c - 'A';
        } else if (c >= 'a' && c <= 'z') {
            value = c - 'a' + 26;
        } else if (c >= '0' && c <= '9') {
            value = c - '0' + 52;
        } else if (c == '+') {
            value = 62;
        } else if (c == '/') {
            value = 63;
        } else if (c == '=') {
            ++padding;
            ++symbols;
            continue;
        } else if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            continue;
        } else {
            return false;
        }
        if (padding > 0) {
            return false;  // data after padding
        }
        ++symbols;
        buffer = (buffer << 6) | static_cast<unsigned int>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    return symbols % 4 == 0 && padding <= 2 && !out.empty();
}

// gzip or zlib data inflated (the header is detected); false when it is neither, is
// truncated or inflates beyond kMaxInflatedBytes.
bool inflateData(const std::string& in, std::vector<unsigned char>& out) {
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {
        return false;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    stream.avail_in = static_cast<uInt>(in.size());
    out.clear();
    unsigned char chunk[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof(chunk);
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) {
            break;
        }
        out.insert(out.end(), chunk, chunk + (sizeof(chunk) - stream.avail_out));
        if (out.size() > kMaxInflatedBytes) {
            status = Z_MEM_ERROR;
            break;
        }
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
            status = Z_DATA_ERROR;  // input ended before the stream did
        }
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END;
}

bool startsWith(const std::string& bytes, const char* prefix, size_t length) {
    return bytes.size() >= length && bytes.compare(0, length, prefix, length) == 0;
}

}  // namespace

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    FileUtils* files = FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(plistFile);
    if (fullPath.empty()) {
        logLine("cannot find particle file \"" + plistFile + "\"");
        return false;
    }
    std::string error;
    ValueMap dictionary = files->getValueMapFromFile(fullPath, &error);
    if (dictionary.empty()) {
        // A file that does not parse was reported by the reader; one that parses to nothing
        // is as useless.
        if (error.empty()) {
            reportDamagedFile(fullPath, "particle file holds no emitter settings");
        }
        logLine("cannot read particle file \"" + plistFile + "\": " + error);
        return false;
    }
    size_t slash = fullPath.rfind('/');
    std::string dirname =
        slash == std::string::npos ? std::string() : fullPath.substr(0, slash + 1);
    if (!initWithDictionary(dictionary, dirname)) {
        return false;
    }
    plistFile_ = plistFile;
    return true;
}

bool ParticleSystem::initWithDictionary(const ValueMap& dict, const std::string& dirname) {
    int total = readInt(dict, "maxParticles", 0);
    if (total > kMaxTotalParticles) {
        logLine("maxParticles " + std::to_string(total) + " cut down to " +
                std::to_string(kMaxTotalParticles));
    }
    if (!initWithTotalParticles(total)) {
        return false;
    }

    duration_ = readFloat(dict, "duration", duration_);
    int mode = readInt(dict, "emitterType", 0);
    emitterMode_ = mode == 1 ? EmitterMode::RADIUS : EmitterMode::GRAVITY;

    int blendSrc = readInt(dict, "blendFuncSource", static_cast<int>(blendFunc_.src));
    int blendDst = readInt(dict, "blendFuncDestination", static_cast<int>(blendFunc_.dst));
    if (isBlendFactor(blendSrc) && isBlendFactor(blendDst)) {
        blendFunc_ = BlendFunc{static_cast<uint32_t>(blendSrc), static_cast<uint32_t>(blendDst)};
    }

    startColor_ = readColor(dict, "startColorRed", "startColorGreen", "startColorBlue",
                            "startColorAlpha", startColor_);
    startColorVar_ = readColor(dict, "startColorVarianceRed", "startColorVarianceGreen",
                               "startColorVarianceBlue", "startColorVarianceAlpha", startColorVar_);
    endColor_ = readColor(dict, "finishColorRed", "finishColorGreen", "finishColorBlue",
                          "finishColorAlpha", endColor_);
    endColorVar_ = readColor(dict, "finishColorVarianceRed", "finishColorVarianceGreen",
                             "finishColorVarianceBlue", "finishColorVarianceAlpha", endColorVar_);

    startSize_ = readFloat(dict, "startParticleSize", startSize_);
    startSizeVar_ = readFloat(dict, "startParticleSizeVariance", startSizeVar_);
    endSize_ = readFloat(dict, "finishParticleSize", endSize_);
    endSizeVar_ = readFloatEither(dict, "finishParticleSizeVariance", "FinishParticleSizeVariance",
                                  endSizeVar_);

    // The file's source position is where the designer's preview put the emitter; the game
    // places every effect itself, so it is not taken as the node's or particles' position.
    posVar_ = Vec2{readFloat(dict, "sourcePositionVariancex", posVar_.x),
                   readFloat(dict, "sourcePositionVariancey", posVar_.y)};

    startSpin_ = readFloat(dict, "rotationStart", startSpin_);
    startSpinVar_ = readFloat(dict, "rotationStartVariance", startSpinVar_);
    endSpin_ = readFloat(dict, "rotationEnd", endSpin_);
    endSpinVar_ = readFloat(dict, "rotationEndVariance", endSpinVar_);

    angle_ = readFloat(dict, "angle", angle_);
    angleVar_ = readFloat(dict, "angleVariance", angleVar_);

    gravity_ =
        Vec2{readFloat(dict, "gravityx", gravity_.x), readFloat(dict, "gravityy", gravity_.y)};
    speed_ = readFloat(dict, "speed", speed_);
    speedVar_ = readFloat(dict, "speedVariance", speedVar_);
    radialAccel_ = readFloat(dict, "radialAcceleration", radialAccel_);
    radialAccelVar_ =
        readFloatEither(dict, "radialAccelVariance", "radialAccelerationVariance", radialAccelVar_);
    tangentialAccel_ = readFloat(dict, "tangentialAcceleration", tangentialAccel_);
    tangentialAccelVar_ = readFloatEither(dict, "tangentialAccelVariance",
                                          "tangentialAccelerationVariance", tangentialAccelVar_);
    rotationIsDir_ = readNumber(dict, "rotationIsDir", rotationIsDir_ ? 1.0 : 0.0) != 0.0;

    startRadius_ = readFloat(dict, "maxRadius", startRadius_);
    startRadiusVar_ = readFloat(dict, "maxRadiusVariance", startRadiusVar_);
    endRadius_ = readFloat(dict, "minRadius", endRadius_);
    endRadiusVar_ = readFloat(dict, "minRadiusVariance", endRadiusVar_);
    rotatePerSecond_ = readFloat(dict, "rotatePerSecond", rotatePerSecond_);
    rotatePerSecondVar_ = readFloat(dict, "rotatePerSecondVariance", rotatePerSecondVar_);

    life_ = readFloat(dict, "particleLifespan", life_);
    lifeVar_ = readFloat(dict, "particleLifespanVariance", lifeVar_);

    // Without a rate the file means "as many as stay alive at once": the total over a life.
    // A life of zero would give an infinite rate; such a system emits nothing.
    float derivedRate = life_ > 0.f ? static_cast<float>(totalParticles_) / life_ : 0.f;
    setEmissionRate(readFloat(dict, "emissionRate", derivedRate));

    int positionType = readInt(dict, "positionType", 0);
    if (positionType >= 0 && positionType <= 2) {
        positionType_ = static_cast<PositionType>(positionType);
    }

    if (!loadTexture(dict, dirname)) {
        logLine("particle system without a texture");
    }
    return true;
}

bool ParticleSystem::loadTexture(const ValueMap& dict, const std::string& dirname) {
    TextureCache* cache = Director::getInstance().getTextureCache();
    FileUtils* files = FileUtils::getInstance();
    std::string name = readString(dict, "textureFileName");
    std::string key = name;
    if (!name.empty() && !files->isAbsolutePath(name)) {
        key = dirname + name;
    }

    if (!key.empty()) {
        Texture2D* texture = cache->getTextureForKey(key);
        if (!texture && files->isFileExist(key)) {
            texture = cache->addImage(key);
        }
        if (texture) {
            setTexture(texture);
            return true;
        }
    }

    std::string embedded = readString(dict, "textureImageData");
    if (embedded.empty()) {
        if (!name.empty()) {
            logLine("cannot load texture \"" + key + "\"");
        }
        return false;
    }
    // Written by hand the data is base64 text; a <data> element arrives already decoded.
    std::string compressed;
    if (startsWith(embedded, "\x1f\x8b", 2) || startsWith(embedded, "\x89PNG", 4)) {
        compressed = embedded;
    } else if (!decodeBase64(embedded, compressed)) {
        logLine("textureImageData is not base64");
        return false;
    }
    std::vector<unsigned char> bytes;
    if (!inflateData(compressed, bytes)) {
        if (startsWith(compressed, "\x1f\x8b", 2)) {
            logLine("textureImageData does not inflate (corrupt, or larger than " +
                    std::to_string(kMaxInflatedBytes) + " bytes)");
            return false;
        }
        // Some tools embed the picture uncompressed.
        bytes.assign(compressed.begin(), compressed.end());
    }
    Image image;
    if (!image.initWithImageData(bytes.data(), static_cast<ssize_t>(bytes.size()))) {
        logLine("textureImageData holds no readable picture");
        return false;
    }
    // Cached under the file name, so every system made from this file shares one texture.
    Texture2D* texture = cache->addImage(&image, key);
    if (!texture) {
        return false;
    }
    setTexture(texture);
    return true;
}

}  // namespace engine
