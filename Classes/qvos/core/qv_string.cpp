// UTF-8 <-> wide conversions, the GBK/UTF-8 shortcuts, percent-encoding and the string
// utilities. The code page 936 half of the conversions is in qv_gbk.cpp.

#include "qvos/core/qv_string.h"

#include <cstdint>

namespace {

// Stands in for malformed UTF-8 when decoding; the encoder uses U+FFFD for its bad units instead.
constexpr wchar_t kReplacement = L'?';

// Continuation bytes have the bit form 10xxxxxx, that is 0x80..0xBF.
bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}
bool isSurrogate(uint32_t u) {
    return u >= 0xD800 && u <= 0xDFFF;
}

// Decodes the sequence at text[i], appends its unit(s) to `out` and returns the bytes used.
size_t decodeUtf8(const unsigned char* text, size_t size, size_t i, std::wstring& out) {
    const unsigned lead = text[i];
    if (lead < 0x80) {
        out.push_back(static_cast<wchar_t>(lead));
        return 1;
    }
    size_t needed;
    uint32_t value;
    // The range of the lead byte fixes how many continuation bytes follow, and its low bits start
    // the value: 0xE2 asks for two more bytes and contributes 0x02.
    if (lead >= 0xC0 && lead <= 0xDF) {
        needed = 1;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        needed = 2;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF7) {
        needed = 3;
        value = lead & 0x07;
    } else {
        out.push_back(kReplacement);  // a stray continuation byte, or 0xF8..0xFF
        return 1;
    }
    // A sequence cut short by a missing or invalid continuation byte is one "?" for the lead and
    // the continuation bytes read so far; the offending byte starts afresh.
    for (size_t k = 1; k <= needed; ++k) {
        // Here k counts the lead plus the valid continuation bytes before the offending one, so it
        // is also the number of bytes used. For E2 82 41 the test fails at k = 2: one "?" is
        // written and the next call starts at 41, giving "A".
        if (i + k >= size || !isContinuation(text[i + k])) {
            out.push_back(kReplacement);
            return k;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x02, 0x82, 0x20AC.
        value = value << 6 | (text[i + k] & 0x3Fu);
    }
    // A complete sequence with a forbidden value is used up whole, so ED A0 80 (0xD800) gives a
    // single "?" rather than three.
    if (isSurrogate(value) || value > 0x10FFFF) {
        out.push_back(kReplacement);
    } else if (value >= 0x10000) {
        // Splits the 20 bits left after the subtraction into two halves of ten: U+1F600 leaves
        // 0xF600, which gives 0xD83D and 0xDE00.
        value -= 0x10000;
        out.push_back(static_cast<wchar_t>(0xD800 + (value >> 10)));
        out.push_back(static_cast<wchar_t>(0xDC00 + (value & 0x3FF)));
    } else {
        out.push_back(static_cast<wchar_t>(value));  // over-long forms are not rejected
    }
    return needed + 1;
}

// Encodes the character at wide[i] (a surrogate pair takes two units) into at most four bytes
// at `out`; returns the byte count and advances `i` past the units used.
size_t encodeUtf8(const std::wstring& wide, size_t& i, unsigned char* out) {
    uint32_t u = static_cast<uint32_t>(wide[i++]);
    // The index has already moved on, so wide[i] is now the following unit; the size check keeps a
    // high surrogate at the end of the text from reading past it.
    if (u >= 0xD800 && u <= 0xDBFF && i < wide.size()) {
        uint32_t low = static_cast<uint32_t>(wide[i]);
        if (low >= 0xDC00 && low <= 0xDFFF) {
            // The second unit is used up only when it completes the pair. Otherwise it stays for
            // the next call, and the lone high surrogate falls through to the U+FFFD case below.
            ++i;
            u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
        }
    }
    if (isSurrogate(u) || u > 0x10FFFF) {
        u = 0xFFFD;
    }
    if (u < 0x80) {
        out[0] = static_cast<unsigned char>(u);
        return 1;
    }
    if (u < 0x800) {
        out[0] = static_cast<unsigned char>(0xC0 | u >> 6);
        out[1] = static_cast<unsigned char>(0x80 | (u & 0x3F));
        return 2;
    }
    if (u < 0x10000) {
        // The top four bits go into the lead and six into each of the other two bytes: U+20AC
        // becomes E2 82 AC.
        out[0] = static_cast<unsigned char>(0xE0 | u >> 12);
        out[1] = static_cast<unsigned char>(0x80 | (u >> 6 & 0x3F));
        out[2] = static_cast<unsigned char>(0x80 | (u & 0x3F));
        return 3;
    }
    out[0] = static_cast<unsigned char>(0xF0 | u >> 18);
    out[1] = static_cast<unsigned char>(0x80 | (u >> 12 & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | (u >> 6 & 0x3F));
    out[3] = static_cast<unsigned char>(0x80 | (u & 0x3F));
    return 4;
}

bool isUrlSafe(wchar_t unit) {
    // Only ASCII units pass, which is what lets qv_wcharToUrl narrow them to char without loss.
    if ((unit >= L'a' && unit <= L'z') || (unit >= L'A' && unit <= L'Z') ||
        (unit >= L'0' && unit <= L'9')) {
        return true;
    }
    switch (unit) {
        case L'$':
        case L'-':
        case L'.':
        case L'_':
        case L'!':
        case L'\'':
        case L'(':
        case L')':
        case L'*':
            return true;
        default:
            return false;
    }
}

bool isTrimmed(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

template <typename Text>
Text replaceAll(const Text& text, const Text& from, const Text& to) {
    // An empty pattern is found at every position without moving `start` on, so the loop below
    // would never end.
    if (from.empty()) {
        return text;
    }
    Text result;
    size_t start = 0;
    for (size_t at = text.find(from); at != Text::npos; at = text.find(from, start)) {
        result.append(text, start, at - start);
        result.append(to);
        // Continues behind the match, so matches never overlap: replacing "aa" by "b" in "aaa"
        // gives "ba".
        start = at + from.size();
    }
    result.append(text, start, Text::npos);
    return result;
}

}  // namespace

std::wstring qv_utf8ToWchar(const std::string& utf8) {
    const auto* text = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t size = utf8.size();
    std::wstring wide;
    // No sequence yields more units than it has bytes (four bytes give at most two units), so this
    // one reservation is enough.
    wide.reserve(size);
    for (size_t i = 0; i < size;) {
        // At least one byte is used per call, even for malformed input, so the loop ends.
        i += decodeUtf8(text, size, i, wide);
    }
    return wide;
}

std::string qv_wcharToUtf8(const std::wstring& wide) {
    std::string utf8;
    // Exact for ASCII text; other characters need more bytes and let the string grow.
    utf8.reserve(wide.size());
    unsigned char bytes[4];
    for (size_t i = 0; i < wide.size();) {
        // `i` is passed by reference and moved on by one or two units in the call, which is why
        // the loop header has no increment.
        size_t n = encodeUtf8(wide, i, bytes);
        utf8.append(reinterpret_cast<const char*>(bytes), n);
    }
    return utf8;
}

bool qv_isAscii(const std::string& text) {
    for (char c : text) {
        if (c == '\0') {
            break;
        }
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

std::string qv_utf8ToGbk(const std::string& utf8) {
    // Bytes below 0x80 mean the same in both encodings, so plain ASCII text can skip the two
    // conversions.
    return qv_isAscii(utf8) ? utf8 : qv_wcharToGbk(qv_utf8ToWchar(utf8));
}

std::string qv_gbkToUtf8(const std::string& gbk) {
    return qv_isAscii(gbk) ? gbk : qv_wcharToUtf8(qv_gbkToWchar(gbk));
}

std::string qv_wcharToUrl(const std::wstring& wide) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string url;
    url.reserve(wide.size() * 3);
    unsigned char bytes[4];
    for (size_t i = 0; i < wide.size();) {
        // Neither half of a surrogate pair is in the safe set, so a pair reaches encodeUtf8 whole
        // and is escaped as one four-byte character.
        if (isUrlSafe(wide[i])) {
            url.push_back(static_cast<char>(wide[i++]));
            continue;
        }
        size_t n = encodeUtf8(wide, i, bytes);
        for (size_t k = 0; k < n; ++k) {
            url.push_back('%');
            // High half first, then low: the byte 0xE2 is written as "%E2".
            url.push_back(kHex[bytes[k] >> 4]);
            url.push_back(kHex[bytes[k] & 0x0F]);
        }
    }
    return url;
}

std::string qv_gbkToUrl(const std::string& gbk) {
    return qv_wcharToUrl(qv_gbkToWchar(gbk));
}

std::string qv_stringToLower(const std::string& text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

std::string qv_stringTrim(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    // Working on single bytes is fine for GBK too: its trail bytes start at 0x40, so none can be
    // mistaken for a blank and cut off its character.
    while (begin < end && isTrimmed(text[begin])) {
        ++begin;
    }
    // Stops at `begin`, so a text of blanks alone ends as an empty string.
    while (end > begin && isTrimmed(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

std::vector<std::string> qv_stringSplit(const std::string& text, const std::string& separator) {
    std::vector<std::string> pieces;
    // Without this an empty separator would match at `start` forever.
    if (separator.empty()) {
        pieces.push_back(text);
        return pieces;
    }
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos;
         at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    // "a,b," gives "a" and "b" without an empty last piece, while ",a" keeps its empty first one.
    // The empty() test makes an empty text give one empty piece instead of none.
    if (pieces.empty() || start < text.size()) {
        pieces.push_back(text.substr(start));
    }
    return pieces;
}

std::string qv_stringReplaceAll(const std::string& text, const std::string& from,
                                const std::string& to) {
    return replaceAll(text, from, to);
}

std::wstring qv_stringReplaceAllW(const std::wstring& text, const std::wstring& from,
                                  const std::wstring& to) {
    return replaceAll(text, from, to);
}

std::wstring qv_stringReplaceAllWA(const std::wstring& text, const std::string& gbkFrom,
                                   const std::string& gbkTo) {
    return replaceAll(text, qv_gbkToWchar(gbkFrom), qv_gbkToWchar(gbkTo));
}
