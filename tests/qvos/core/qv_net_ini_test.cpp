/*
 * Tests the escaping that keeps a text on one line and free of equals signs, so that it can stand
 * in an INI entry. Fixed tables pin the escapes, the two decode errors and the rule for when
 * encoding is needed, and a seeded random run checks that decoding undoes encoding.
 */
#include "qvos/core/qv_net_ini.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// An equals sign turns into backslash and #, so the encoded text holds no equals sign at all. A
// bare # needs no escape, because it has a meaning only after a backslash.
TEST(QvNetIni, EncodeEscapesLineBreaksBackslashAndEquals) {
    struct Case {
        std::string plain;
        std::string encoded;
    } cases[] = {
        {"", ""},
        {"plain text", "plain text"},
        {"a\r\nb", "a\\r\\nb"},
        {"k=v", "k\\#v"},
        {"C:\\dir", "C:\\\\dir"},
        {"\\n", "\\\\n"},  // a literal backslash + n stays distinguishable from a line feed
        {"#", "#"},
        {std::string("\0\xB7\xD6", 3), std::string("\0\xB7\xD6", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoded);
        EXPECT_EQ(qv_netIniEncode(c.plain), c.encoded);
        EXPECT_EQ(qv_netIniDecode(c.encoded), c.plain);
    }
}

// An error text replaces the whole result. Three backslashes decode as one pair plus a lone one,
// error 1; in the last unknown case the bad \x comes before the trailing backslash, so error 2
// wins.
TEST(QvNetIni, DecodeRejectsMalformedEscapes) {
    const std::string trailing = "error: qv_netDecodeForIni() 1";
    const std::string unknown = "error: qv_netDecodeForIni() 2";
    struct Case {
        std::string text;
        std::string result;
    } cases[] = {
        {"abc\\", trailing}, {"\\", trailing}, {"\\\\\\", trailing},
        {"a\\tb", unknown},  {"\\=", unknown}, {"ok\\nthen\\x\\", unknown},
        {"\\\\", "\\"},      {"\\#\\#", "=="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(qv_netIniDecode(c.text), c.result);
    }
}

// An equals sign calls for encoding in a key but not in a value; line breaks and backslashes call
// for it in both.
TEST(QvNetIni, NeedEncodeTellsKeysFromValues) {
    struct Case {
        std::string text;
        bool asValue;
        bool asKey;
    } cases[] = {
        {"plain", false, false}, {"a=b", false, true},   {"a\rb", true, true}, {"a\nb", true, true},
        {"a\\b", true, true},    {"#;[]", false, false}, {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(qv_netIniNeedEncode(c.text, false), c.asValue);
        EXPECT_EQ(qv_netIniNeedEncode(c.text, true), c.asKey);
    }
}

TEST(QvNetIni, EncodedTextIsOneLineWithoutEqualsAndDecodesBack) {
    std::mt19937 rng(7);
    // Bytes drawn mostly from the ones that get escaped, so every mix of escapes appears.
    const std::string alphabet = std::string("\r\n\\=#rn a\xB7", 10) + std::string(1, '\0');
    for (int round = 0; round < 2000; ++round) {
        std::string text(rng() % 24, ' ');
        for (char& c : text) {
            // One byte in four is arbitrary and the rest come from the eleven-byte alphabet;
            // lengths run from 0 to 23, so empty texts occur too.
            c = (rng() % 4 == 0) ? static_cast<char>(rng()) : alphabet[rng() % alphabet.size()];
        }
        const std::string encoded = qv_netIniEncode(text);
        ASSERT_EQ(encoded.find_first_of("\r\n="), std::string::npos) << "round " << round;
        ASSERT_EQ(qv_netIniDecode(encoded), text) << "round " << round;
    }
}

}  // namespace
