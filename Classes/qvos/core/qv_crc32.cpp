#include "qvos/core/qv_crc32.h"

#include <array>
#include <cstring>

namespace {

constexpr uint32_t kPolynomial = 0xEDB88320u;

// Long inputs run as five interleaved "braids" of 8-byte words: word k of every 40-byte block
// belongs to braid k, and each braid keeps its own CRC register. The five registers do not
// depend on each other, so their table look-ups overlap in the processor instead of forming
// one long chain; the registers are merged in the last block. Shorter inputs and the tail go
// word by word and byte by byte.
constexpr size_t kWord = 8;
constexpr size_t kBraids = 5;
constexpr size_t kBlock = kWord * kBraids;

using Table = std::array<uint32_t, 256>;
using WordTables = std::array<Table, kWord>;

struct CrcTables {
    Table byte{};        // byte b: its CRC step
    WordTables word{};   // byte j of a word: byte b followed by 7 - j zero bytes
    WordTables braid{};  // byte j of a braid word: byte b followed by 39 - j zero bytes
};

// The register after `zeros` more zero bytes.
constexpr uint32_t advanceZeros(const Table& byte, uint32_t crc, size_t zeros) {
    for (size_t i = 0; i < zeros; ++i)
        crc = (crc >> 8) ^ byte[crc & 0xFFu];
    return crc;
}

constexpr CrcTables makeTables() {
    CrcTables t{};
    for (uint32_t b = 0; b < 256; ++b) {
        uint32_t c = b;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1u) ? (c >> 1) ^ kPolynomial : c >> 1;
        t.byte[b] = c;
    }
    for (uint32_t b = 0; b < 256; ++b) {
        for (size_t j = 0; j < kWord; ++j) {
            t.word[j][b] = advanceZeros(t.byte, t.byte[b], kWord - 1 - j);
            t.braid[j][b] = advanceZeros(t.byte, t.byte[b], kBlock - 1 - j);
        }
    }
    return t;
}

constexpr CrcTables kTables = makeTables();

inline uint64_t load64le(const unsigned char* p) {
    // Any alignment; the CRC reads its input as little-endian words.
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = __builtin_bswap64(v);
#endif
    return v;
}

// The contribution of the eight bytes of `w`, moved on by `tables`' distance.
inline uint32_t fold(const WordTables& tables, uint64_t w) {
    return (tables[0][w & 0xFFu] ^ tables[1][(w >> 8) & 0xFFu]) ^
           (tables[2][(w >> 16) & 0xFFu] ^ tables[3][(w >> 24) & 0xFFu]) ^
           (tables[4][(w >> 32) & 0xFFu] ^ tables[5][(w >> 40) & 0xFFu]) ^
           (tables[6][(w >> 48) & 0xFFu] ^ tables[7][w >> 56]);
}

}  // namespace

uint32_t qv_crc32Update(uint32_t crc, const void* bytes, size_t length) {
    if (bytes == nullptr || length == 0) {
        return crc;
    }
    const auto* p = static_cast<const unsigned char*>(bytes);
    uint32_t c = ~crc;

    if (length >= 2 * kBlock) {
        const size_t blocks = length / kBlock;
        uint32_t braid[kBraids] = {c, 0, 0, 0, 0};
        for (size_t b = 0; b + 1 < blocks; ++b) {
            // Written out so that the five registers stay in processor registers.
            const uint32_t b0 = fold(kTables.braid, load64le(p) ^ braid[0]);
            const uint32_t b1 = fold(kTables.braid, load64le(p + kWord) ^ braid[1]);
            const uint32_t b2 = fold(kTables.braid, load64le(p + 2 * kWord) ^ braid[2]);
            const uint32_t b3 = fold(kTables.braid, load64le(p + 3 * kWord) ^ braid[3]);
            const uint32_t b4 = fold(kTables.braid, load64le(p + 4 * kWord) ^ braid[4]);
            braid[0] = b0;
            braid[1] = b1;
            braid[2] = b2;
            braid[3] = b3;
            braid[4] = b4;
            p += kBlock;
        }
        // Last block: each braid register sits at the start of its word there; run the words in
        // order, adding each braid as its word is reached.
        c = 0;
        for (size_t k = 0; k < kBraids; ++k) {
            c = fold(kTables.word, load64le(p + k * kWord) ^ braid[k] ^ c);
        }
        p += kBlock;
        length -= blocks * kBlock;
    }
    for (; length >= kWord; length -= kWord, p += kWord) {
        c = fold(kTables.word, load64le(p) ^ c);
    }
    while (length-- > 0) {
        c = (c >> 8) ^ kTables.byte[(c ^ *p++) & 0xFFu];
    }
    return ~c;
}

uint32_t qv_crc32(const void* bytes, size_t length) {
    return qv_crc32Update(0, bytes, length);
}
