/*
 * Checks a byte cipher with a repeating eight-byte key, and the file form that puts the signature
 * "qvq!" in front of the enciphered bytes. The raw functions work in place and keep the length;
 * the file variants add the signature and, when deciphering, give an empty result if it is absent.
 * modelEncipher restates the rule separately, so an error made alike in both directions still
 * shows up. The pointer, vector and engine::Data forms get the same inputs and must agree. Random
 * data comes from fixed seeds, so a failure can be repeated.
 */
#include "qvos/core/qv_cipher.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// The generator is taken by reference, so successive calls continue one sequence and give
// different data.
Bytes randomBytes(size_t n, std::mt19937& rng) {
    Bytes v(n);
    for (auto& b : v) {
        b = static_cast<unsigned char>(rng());
    }
    return v;
}

Bytes bytesOf(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// The enciphering rule written out independently: s = p + k, wrapped past 255; byte = 255 - s.
Bytes modelEncipher(const Bytes& plain) {
    Bytes out;
    for (size_t i = 0; i < plain.size(); ++i) {
        // With a plain byte of 200 and a key byte of 100, for example, the sum 300 wraps to 44 and
        // the result is 255 - 44 = 211.
        int s = plain[i] + QV_CIPHER_KEY[i % 8];
        // Two byte values add up to at most 510, so a single subtraction is enough.
        if (s > 255) {
            s -= 256;
        }
        out.push_back(static_cast<unsigned char>(255 - s));
    }
    return out;
}

TEST(QvCipher, KeyTableHoldsEightByteValues) {
    // modelEncipher picks the key byte with i % 8, which fits only a table of this size.
    EXPECT_EQ(QV_CIPHER_KEY.size(), 8u);
    EXPECT_EQ(std::string(QV_CIPHER_SIGNATURE.begin(), QV_CIPHER_SIGNATURE.end()), "qvq!");
}

TEST(QvCipher, EncipherMatchesTheRuleAndRoundTripsEveryLength) {
    std::mt19937 rng(42);
    // Covers the empty buffer and every remainder of the length modulo the key length, several
    // times over.
    for (size_t len = 0; len <= 64; ++len) {
        const Bytes plain = randomBytes(len, rng);
        Bytes work = plain;
        qv_cipherEncrypt(work.data(), work.size());
        // The enciphered form is checked before it is undone; a round trip alone would also pass
        // if both functions did nothing.
        ASSERT_EQ(work, modelEncipher(plain)) << "length " << len;
        qv_cipherDecrypt(work.data(), work.size());
        ASSERT_EQ(work, plain) << "length " << len;
    }
}

TEST(QvCipher, EveryByteValueAtEveryKeyPositionRoundTrips) {
    Bytes plain;
    for (int pos = 0; pos < 8; ++pos) {
        for (int b = 0; b < 256; ++b) {
            plain.push_back(static_cast<unsigned char>(b));
        }
    }
    plain.push_back(0x7F);  // 2049 bytes: not a multiple of the key length
    Bytes work = plain;
    qv_cipherEncrypt(work.data(), work.size());
    EXPECT_EQ(work, modelEncipher(plain));
    qv_cipherDecrypt(work.data(), work.size());
    EXPECT_EQ(work, plain);
}

TEST(QvCipher, NinthByteReusesTheFirstKey) {
    Bytes work(9, 0x41);
    // All nine plain bytes are equal, so positions 0 and 8 can only match if the key starts again
    // after eight bytes.
    qv_cipherEncrypt(work.data(), work.size());
    EXPECT_EQ(work[8], work[0]);
    EXPECT_EQ(work[8], static_cast<unsigned char>(255 - ((0x41 + QV_CIPHER_KEY[0]) & 0xFF)));
}

TEST(QvCipher, SignatureDetection) {
    struct Case {
        std::string input;
        bool expected;
    };
    // The signature has to be complete, in lower case and at the very start; what follows it, zero
    // bytes included, does not matter.
    const Case cases[] = {
        {"", false},        {"q", false},      {"qvq", false},
        {"qvq!", true},     {"qvq!abc", true}, {"qvq?abc", false},
        {"Qvq!abc", false}, {"xqvq!", false},  {std::string("qvq!\0\0", 6), true},
    };
    for (const auto& c : cases) {
        const Bytes v = bytesOf(c.input);
        engine::Data d;
        d.copy(v.data(), static_cast<ssize_t>(v.size()));
        EXPECT_EQ(qv_cipherIsEncrypted(c.input.data(), c.input.size()), c.expected) << c.input;
        EXPECT_EQ(qv_cipherIsEncrypted(v), c.expected) << c.input;
        EXPECT_EQ(qv_cipherIsEncrypted(d), c.expected) << c.input;
    }
    // A null pointer is answered with false even when the size claims there is data.
    EXPECT_FALSE(qv_cipherIsEncrypted(nullptr, 10));
}

TEST(QvCipher, FileVariantsAddAndStripTheSignature) {
    std::mt19937 rng(7);
    // 0 leaves just the signature, 8 is one full pass through the key and 9 the first length that
    // starts it again.
    for (size_t len : {0u, 1u, 8u, 9u, 100u}) {
        const Bytes plain = randomBytes(len, rng);
        const Bytes fileC = qv_cipherEncryptC(plain.data(), plain.size());
        const Bytes fileV = qv_cipherEncryptV(plain);
        ASSERT_EQ(fileC.size(), len + 4);
        EXPECT_EQ(fileC, fileV);
        EXPECT_TRUE(qv_cipherIsEncrypted(fileC));
        // The signature itself is not enciphered, and the key position counts from the first byte
        // after it, not from the start of the file.
        EXPECT_EQ(Bytes(fileC.begin() + 4, fileC.end()), modelEncipher(plain)) << "length " << len;
        EXPECT_EQ(qv_cipherDecryptV(fileV), plain);
        EXPECT_EQ(qv_cipherDecryptC(fileC.data(), fileC.size()), plain);

        engine::Data plainD;
        plainD.copy(plain.data(), static_cast<ssize_t>(plain.size()));
        const engine::Data fileD = qv_cipherEncryptD(plainD);
        ASSERT_EQ(fileD.getSize(), static_cast<ssize_t>(len + 4));
        EXPECT_EQ(Bytes(fileD.getBytes(), fileD.getBytes() + fileD.getSize()), fileC);
        EXPECT_EQ(qv_cipherDecryptD(fileD), plainD) << "length " << len;
    }
}

TEST(QvCipher, DecipheringWithoutSignatureGivesEmpty) {
    const Bytes plain = bytesOf("plain text, not enciphered");
    EXPECT_TRUE(qv_cipherDecryptV(plain).empty());
    EXPECT_TRUE(qv_cipherDecryptC(plain.data(), plain.size()).empty());
    EXPECT_TRUE(qv_cipherDecryptC(nullptr, 12).empty());
    engine::Data d;
    d.copy(plain.data(), static_cast<ssize_t>(plain.size()));
    // The engine::Data form reports refusal as a null Data, where the other forms return an empty
    // vector.
    EXPECT_TRUE(qv_cipherDecryptD(d).isNull());
    EXPECT_TRUE(qv_cipherDecryptD(engine::Data()).isNull());

    // A bare signature is the valid form of empty content, yet the result looks the same as a
    // refusal. qv_cipherIsEncrypted tells the two apart.
    const Bytes onlySignature = bytesOf("qvq!");
    EXPECT_TRUE(qv_cipherDecryptV(onlySignature).empty());
}

}  // namespace
