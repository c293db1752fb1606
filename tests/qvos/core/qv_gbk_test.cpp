// Code page 936 conversions against the C library's iconv, code by code: every two-byte code in
// the GBK range and every BMP code unit, in both directions.

#include "qvos/core/qv_string.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// One iconv descriptor; convert() answers the whole input or nothing.
class Iconv {
public:
    // iconv_open takes the target charset first and the source second. On failure it returns
    // (iconv_t)-1, which ok() tests for and which must not be passed to iconv_close.
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv() {
        if (ok()) {
            iconv_close(cd_);
        }
    }
    // A copy would hold the same descriptor and close it a second time in its destructor.
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Leaves out untouched on failure. Output is limited to the 64-byte buffer, so a longer result
    // makes iconv fail and counts as no answer.
    bool convert(const void* data, size_t size, std::string& out) {
        // The null arguments put the descriptor back in its initial state, so input rejected by
        // the previous call cannot affect this one.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char buffer[64];
        char* in = const_cast<char*>(static_cast<const char*>(data));
        char* o = buffer;
        size_t inLeft = size, outLeft = sizeof buffer;
        if (iconv(cd_, &in, &inLeft, &o, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) {
            return false;
        }
        out.assign(buffer, sizeof buffer - outLeft);
        return true;
    }

private:
    iconv_t cd_;
};

std::string hexOf(const std::string& bytes) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string s;
    // unsigned char keeps bytes above 0x7F from becoming negative indexes: 0xD6 picks kHex[13] and
    // kHex[6].
    for (unsigned char c : bytes) {
        s += kHex[c >> 4];
        s += kHex[c & 15];
        s += ' ';
    }
    return s;
}

TEST(QvGbk, EveryTwoByteCodeDecodesLikeIconv) {
    Iconv decoder("UTF-16LE", "CP936");
    ASSERT_TRUE(decoder.ok());
    int codes = 0, mapped = 0;
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            // 0x7F is not a trail byte, which leaves 190 trails for each of the 126 leads: 126 *
            // 190 = 23940, the count checked at the end.
            if (trail == 0x7F) {
                continue;
            }
            ++codes;
            const char code[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            std::string units;
            wchar_t expected = L'?';
            // Two bytes of UTF-16 are one unit. A code that iconv rejects or turns into more than
            // one unit keeps the question mark.
            if (decoder.convert(code, 2, units) && units.size() == 2) {
                // Low byte first: 0x81 0x40 converts to the bytes 02 4E and so to 0x4E02.
                expected = static_cast<wchar_t>(static_cast<unsigned char>(units[0]) |
                                                static_cast<unsigned char>(units[1]) << 8);
                ++mapped;
            }
            std::wstring got = qv_gbkToWchar(std::string(code, 2));
            ASSERT_EQ(got, std::wstring(1, expected))
                << std::hex << "code " << lead << ' ' << trail;
        }
    }
    EXPECT_EQ(codes, 23940);
    // Guards against an iconv that rejects most codes, which would leave little but question marks
    // to compare.
    EXPECT_GT(mapped, 21000);
}

TEST(QvGbk, EveryBmpUnitEncodesLikeIconv) {
    Iconv encoder("CP936", "UTF-16LE");
    ASSERT_TRUE(encoder.ok());
    int mapped = 0;
    for (uint32_t unit = 0; unit <= 0xFFFF; ++unit) {
        std::string expected = "?";
        const unsigned char le[2] = {static_cast<unsigned char>(unit & 0xFF),
                                     static_cast<unsigned char>(unit >> 8)};
        std::string bytes;
        // Zero and lone surrogates are expected as a question mark without asking iconv.
        bool isSurrogate = unit >= 0xD800 && unit <= 0xDFFF;
        if (unit == 0x20AC) {
            expected = "\x80";  // the single-byte euro sign of the code page
        } else if (unit == 0xF8F5) {
            expected = "\xFF";
        } else if (unit != 0 && !isSurrogate && encoder.convert(le, 2, bytes)) {
            expected = bytes;
        }
        // The question mark encodes to itself, so expected alone cannot tell it from a unit
        // without a mapping.
        mapped += expected != "?" || unit == '?';
        std::string got = qv_wcharToGbk(std::wstring(1, static_cast<wchar_t>(unit)));
        ASSERT_EQ(hexOf(got), hexOf(expected)) << std::hex << "U+" << unit;
    }
    EXPECT_GT(mapped, 21000);
}

TEST(QvGbk, SingleBytesAndMalformedInput) {
    struct Case {
        std::string gbk;
        std::wstring wide;
    };
    // Literals are split before "A" because a hex escape takes in every hex digit that follows, so
    // "\x7FA" would be a single escape.
    const Case cases[] = {
        {"\x81\x40", L"\x4E02"},
        {"\x80", L"\x20AC"},
        {"\xFF", L"\xF8F5"},
        {"abc", L"abc"},
        {std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
        {"\x81", L"?"},  // lead byte at the end
        {"\x81\x7F"
         "A",
         L"?A"},  // invalid trail: both bytes used
        {"\x81\x30"
         "A",
         L"?A"},
        {"\xD6\xD0\xCE\xC4", L"\x4E2D\x6587"},
        {"\xD6", L"?"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qv_gbkToWchar(c.gbk), c.wide) << hexOf(c.gbk);
    }
}

TEST(QvGbk, UnitsWithoutMappingBecomeQuestionMarks) {
    // Each element is judged alone, so the surrogate pair D83D DE00 gives two marks, not one. The
    // values above 0xFFFF need a wchar_t wider than 16 bits.
    const std::wstring wide = {0, 0xD83D, 0xDE00, 0x1F600, 0x110000, L'x'};
    EXPECT_EQ(qv_wcharToGbk(wide), "?????x");
}

TEST(QvGbk, ChineseTextRoundTripsThroughUtf8LikeIconv) {
    const std::string utf8 = "找不到节section 分数 Game分数fnt ★ €";
    Iconv toGbk("CP936", "UTF-8");
    std::string expected;
    ASSERT_TRUE(toGbk.convert(utf8.data(), utf8.size(), expected));
    // iconv writes the euro sign as 0x80 too; the star exists in GBK.
    EXPECT_EQ(hexOf(qv_utf8ToGbk(utf8)), hexOf(expected));
    // Starts from iconv's bytes, so an encoding mistake cannot be cancelled out by a matching
    // decoding mistake.
    EXPECT_EQ(qv_gbkToUtf8(expected), utf8);
}

}  // namespace
