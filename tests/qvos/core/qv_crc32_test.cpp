/*
 * Compares qv_crc32 and its continuing form qv_crc32Update with zlib's crc32 over the same bytes.
 * Short inputs are tried at each length and alignment, larger ones at chosen sizes, so that every
 * processing path has to give the same value. Fixed seeds make the random buffers repeatable.
 */
#include "qvos/core/qv_crc32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

std::vector<unsigned char> randomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<unsigned char> v(n);
    for (auto& b : v) {
        b = static_cast<unsigned char>(rng());
    }
    return v;
}

// In zlib, crc32 with a null buffer returns the starting value for a new checksum.
uint32_t zlibCrc(const unsigned char* p, size_t n) {
    return static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), p, static_cast<uInt>(n)));
}

TEST(QvCrc32, CheckValueOfTheNineDigits) {
    // The customary check value of this CRC-32 variant, which tests the result without relying on
    // zlib.
    EXPECT_EQ(qv_crc32("123456789", 9), 0xCBF43926u);
}

TEST(QvCrc32, EmptyAndNullInputsGiveZero) {
    EXPECT_EQ(qv_crc32(nullptr, 0), 0u);
    // Null wins over the length: nothing is read and the result is that of empty input.
    EXPECT_EQ(qv_crc32(nullptr, 100), 0u);
    EXPECT_EQ(qv_crc32("x", 0), 0u);
}

// Every length up to 64 (covers the byte-wise tail and the 16-byte folding step) at every
// start offset within a 16-byte window, so unaligned loads are exercised as well.
TEST(QvCrc32, MatchesZlibForAllShortLengthsAndOffsets) {
    // The furthest read is offset 15 plus length 64, which ends at byte 79 of 80.
    const auto buf = randomBytes(64 + 16, 1);
    for (size_t offset = 0; offset < 16; ++offset) {
        for (size_t len = 0; len <= 64; ++len) {
            ASSERT_EQ(qv_crc32(buf.data() + offset, len), zlibCrc(buf.data() + offset, len))
                << "offset " << offset << " length " << len;
        }
    }
}

TEST(QvCrc32, MatchesZlibOnLargeRandomBuffers) {
    // 79..121 straddle the switch to interleaved words and the block boundaries around it.
    const size_t sizes[] = {79, 80, 81, 87, 119, 120, 121, 1000, 4096, 65537, (1u << 20) + 7};
    unsigned seed = 10;
    for (size_t n : sizes) {
        // The three extra bytes make room for the largest start offset, and each size gets its own
        // seed.
        const auto buf = randomBytes(n + 3, seed++);
        for (size_t offset : {0u, 1u, 3u}) {
            EXPECT_EQ(qv_crc32(buf.data() + offset, n), zlibCrc(buf.data() + offset, n))
                << "size " << n << " offset " << offset;
        }
    }
}

TEST(QvCrc32, SpecialBytePatternsMatchZlib) {
    // With zero bytes the result depends only on the starting value and the length.
    for (unsigned char fill : {0x00, 0xFF, 0x80, 0x01}) {
        std::vector<unsigned char> buf(1000, fill);
        EXPECT_EQ(qv_crc32(buf.data(), buf.size()), zlibCrc(buf.data(), buf.size()))
            << "fill " << int(fill);
    }
}

TEST(QvCrc32, UpdateContinuesAcrossPieces) {
    const auto buf = randomBytes(1000, 7);
    // Cuts at 0 and 1000 leave one piece empty: the 0 returned for no data must work as a starting
    // value, and adding no bytes must leave the checksum as it is.
    for (size_t cut : {0u, 1u, 15u, 16u, 17u, 500u, 1000u}) {
        const uint32_t first = qv_crc32(buf.data(), cut);
        EXPECT_EQ(qv_crc32Update(first, buf.data() + cut, buf.size() - cut),
                  zlibCrc(buf.data(), buf.size()))
            << "cut at " << cut;
    }
}

}  // namespace
