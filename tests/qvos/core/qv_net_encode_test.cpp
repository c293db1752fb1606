/*
 * Tests the packet codec against bodies built independently with zlib, then its Base64 and URL
 * helpers. A packet is Base64 text over a body and a 4-byte check word, and the body is three
 * 10-character slots followed by a zlib stream. expectedBody builds the plain body, and reframe
 * moves an altered body into a good packet, so that a test can damage one field and see which
 * error text qv_netDecode returns. The random payloads use fixed seeds, so a failure repeats.
 */
#include "qvos/core/qv_net_encode.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

std::string randomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (auto& c : s) {
        c = static_cast<char>(rng());
    }
    return s;
}

uint32_t zlibCrc(const std::string& bytes) {
    return static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0),
                                       reinterpret_cast<const Bytef*>(bytes.data()),
                                       static_cast<uInt>(bytes.size())));
}

std::string slot(uint32_t value) {
    // Ten characters, "0x" and eight hex digits, plus the terminating zero. The fixed width is
    // what lets withSlot find slot n at offset 10 * n.
    char text[11];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

// The unscrambled body the packet of `payload` must carry, built from zlib directly: three
// header slots (CRC of everything from offset 10, payload CRC, payload length) and the stream.
std::string expectedBody(const std::string& payload) {
    // compress needs room for the worst case up front and writes the real size back into size, to
    // which the string is then cut.
    uLongf size = compressBound(static_cast<uLong>(payload.size()));
    std::string stream(size, '\0');
    // Gives compress a valid address for an empty payload. The result is still a complete zlib
    // stream, not zero bytes.
    const Bytef empty = 0;
    EXPECT_EQ(compress(reinterpret_cast<Bytef*>(stream.data()), &size,
                       payload.empty() ? &empty : reinterpret_cast<const Bytef*>(payload.data()),
                       static_cast<uLong>(payload.size())),
              Z_OK);
    stream.resize(size);
    // The tail has to exist before slot 0, whose CRC covers slot 1, slot 2 and the stream.
    const std::string tail =
        slot(zlibCrc(payload)) + slot(static_cast<uint32_t>(payload.size())) + stream;
    return slot(zlibCrc(tail)) + tail;
}

std::string decodePacket(const std::string& text) {
    return qv_netBase64Decode(text.data(), text.size());
}

std::string decode(const std::string& text) {
    return qv_netDecode(text.data(), text.size());
}

// A packet that carries `newBody` in place of `body`. The scrambling is an addition of key
// bytes that the check word fixes, so the per-byte difference between the old packet and its
// body carries over to a body of the same length.
std::string reframe(const std::string& packetText, const std::string& body,
                    const std::string& newBody) {
    // The last four bytes, the check word, stay as they are. It depends on the packet size as well
    // as on the hash, which is why both bodies must have the same length.
    std::string packet = decodePacket(packetText);
    EXPECT_EQ(packet.size(), body.size() + 4);
    EXPECT_EQ(newBody.size(), body.size());
    for (size_t i = 0; i < body.size(); ++i) {
        // Works modulo 256: packet byte 0x50 over body byte 0x30 means a key of 0x20, so a new
        // body byte 0x41 is stored as 0x61. Where the packet is unscrambled the difference is zero
        // and the new byte goes in unchanged.
        packet[i] = static_cast<char>(static_cast<unsigned char>(packet[i]) -
                                      static_cast<unsigned char>(body[i]) +
                                      static_cast<unsigned char>(newBody[i]));
    }
    return qv_netBase64Encode(packet.data(), packet.size());
}

// Sets slot `index` of the body and recomputes slot 0 over the rest.
std::string withSlot(std::string body, int index, uint32_t value) {
    body.replace(static_cast<size_t>(index) * 10, 10, slot(value));
    // Without a fresh CRC the decoder would stop at the slot 0 mismatch, DECODE 5, and the check
    // meant to be tested would not be reached.
    body.replace(0, 10, slot(zlibCrc(body.substr(10))));
    return body;
}

TEST(QvNetEncode, RoundTripsAnyPayload) {
    const size_t sizes[] = {0, 1, 2, 3, 29, 30, 31, 32, 33, 40, 1000, 70000};
    for (const size_t n : sizes) {
        for (const bool repetitive : {false, true}) {
            const std::string payload = repetitive ? std::string(n, 'z') : randomBytes(n, 7 + n);
            const std::string text = qv_netEncode(payload.data(), payload.size());
            EXPECT_EQ(decode(text), payload) << n << (repetitive ? " repetitive" : " random");
        }
    }
    // A null pointer is accepted when the length is zero.
    EXPECT_EQ(decode(qv_netEncode(nullptr, 0)), "");
}

TEST(QvNetEncode, PacketIsTheFramedBodyWithItsHashAndCheckWord) {
    const std::string payload = randomBytes(500, 3) + std::string(500, 'a');
    const std::string body = expectedBody(payload);
    const std::string packet = decodePacket(qv_netEncode(payload.data(), payload.size()));
    ASSERT_EQ(packet.size(), body.size() + 4);

    // The hash is the body's CRC-32 rotated left by one bit.
    const uint32_t crc = zlibCrc(body);
    const uint32_t hash = qv_netHashString(body);
    // Rotation keeps the top bit by moving it to the bottom: 0x80000001 becomes 0x00000003.
    EXPECT_EQ(hash, (crc << 1) | (crc >> 31));

    // The header is out of plain sight, the stream past the scrambled window is not touched.
    EXPECT_NE(packet.substr(0, 30), body.substr(0, 30));
    EXPECT_EQ(packet.substr(40, body.size() - 40), body.substr(40));

    uint32_t check = 0;
    // The check word is stored low byte first, so it is read from its last byte back: 01 02 03 04
    // gives 0x04030201.
    for (int i = 3; i >= 0; --i) {
        check =
            (check << 8) | static_cast<unsigned char>(packet[body.size() + static_cast<size_t>(i)]);
    }
    // The second argument is the whole packet size, check word included, not the body size.
    EXPECT_EQ(check, qv_netSwitchInt(hash, packet.size()));
    // Unswitching must undo switching for the same total, tried for totals 0 to 69.
    for (size_t total = 0; total < 70; ++total) {
        EXPECT_EQ(qv_netUnswitchInt(qv_netSwitchInt(0x9ABCDEF1u, total), total), 0x9ABCDEF1u);
    }
}

TEST(QvNetDecode, DamagedPacketsGiveTheirErrorTexts) {
    const std::string payload = "settings=" + randomBytes(200, 11);
    const std::string good = qv_netEncode(payload.data(), payload.size());
    const std::string body = expectedBody(payload);
    ASSERT_EQ(decode(good), payload);

    // Changes one body byte and leaves slot 0 as it was. The bad digits in slots 1 and 2 still
    // give DECODE 3 and 4, so the slots are parsed before the CRC is compared.
    auto setByte = [&](size_t at, char c) {
        std::string changed = body;
        changed[at] = c;
        return reframe(good, body, changed);
    };
    std::string streamDamaged = body;
    // Flips a bit near the end of the stream without updating slot 0, so the CRC reports it as
    // DECODE 5 before zlib's own checksum could matter.
    streamDamaged[body.size() - 3] = static_cast<char>(streamDamaged[body.size() - 3] ^ 0x40);
    std::string brokenStream = body.substr(0, 30) + std::string(body.size() - 30, 'x');
    // Slot 2 already held this length; the call is made for the new slot 0, so that the unusable
    // stream itself is what fails.
    brokenStream = withSlot(brokenStream, 2, static_cast<uint32_t>(payload.size()));

    struct Case {
        const char* what;
        std::string text;
        const char* result;
    };
    // The numbers follow the stages a packet passes: 1 for too few bytes (33 cannot hold a 30-byte
    // header and the check word), 2 to 4 for slots that are not hex, 5 for the body CRC, 7 for a
    // length or stream that does not fit, 8 for the payload CRC. Text that is not Base64, or holds
    // three bytes or fewer, gets RESPONSE INVALID.
    const Case cases[] = {
        {"empty text", "", "00qv_netDecode ERROR=RESPONSE INVALID"},
        {"three bytes", "QUJD", "00qv_netDecode ERROR=RESPONSE INVALID"},
        {"a character outside the alphabet", good.substr(0, 20) + "!" + good.substr(20),
         "00qv_netDecode ERROR=RESPONSE INVALID"},
        {"short body", qv_netBase64Encode(randomBytes(33, 1).data(), 33),
         "00qv_netDecode ERROR=DECODE 1"},
        {"slot 0 not hex", setByte(5, 'G'), "00qv_netDecode ERROR=DECODE 2"},
        {"slot 1 not hex", setByte(19, ' '), "00qv_netDecode ERROR=DECODE 3"},
        {"slot 2 not hex", setByte(29, 'x'), "00qv_netDecode ERROR=DECODE 4"},
        {"payload slot changed", setByte(12, body[12] == '1' ? '2' : '1'),
         "00qv_netDecode ERROR=DECODE 5"},
        {"stream damaged", reframe(good, body, streamDamaged), "00qv_netDecode ERROR=DECODE 5"},
        {"length one more", reframe(good, body, withSlot(body, 2, payload.size() + 1)),
         "00qv_netDecode ERROR=DECODE 7"},
        {"length one less", reframe(good, body, withSlot(body, 2, payload.size() - 1)),
         "00qv_netDecode ERROR=DECODE 7"},
        {"length beyond the payload limit", reframe(good, body, withSlot(body, 2, 0xFFFFFFFFu)),
         "00qv_netDecode ERROR=DECODE 7"},
        {"not a zlib stream", reframe(good, body, brokenStream), "00qv_netDecode ERROR=DECODE 7"},
        {"payload CRC differs", reframe(good, body, withSlot(body, 1, zlibCrc(payload) ^ 1u)),
         "00qv_netDecode ERROR=DECODE 8"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decode(c.text), c.result) << c.what;
    }

    // An empty payload still needs a sound stream behind its header.
    const std::string emptyGood = qv_netEncode("", 0);
    const std::string emptyBody = expectedBody("");
    // Length 0 and slot 0 are both right here, so a decoder that skipped decompression for a zero
    // length would wrongly accept it.
    const std::string junk =
        withSlot(emptyBody.substr(0, 30) + std::string(emptyBody.size() - 30, 'x'), 2, 0);
    EXPECT_EQ(decode(reframe(emptyGood, emptyBody, junk)), "00qv_netDecode ERROR=DECODE 7");
}

TEST(QvNetDecode, AcceptsWhitespaceLowerCaseHexAndAnUncheckedSlotPrefix) {
    const std::string payload = randomBytes(300, 5);
    const std::string good = qv_netEncode(payload.data(), payload.size());
    const std::string body = expectedBody(payload);

    std::string spaced;
    for (size_t i = 0; i < good.size(); ++i) {
        spaced += good[i];
        // Indexes the four-character literal, so one tab, return, line feed or space follows each
        // Base64 character in turn.
        spaced += "\t\r\n "[i % 4];
    }
    EXPECT_EQ(decode(spaced), payload);

    auto lowerHex = [](std::string& text, size_t from, size_t to) {
        int letters = 0;
        for (size_t i = from; i < to; ++i) {
            if (text[i] >= 'A' && text[i] <= 'F') {
                text[i] = static_cast<char>(text[i] - 'A' + 'a');
                ++letters;
            }
        }
        return letters;
    };
    std::string lower = body;
    // These ranges are the digits of slots 1 and 2, past their "0x". They are lowered before slot
    // 0 is recomputed, since its CRC covers their text; slot 0's own digits lie outside that CRC
    // and can be lowered last.
    int letters = lowerHex(lower, 12, 20) + lowerHex(lower, 22, 30);
    lower.replace(0, 10, slot(zlibCrc(lower.substr(10))));
    letters += lowerHex(lower, 2, 10);
    ASSERT_GT(letters, 0) << "the header holds no hex letter to lower";
    EXPECT_EQ(decode(reframe(good, body, lower)), payload);

    std::string prefix = body;
    // Overwrites the "0x" of slot 0. No CRC covers these two characters, and the decoder goes by
    // the digits after them.
    prefix[0] = 'Q';
    prefix[1] = 'v';
    EXPECT_EQ(decode(reframe(good, body, prefix)), payload);
}

TEST(QvNetDecode, RefusesPacketsOverTenMebibytes) {
    // Random bytes do not compress, so the packet is larger than its payload.
    const std::string payload = randomBytes(10485760 + 100, 17);
    // Encoding has no such limit: the oversized packet is built and it is the decoder that refuses
    // it, with DECODE 6.
    const std::string text = qv_netEncode(payload.data(), payload.size());
    EXPECT_EQ(decode(text), "00qv_netDecode ERROR=DECODE 6");
}

TEST(QvNetBase64, StandardAlphabetWithPaddingAndStrictDecoding) {
    struct Case {
        std::string plain;
        std::string text;
    };
    const Case vectors[] = {{"", ""},
                            {"f", "Zg=="},
                            {"fo", "Zm8="},
                            {"foo", "Zm9v"},
                            {"foob", "Zm9vYg=="},
                            {"fooba", "Zm9vYmE="},
                            {"foobar", "Zm9vYmFy"},
                            {"\xFF\xFE\xFD", "//79"},
                            {"\xFB\xEF", "++8="}};
    for (const Case& c : vectors) {
        EXPECT_EQ(qv_netBase64Encode(c.plain.data(), c.plain.size()), c.text) << c.text;
        EXPECT_EQ(qv_netBase64Decode(c.text.data(), c.text.size()), c.plain) << c.text;
    }
    // Bad text decodes to an empty string, the same result as empty input, so a caller cannot tell
    // the two apart. The case with a zero byte passes its length explicitly, because the literal
    // would otherwise end there.
    const Case decoding[] = {
        {"foobar", " Zm9v\r\nYmFy\t"},
        {"fo", "Zm8"},  // padding may be left out
        {"", "Zm9v*mFy"},
        {"", "Zm8=Zm8="},  // data after padding
        {"", "Zg==="},
        {"", std::string("Zm\0v", 4)},
        {"", "Zm-v"},
    };
    for (const Case& c : decoding) {
        EXPECT_EQ(qv_netBase64Decode(c.text.data(), c.text.size()), c.plain) << c.text;
    }
}

TEST(QvNetUrl, EncodesSingleValuesAndRejectsMalformedText) {
    struct Case {
        std::string plain;
        std::string text;
    };
    // Letters, digits, dot, hyphen and underscore pass through, a space becomes a plus sign, and
    // other bytes become a percent sign with two upper-case digits.
    const Case cases[] = {
        {"a b/c", "a+b%2Fc"},
        {"Az09.-_", "Az09.-_"},
        {"~*'()!$&=+%", "%7E%2A%27%28%29%21%24%26%3D%2B%25"},
        {std::string("\0\xFF\x80", 3), "%00%FF%80"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qv_netUrlEncode(c.plain.data(), c.plain.size()), c.text) << c.text;
        EXPECT_EQ(qv_netUrlDecode(c.text.data(), c.text.size()), c.plain) << c.text;
    }
    EXPECT_EQ(qv_netUrlDecode("%2f%c3%A9", 9), "/\xC3\xA9");

    // Besides broken percent escapes, the decoder refuses raw characters that the encoder would
    // have escaped, such as a space, a slash or a byte above 0x7F. The whole result is then
    // "!error!", with no partial text.
    const char* malformed[] = {"abc%", "abc%4", "%4g", "%%41", "a b", "a/b", "x*", "\xC3\xA9"};
    for (const char* text : malformed) {
        EXPECT_EQ(qv_netUrlDecode(text, std::strlen(text)), "!error!") << text;
    }

    // Covers all 256 byte values, zero included, which is why the length is passed and not taken
    // from a terminator.
    std::string every;
    for (int b = 0; b < 256; ++b) {
        every.push_back(static_cast<char>(b));
    }
    const std::string encoded = qv_netUrlEncode(every.data(), every.size());
    EXPECT_EQ(qv_netUrlDecode(encoded.data(), encoded.size()), every);
}

}  // namespace
