/*
 * Checks the compression wrappers against zlib itself, so that an error shared by both directions
 * cannot hide. Text compressed by the wrapper is inflated by zlib, and streams made by zlib are
 * inflated by the wrapper. Seeded random text keeps the runs repeatable. The failure cases damage
 * one good stream in several ways and expect an empty string, which is how the wrappers report an
 * error.
 */
#include "qvos/core/qv_zlib.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <limits>
#include <random>
#include <string>

namespace {

std::string randomText(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (auto& c : s) {
        // Six letters carry under three bits each, so the text shrinks although it is random.
        c = static_cast<char>('a' + rng() % 6);  // compressible
    }
    return s;
}

std::string zlibCompress(const std::string& s) {
    // n goes in as the buffer's capacity and comes back as the compressed length, hence the resize
    // afterwards.
    uLongf n = compressBound(static_cast<uLong>(s.size()));
    std::string out(n, '\0');
    EXPECT_EQ(compress(reinterpret_cast<Bytef*>(out.data()), &n,
                       reinterpret_cast<const Bytef*>(s.data()), static_cast<uLong>(s.size())),
              Z_OK);
    out.resize(n);
    return out;
}

std::string zlibUncompress(const std::string& z, size_t n) {
    // The spare byte gives a non-empty buffer for n = 0 and lets a result one byte too long show
    // up as a mismatch.
    std::string out(n + 1, '\0');
    uLongf len = static_cast<uLongf>(out.size());
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &len,
                         reinterpret_cast<const Bytef*>(z.data()), static_cast<uLong>(z.size())),
              Z_OK);
    out.resize(len);
    return out;
}

TEST(QvZlib, CompressProducesAStreamZlibInflates) {
    // Length 0 matters: empty text still has to give a non-empty, valid stream.
    for (size_t n : {0u, 1u, 100u, 70000u}) {
        const std::string plain = randomText(n, static_cast<unsigned>(n));
        const std::string z = qv_compress(plain.data(), plain.size());
        ASSERT_FALSE(z.empty()) << n;
        EXPECT_LE(z.size(), compressBound(static_cast<uLong>(n)));
        EXPECT_EQ(zlibUncompress(z, n), plain) << n;
    }
}

TEST(QvZlib, UncompressInflatesZlibStreams) {
    for (size_t n : {1u, 100u, 70000u}) {
        const std::string plain = randomText(n, static_cast<unsigned>(n) + 1);
        const std::string z = zlibCompress(plain);
        EXPECT_EQ(qv_uncompress(z.data(), z.size(), n), plain) << n;
        // A larger expected length is only a bound: the result has the inflated length.
        EXPECT_EQ(qv_uncompress(z.data(), z.size(), n + 50), plain) << n;
        EXPECT_EQ(qv_uncompressWhole(z.data(), z.size(), n), plain) << n;
    }
}

// A length field from the network cannot make us allocate more than the stream can produce.
TEST(QvZlib, HugeExpectedLengthStillInflates) {
    const std::string plain(5000, 'z');
    const std::string z = zlibCompress(plain);
    // A buffer of the stated size could not be allocated, so this passes only if the output size
    // is not taken from that argument alone.
    EXPECT_EQ(qv_uncompress(z.data(), z.size(), std::numeric_limits<size_t>::max()), plain);
}

TEST(QvZlib, FailuresGiveEmpty) {
    const std::string plain = randomText(1000, 3);
    const std::string z = zlibCompress(plain);
    std::string damaged = z;
    damaged[0] = 0x00;  // not a zlib header
    std::string badChecksum = z;
    // A zlib stream ends with its Adler-32 checksum. All 1000 bytes can be inflated before the
    // mismatch is found, and the result must still be empty.
    badChecksum.back() ^= 0x55;
    const std::string truncated = z.substr(0, z.size() / 2);

    struct Case {
        const char* name;
        const void* bytes;
        size_t length;
        size_t expected;
    };
    // The rows hold raw pointers into the strings above, which must stay alive and unchanged until
    // the loop ends.
    const Case cases[] = {
        {"null input", nullptr, 10, 1000},
        {"output longer than expected", z.data(), z.size(), 999},
        {"expected zero", z.data(), z.size(), 0},
        {"bad header", damaged.data(), damaged.size(), 1000},
        {"bad checksum", badChecksum.data(), badChecksum.size(), 1000},
        {"truncated", truncated.data(), truncated.size(), 1000},
        {"empty input", z.data(), 0, 1000},
        {"plain text", plain.data(), plain.size(), 5000},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(qv_uncompress(c.bytes, c.length, c.expected).empty()) << c.name;
    }
    EXPECT_TRUE(qv_compress(nullptr, 5).empty());
    EXPECT_TRUE(qv_uncompressWhole(z.data(), z.size(), 999).empty());
    // The limit of 1 << 20 is far above 1000, so these failures come from the stream and not from
    // the limit.
    EXPECT_TRUE(qv_uncompressWhole(truncated.data(), truncated.size(), 1 << 20).empty());
    EXPECT_TRUE(qv_uncompressWhole(badChecksum.data(), badChecksum.size(), 1 << 20).empty());
    EXPECT_TRUE(qv_uncompressWhole(nullptr, 10, 1 << 20).empty());
}

}  // namespace
