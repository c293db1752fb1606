#include "qvos/core/qv_zlib.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <new>

namespace {

// Deflate cannot expand data by more than 1032:1 (a 258-byte match coded in two bits), so no
// valid stream of n bytes inflates past this. Capping the scratch buffer with it keeps a forged
// "expected length" from a packet header from allocating gigabytes for a few input bytes.
constexpr size_t kMaxInflateRatio = 1032;
constexpr size_t kInflateSlack = 1024;

bool fitsULong(size_t n) {
    return n <= std::numeric_limits<uLong>::max();
}

}  // namespace

std::string qv_compress(const void* bytes, size_t length) {
    if (bytes == nullptr || !fitsULong(length)) {
        return {};
    }
    try {
        uLongf outLength = compressBound(static_cast<uLong>(length));
        std::string out(outLength, '\0');
        const int rc = compress(reinterpret_cast<Bytef*>(out.data()), &outLength,
                                static_cast<const Bytef*>(bytes), static_cast<uLong>(length));
        if (rc != Z_OK) {
            return {};
        }
        out.resize(outLength);
        return out;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

std::string qv_uncompress(const void* bytes, size_t length, size_t expectedLength) {
    if (bytes == nullptr || !fitsULong(length)) {
        return {};
    }
    size_t capacity = expectedLength;
    if (length <= (std::numeric_limits<size_t>::max() - kInflateSlack) / kMaxInflateRatio) {
        capacity = std::min(capacity, length * kMaxInflateRatio + kInflateSlack);
    }
    if (!fitsULong(capacity)) {
        return {};
    }
    try {
        std::string out(capacity, '\0');
        uLongf outLength = static_cast<uLongf>(capacity);
        // zlib's uncompress() refuses a null destination even for an empty result.
        Bytef spare = 0;
        Bytef* dest = capacity > 0 ? reinterpret_cast<Bytef*>(out.data()) : &spare;
        const int rc = uncompress(dest, &outLength, static_cast<const Bytef*>(bytes),
                                  static_cast<uLong>(length));
        if (rc != Z_OK) {
            return {};
        }
        out.resize(outLength);
        return out;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

std::string qv_uncompressWhole(const void* bytes, size_t length, size_t maxLength) {
    if (bytes == nullptr || length == 0 || !fitsULong(length)) {
        return {};
    }
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) {
        return {};
    }
    std::string out;
    int rc = Z_OK;
    try {
        zs.next_in = const_cast<Bytef*>(static_cast<const Bytef*>(bytes));
        size_t inLeft = length;
        unsigned char chunk[16384];
        do {
            if (zs.avail_in == 0 && inLeft > 0) {
                const uInt step = static_cast<uInt>(std::min<size_t>(inLeft, 1u << 30));
                zs.avail_in = step;
                inLeft -= step;
            }
            zs.next_out = chunk;
            zs.avail_out = sizeof chunk;
            rc = inflate(&zs, Z_NO_FLUSH);
            if (rc != Z_OK && rc != Z_STREAM_END) {
                break;
            }
            const size_t produced = sizeof chunk - zs.avail_out;
            if (produced > maxLength - out.size()) {
                rc = Z_BUF_ERROR;
                break;
            }
            out.append(reinterpret_cast<const char*>(chunk), produced);
            // No progress and no input left means the stream is truncated.
            if (rc == Z_OK && produced == 0 && zs.avail_in == 0 && inLeft == 0) {
                rc = Z_DATA_ERROR;
                break;
            }
        } while (rc != Z_STREAM_END);
    } catch (const std::bad_alloc&) {
        rc = Z_MEM_ERROR;
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) {
        return {};
    }
    return out;
}
