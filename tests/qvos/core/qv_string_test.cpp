// UTF-8 <-> wide edge cases, the GBK/UTF-8 shortcuts, the GBK literal helper, percent-encoding
// and the string utilities.

#include "qvos/core/qv_string.h"
#include "qvos/core/qv_gbk_text.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <vector>

namespace {

// Writes each byte as two hex digits and a space, so 0xC3 becomes "C3 ". Tests compare these forms
// to make a mismatch readable even when the bytes are not printable.
std::string hexOf(const std::string& bytes) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string s;
    // The loop variable must be unsigned. As a signed char 0xC3 is -61, and shifting that right by
    // four would index kHex at -4.
    for (unsigned char c : bytes) {
        s += kHex[c >> 4];
        s += kHex[c & 15];
        s += ' ';
    }
    return s;
}

// Shows each wide unit as at least four hex digits, so embedded zeros and lone surrogates stay
// visible in a failure message.
std::string unitsOf(const std::wstring& wide) {
    std::string s;
    // Eight hex digits, the space and the terminator need ten bytes, so a 32-bit wchar_t fits.
    char buf[16];
    for (wchar_t u : wide) {
        snprintf(buf, sizeof buf, "%04X ", static_cast<unsigned>(u));
        s += buf;
    }
    return s;
}

// The decoder yields UTF-16 units even where wchar_t is wider. For F0 9F 98 80 (U+1F600), 0x1F600
// - 0x10000 = 0xF600, whose upper and lower ten bits 0x3D and 0x200 give D83D DE00.
TEST(QvUtf8, DecodingEdgeCases) {
    struct Case {
        std::string utf8;
        std::wstring wide;
    };
    // A broken sequence costs one '?' for the lead and the continuations already read, and the
    // byte that broke it is decoded afresh: E4 B8 41 gives "?A". Literals are split before "A"
    // because a hex escape would swallow it as another digit. The zero character is built with an
    // explicit length, since a plain literal would end there.
    const Case cases[] = {
        {"", L""},
        {"A", L"A"},
        {std::string("\0", 1), std::wstring(1, L'\0')},
        {"\xC3\xA9", L"\x00E9"},
        {"\xC3"
         "A",
         L"?A"},  // two-byte lead without continuation
        {"\xC3", L"?"},
        {"\xE4\xB8\xAD", L"\x4E2D"},
        {"\xE4\xB8", L"?"},  // lead and first continuation used
        {"\xE4\x41", L"?A"},
        {"\xE4\xB8\x41", L"?A"},
        {"\xED\xA0\x80", L"?"},  // an encoded surrogate
        {"\xEF\xBF\xBF", L"\xFFFF"},
        {"\x80", L"?"},  // stray continuation
        {"\xBF\xBF", L"??"},
        {"\xF8\xFF", L"??"},
        {"\xC0\x80", std::wstring(1, L'\0')},  // over-long forms are not rejected
        {"\xF0\x9F\x98\x80", L"\xD83D\xDE00"},
        {"\xF0\x9F\x98", L"?"},
        {"\xF0\x9F"
         "A",
         L"?A"},
        {"\xF4\x90\x80\x80", L"?"},  // above U+10FFFF
    };
    for (const Case& c : cases) {
        EXPECT_EQ(unitsOf(qv_utf8ToWchar(c.utf8)), unitsOf(c.wide)) << hexOf(c.utf8);
    }
}

// Unlike the decoder, which writes '?', the encoder replaces bad input with U+FFFD (EF BF BD). A
// high surrogate without its partner consumes only itself, so the "A" after D83D survives.
TEST(QvUtf8, EncodingEdgeCases) {
    struct Case {
        std::wstring wide;
        std::string utf8;
    };
    // The rows sit on both sides of each length change: 7F and 80, 7FF and 800, FFFF and the first
    // four-byte forms. The last two rows put a whole code point in one wchar_t, which needs a type
    // wider than 16 bits. 0x1F600 encodes like its surrogate pair, and 0x110000 is beyond Unicode.
    const Case cases[] = {
        {L"", ""},
        {std::wstring(1, L'\0'), std::string("\0", 1)},
        {L"\x7F", "\x7F"},
        {L"\x80", "\xC2\x80"},
        {L"\x7FF", "\xDF\xBF"},
        {L"\x800", "\xE0\xA0\x80"},
        {L"\x4E2D", "\xE4\xB8\xAD"},
        {L"\xFFFF", "\xEF\xBF\xBF"},
        {L"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
        {L"\xDE00", "\xEF\xBF\xBD"},
        {L"\xD83D"
         "A",
         "\xEF\xBF\xBD"
         "A"},
        {L"\xD83D", "\xEF\xBF\xBD"},
        {std::wstring(1, static_cast<wchar_t>(0x1F600)), "\xF0\x9F\x98\x80"},
        {std::wstring(1, static_cast<wchar_t>(0x110000)), "\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hexOf(qv_wcharToUtf8(c.wide)), hexOf(c.utf8)) << unitsOf(c.wide);
    }
}

TEST(QvUtf8, ValidTextMatchesIconv) {
    // Every BMP character outside the surrogates, and a few beyond, in one text.
    std::wstring wide;
    // The loop ends only because wchar_t is wider than 16 bits here; a 16-bit counter would wrap
    // before reaching 0x10000.
    for (wchar_t u = 1; u < 0x10000; ++u) {
        // Lone surrogates are not valid UTF-16, so iconv would reject the text.
        if (u < 0xD800 || u > 0xDFFF) {
            wide.push_back(u);
        }
    }
    // These two pairs are U+10000 and U+10FFFF, the first and last characters that need a pair.
    wide += L"\xD800\xDC00\xDBFF\xDFFF";
    std::string utf8 = qv_wcharToUtf8(wide);

    // Naming the byte order matches the low-byte-first units built below and needs no byte order
    // mark.
    iconv_t cd = iconv_open("UTF-8", "UTF-16LE");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::string units;
    for (wchar_t u : wide) {
        units.push_back(static_cast<char>(u & 0xFF));
        units.push_back(static_cast<char>(u >> 8));
    }
    // Doubling is enough room: a single unit grows from two bytes to at most three, and a pair
    // stays at four.
    std::string expected(units.size() * 2, '\0');
    char* in = &units[0];
    char* out = &expected[0];
    size_t inLeft = units.size(), outLeft = expected.size();
    ASSERT_NE(iconv(cd, &in, &inLeft, &out, &outLeft), static_cast<size_t>(-1));
    iconv_close(cd);
    // iconv lowers outLeft by what it wrote, so the remainder is unused tail.
    expected.resize(expected.size() - outLeft);

    // A plain truth check keeps a mismatch from printing the two huge strings.
    EXPECT_TRUE(utf8 == expected);
    EXPECT_TRUE(qv_utf8ToWchar(expected) == wide);
}

TEST(QvTextForms, AsciiShortcutsAndIsAscii) {
    EXPECT_TRUE(qv_isAscii(""));
    EXPECT_TRUE(qv_isAscii("plain text 123"));
    EXPECT_FALSE(qv_isAscii("caf\xC3\xA9"));
    EXPECT_TRUE(qv_isAscii(std::string("abc\0\xC3\xA9", 6)));  // only bytes before the zero count
    const std::string ascii = "qv.ini";
    EXPECT_EQ(qv_gbkToUtf8(ascii), ascii);
    EXPECT_EQ(qv_utf8ToGbk(ascii), ascii);
    EXPECT_EQ(hexOf(qv_utf8ToGbk("\xE4\xB8\xAD")), hexOf("\xD6\xD0"));
    EXPECT_EQ(qv_gbkToUtf8("\xD6\xD0"), "\xE4\xB8\xAD");
}

TEST(QvGbkText, LiteralsBecomeGbkOncePerCallSite) {
    // The macro's result is bound by reference, which the address comparison further down also
    // depends on.
    const std::string& key = QV_GBK("Game分数fnt");
    EXPECT_EQ(hexOf(key), hexOf(qv_utf8ToGbk("Game分数fnt")));
    EXPECT_EQ(hexOf(key), hexOf("Game\xB7\xD6\xCA\xFD"
                                "fnt"));
    // The same call site hands back the same object.
    const std::string* seen = nullptr;
    // One call site runs three times: the first pass records the address and the next two compare
    // with it. The pointer is used again after the loop, so the string must outlive the loop body.
    for (int i = 0; i < 3; ++i) {
        const std::string& s = QV_GBK("找不到节section");
        if (seen != nullptr) {
            EXPECT_EQ(seen, &s);
        }
        seen = &s;
    }
    EXPECT_EQ(qv_gbkToUtf8(*seen), "找不到节section");
    EXPECT_STREQ(QV_GBKC("abc"), "abc");
}

// Text is turned into UTF-8 first and then escaped byte by byte, so U+20AC becomes the three
// escapes %E2%82%AC. A space becomes %20, not '+', and '~', '/' and '+' are escaped too.
TEST(QvUrl, PercentEncoding) {
    struct Case {
        std::wstring wide;
        std::string url;
    };
    const Case cases[] = {
        {L"a b", "a%20b"},
        {L"\x4E2D", "%E4%B8%AD"},
        {L"AZaz09$-._!'()*", "AZaz09$-._!'()*"},
        {L"a=b&c", "a%3Db%26c"},
        {L"~/+%", "%7E%2F%2B%25"},
        {L"\xE9", "%C3%A9"},
        {L"\x20AC", "%E2%82%AC"},
        {L"\xD83D\xDE00", "%F0%9F%98%80"},
        {L"\r\n", "%0D%0A"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qv_wcharToUrl(c.wide), c.url) << unitsOf(c.wide);
    }
    // GBK input is converted before escaping: D6 D0 comes out as %E4%B8%AD, not %D6%D0.
    EXPECT_EQ(qv_gbkToUrl("k\xD6\xD0 1"), "k%E4%B8%AD%201");
}

TEST(QvStringUtil, LowerAndTrim) {
    EXPECT_EQ(qv_stringToLower("AbC-XYZ 09"), "abc-xyz 09");
    EXPECT_EQ(qv_stringToLower("\xC3\x89\xD6\xD0"), "\xC3\x89\xD6\xD0");  // non-ASCII bytes stay
    struct Case {
        const char* text;
        const char* trimmed;
    };
    // Only the ends are trimmed, of spaces, tabs, CR and LF. A vertical tab stays, and text made
    // of blanks alone becomes empty.
    const Case cases[] = {{"", ""},         {"  \t\r\n", ""},
                          {" a b ", "a b"}, {"\r\nkey=1\r\n", "key=1"},
                          {"x", "x"},       {"\va\v", "\va\v"}};
    for (const Case& c : cases) {
        EXPECT_EQ(qv_stringTrim(c.text), c.trimmed) << '"' << c.text << '"';
    }
}

TEST(QvStringUtil, Split) {
    using Pieces = std::vector<std::string>;
    struct Case {
        const char* text;
        const char* separator;
        Pieces pieces;
    };
    // Empty pieces are kept at the start and in the middle, but one left after the last separator
    // is dropped: "a,,b," gives three pieces. The first piece is always kept, so "" and "," both
    // give one empty string. An empty separator leaves the text whole.
    const Case cases[] = {
        {"a,,b,", ",", {"a", "", "b"}},
        {",a", ",", {"", "a"}},
        {"abc", ",", {"abc"}},
        {"", ",", {""}},
        {",", ",", {""}},
        {"a::b::c", "::", {"a", "b", "c"}},
        {"a:b", "", {"a:b"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qv_stringSplit(c.text, c.separator), c.pieces)
            << '"' << c.text << "\" by \"" << c.separator << '"';
    }
}

TEST(QvStringUtil, ReplaceAll) {
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        const char* result;
    };
    // Replaced text is not searched again, so "aaa" with "a" to "aa" stops at six letters. An
    // empty search string changes nothing.
    const Case cases[] = {
        {"aaa", "a", "aa", "aaaaaa"}, {"abcabc", "bc", "", "aa"},  {"hello", "x", "y", "hello"},
        {"hello", "", "y", "hello"},  {"%s-%s", "%s", "1", "1-1"}, {"", "a", "b", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qv_stringReplaceAll(c.text, c.from, c.to), c.result) << c.text;
    }
    EXPECT_EQ(qv_stringReplaceAllW(L"\x4E2D-\x4E2D", L"\x4E2D", L"ab"), L"ab-ab");
    // This variant takes wide text but GBK search and replacement strings, so D6 D0 matches the
    // single unit 4E2D.
    EXPECT_EQ(qv_stringReplaceAllWA(L"\x4E2D\x6587!", "\xD6\xD0", "x"), L"x\x6587!");
}

}  // namespace
