// Code page 936 conversions: GBK byte strings <-> wide text, through tables generated at build
// time from the C library's iconv (see gen_gbk_tables.py).

#include "qvos/core/qv_string.h"

#include <array>
#include <cstdint>

namespace {

#include "qv_gbk_tables.inc"

constexpr wchar_t kReplacement = L'?';
constexpr unsigned kLeadFirst = 0x81;
constexpr unsigned kLeadLast = 0xFE;
constexpr unsigned kTrailFirst = 0x40;
constexpr unsigned kTrailLast = 0xFE;
constexpr unsigned kTrailGap = 0x7F;

// Column of each trail byte in a row of kGbkToUnicode; bytes that are no trail byte get the
// extra last column, which holds "?" like every unassigned code.
constexpr std::array<uint8_t, 256> makeTrailColumns() {
    std::array<uint8_t, 256> columns{};
    uint8_t next = 0;
    for (unsigned trail = 0; trail < 256; ++trail) {
        bool valid = trail >= kTrailFirst && trail <= kTrailLast && trail != kTrailGap;
        columns[trail] = valid ? next++ : static_cast<uint8_t>(kGbkTrailCount);
    }
    return columns;
}
constexpr std::array<uint8_t, 256> kTrailColumn = makeTrailColumns();
static_assert(kTrailColumn[kTrailLast] == kGbkTrailCount - 1, "190 trail bytes");
static_assert(kGbkRowSize == kGbkTrailCount + 1, "one column for invalid trails");

// The unit of a two-byte code given its row (lead - 0x81), "?" for an invalid trail or an
// unassigned code.
inline wchar_t decodePair(unsigned row, unsigned trail) {
    return static_cast<wchar_t>(kGbkToUnicode[row * kGbkRowSize + kTrailColumn[trail]]);
}

// The unit of every byte read on its own: ASCII as itself, 0x80 the euro sign, 0xFF U+F8F5;
// lead bytes never use their entry.
constexpr std::array<wchar_t, 256> makeSingleBytes() {
    std::array<wchar_t, 256> units{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        units[byte] = byte < 0x80 ? static_cast<wchar_t>(byte) : kReplacement;
    }
    units[0x80] = static_cast<wchar_t>(0x20AC);
    units[0xFF] = static_cast<wchar_t>(0xF8F5);
    return units;
}
constexpr std::array<wchar_t, 256> kSingleByte = makeSingleBytes();

uint16_t encodeUnit(wchar_t unit) {
    auto u = static_cast<uint32_t>(unit);
    if (u > 0xFFFF) {
        return 0;
    }
    return kUnicodeToGbk[kUnicodePageOf[u >> 8]][u & 0xFF];
}

}  // namespace

std::wstring qv_gbkToWchar(const std::string& gbk) {
    const auto* in = reinterpret_cast<const unsigned char*>(gbk.data());
    const size_t size = gbk.size();
    std::wstring wide(size, L'\0');  // never more units than bytes
    wchar_t* out = &wide[0];
    size_t n = 0;
    size_t i = 0;
    // Every step computes both readings of the byte (single byte, or lead of a pair with the next
    // byte as its trail, whatever that is) and selects one: texts mix ASCII and Chinese in short
    // runs, where a branch on the byte class would be mispredicted at every change.
    while (i + 1 < size) {
        const unsigned byte = in[i];
        const bool lead = byte - kLeadFirst <= kLeadLast - kLeadFirst;
        const unsigned row = lead ? byte - kLeadFirst : 0;
        out[n++] = lead ? decodePair(row, in[i + 1]) : kSingleByte[byte];
        i += lead ? 2 : 1;
    }
    if (i < size) {
        const unsigned byte = in[i];
        const bool lead = byte - kLeadFirst <= kLeadLast - kLeadFirst;
        out[n++] = lead ? kReplacement : kSingleByte[byte];  // a lead byte at the very end
    }
    wide.resize(n);
    return wide;
}

std::string qv_wcharToGbk(const std::wstring& wide) {
    const size_t size = wide.size();
    std::string gbk(size * 2, '\0');
    char* out = &gbk[0];
    size_t n = 0;
    for (size_t i = 0; i < size; ++i) {
        wchar_t unit = wide[i];
        if (unit > 0 && unit < 0x80) {
            out[n++] = static_cast<char>(unit);
            continue;
        }
        uint16_t code = encodeUnit(unit);
        if (code == 0) {
            out[n++] = '?';
        } else if (code <= 0x80 || code == 0xFF) {
            out[n++] = static_cast<char>(code);
        } else {
            out[n++] = static_cast<char>(code >> 8);
            out[n++] = static_cast<char>(code & 0xFF);
        }
    }
    gbk.resize(n);
    return gbk;
}
