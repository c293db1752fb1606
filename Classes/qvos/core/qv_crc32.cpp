#include "qvos/core/qv_crc32.h"

#include <array>

namespace {

constexpr uint32_t kPolynomial = 0xEDB88320u;
constexpr size_t kSlices = 16;

using CrcTables = std::array<std::array<uint32_t, 256>, kSlices>;

// Slicing-by-16: table[k][b] is the CRC contribution of byte b followed by k zero bytes, so
// sixteen input bytes are folded with sixteen independent look-ups per step.
constexpr CrcTables makeTables() {
    CrcTables t{};
    for (uint32_t b = 0; b < 256; ++b) {
        uint32_t c = b;
        for (int bit = 0; bit < 8; ++bit) {
            c = (c & 1u) ? (c >> 1) ^ kPolynomial : c >> 1;
        }
        t[0][b] = c;
    }
    for (uint32_t b = 0; b < 256; ++b) {
        for (size_t k = 1; k < kSlices; ++k) {
            const uint32_t prev = t[k - 1][b];
            t[k][b] = (prev >> 8) ^ t[0][prev & 0xFFu];
        }
    }
    return t;
}

constexpr CrcTables kTables = makeTables();

inline uint32_t load32le(const unsigned char* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

}  // namespace

uint32_t qv_crc32Update(uint32_t crc, const void* bytes, size_t length) {
    if (bytes == nullptr || length == 0) {
        return crc;
    }
    const auto* p = static_cast<const unsigned char*>(bytes);
    uint32_t c = ~crc;

    while (length >= kSlices) {
        // Byte-wise little-endian loads: compilers turn them into single moves on x86 and
        // ARM, and they are correct on any alignment and byte order.
        const uint32_t w0 = load32le(p) ^ c;
        const uint32_t w1 = load32le(p + 4);
        const uint32_t w2 = load32le(p + 8);
        const uint32_t w3 = load32le(p + 12);
        // Only the first word depends on the running CRC: the other twelve look-ups are
        // combined first so they overlap with the previous step instead of lengthening the
        // dependency chain.
        const uint32_t rest = (kTables[11][w1 & 0xFFu] ^ kTables[10][(w1 >> 8) & 0xFFu] ^
                               kTables[9][(w1 >> 16) & 0xFFu] ^ kTables[8][w1 >> 24]) ^
                              (kTables[7][w2 & 0xFFu] ^ kTables[6][(w2 >> 8) & 0xFFu] ^
                               kTables[5][(w2 >> 16) & 0xFFu] ^ kTables[4][w2 >> 24]) ^
                              (kTables[3][w3 & 0xFFu] ^ kTables[2][(w3 >> 8) & 0xFFu] ^
                               kTables[1][(w3 >> 16) & 0xFFu] ^ kTables[0][w3 >> 24]);
        c = rest ^ ((kTables[15][w0 & 0xFFu] ^ kTables[14][(w0 >> 8) & 0xFFu]) ^
                    (kTables[13][(w0 >> 16) & 0xFFu] ^ kTables[12][w0 >> 24]));
        p += kSlices;
        length -= kSlices;
    }
    while (length-- > 0) {
        c = (c >> 8) ^ kTables[0][(c ^ *p++) & 0xFFu];
    }
    return ~c;
}

uint32_t qv_crc32(const void* bytes, size_t length) {
    return qv_crc32Update(0, bytes, length);
}
