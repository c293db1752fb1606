// Standard base64 (encoder with optional CRLF line breaks, whitespace-tolerant decoder) and the
// two scrambled variants built on it.

#include "qvos/core/qv_base64.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr size_t kGroupsPerLine = 19;  // 76 characters, 57 input bytes
constexpr size_t kBytesPerLine = kGroupsPerLine * 3;

// Two output characters per 12 input bits, so a group of three bytes costs two lookups.
constexpr std::array<uint16_t, 4096> makePairTable() {
    std::array<uint16_t, 4096> table{};
    for (unsigned v = 0; v < 4096; ++v) {
        unsigned char first = static_cast<unsigned char>(kAlphabet[v >> 6]);
        unsigned char second = static_cast<unsigned char>(kAlphabet[v & 63]);
        table[v] = static_cast<uint16_t>(first | second << 8);
    }
    return table;
}
constexpr std::array<uint16_t, 4096> kPairs = makePairTable();

// Four characters of one group, first character in the lowest byte.
inline uint32_t groupChars(const unsigned char* in) {
    unsigned v = static_cast<unsigned>(in[0]) << 16 | static_cast<unsigned>(in[1]) << 8 | in[2];
    return static_cast<uint32_t>(kPairs[v >> 12]) | static_cast<uint32_t>(kPairs[v & 0xFFF]) << 16;
}

inline void putChars(char* out, uint32_t chars) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::memcpy(out, &chars, 4);
#else
    for (int k = 0; k < 4; ++k) {
        out[k] = static_cast<char>(chars >> (8 * k) & 0xFF);
    }
#endif
}

// One character class per byte for the decoder: 0..63 a digit of the alphabet, kSkip for the
// whitespace that may separate groups, kStop for everything that ends the text ("=", the zero
// byte and any other character).
constexpr uint8_t kSkip = 0x40;
constexpr uint8_t kStop = 0x80;

constexpr std::array<uint8_t, 256> makeClassTable() {
    std::array<uint8_t, 256> table{};
    for (auto& c : table) {
        c = kStop;
    }
    for (unsigned i = 0; i < 64; ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<uint8_t>(i);
    }
    table[static_cast<unsigned char>('\t')] = kSkip;
    table[static_cast<unsigned char>('\n')] = kSkip;
    table[static_cast<unsigned char>('\r')] = kSkip;
    table[static_cast<unsigned char>(' ')] = kSkip;
    return table;
}
constexpr std::array<uint8_t, 256> kClass = makeClassTable();

// Encodes a run of whole groups; returns the characters written.
inline size_t encodeGroups(char* out, const unsigned char* in, size_t groups) {
    size_t g = 0;
    for (; g + 2 <= groups; g += 2) {
        uint32_t first = groupChars(in + 3 * g);
        uint32_t second = groupChars(in + 3 * g + 3);
        putChars(out + 4 * g, first);
        putChars(out + 4 * g + 4, second);
    }
    if (g < groups) {
        putChars(out + 4 * g, groupChars(in + 3 * g));
    }
    return groups * 4;
}

// Plain byte + offset arithmetic of the scrambled variants. The first variant folds values
// above 255 back by 255 (so 255 itself cannot survive the trip), the second by 256. The offset
// grows with the position, so the folding is a remainder rather than a loop of subtractions.
uint64_t scrambleOffset(size_t position) {
    return static_cast<uint64_t>(QV_BASE64_SCRAMBLE_A) * position + QV_BASE64_SCRAMBLE_B;
}

unsigned char scramble255(unsigned char plain, size_t position) {
    uint64_t s = plain + scrambleOffset(position);
    return static_cast<unsigned char>(s > 255 ? (s - 1) % 255 + 1 : s);
}

unsigned char unscramble255(unsigned char coded, size_t position) {
    int64_t t = static_cast<int64_t>(coded) - static_cast<int64_t>(scrambleOffset(position));
    return static_cast<unsigned char>(t < 0 ? (t % 255 + 255) % 255 : t);
}

unsigned char scramble256(unsigned char plain, size_t position) {
    return static_cast<unsigned char>((plain + scrambleOffset(position)) & 0xFF);
}

unsigned char unscramble256(unsigned char coded, size_t position) {
    return static_cast<unsigned char>((coded - scrambleOffset(position)) & 0xFF);
}

template <unsigned char (*Scramble)(unsigned char, size_t)>
std::string encodeScrambled(const unsigned char* bytes, size_t length) {
    std::vector<unsigned char> coded(length);
    for (size_t i = 0; i < length; ++i) {
        coded[i] = Scramble(bytes[i], i);
    }
    std::string text(qv_base64_encode_len(length), '\0');
    size_t written = qv_base64_encode(&text[0], coded.data(), length, false);
    text.resize(written - 1);
    return text;
}

template <unsigned char (*Unscramble)(unsigned char, size_t)>
std::vector<unsigned char> decodeScrambled(const std::string& text) {
    std::vector<unsigned char> bytes(qv_base64_decode_len(text.c_str()));
    size_t length = qv_base64_decode(bytes.data(), text.c_str());
    bytes.resize(length);
    for (size_t i = 0; i < length; ++i) {
        bytes[i] = Unscramble(bytes[i], i);
    }
    return bytes;
}

std::string asString(const std::vector<unsigned char>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

const unsigned char* asBytes(const std::string& text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

}  // namespace

size_t qv_base64_encode_len(size_t length) {
    return (length + 2) / 3 * 4 + length / kBytesPerLine * 2 + 8;
}

size_t qv_base64_encode(char* out, const unsigned char* bytes, size_t length, bool lineBreaks) {
    char* const start = out;
    size_t fullGroups = length / 3;
    if (lineBreaks) {
        while (fullGroups >= kGroupsPerLine) {
            out += encodeGroups(out, bytes, kGroupsPerLine);
            *out++ = '\r';
            *out++ = '\n';
            bytes += kBytesPerLine;
            fullGroups -= kGroupsPerLine;
        }
    }
    out += encodeGroups(out, bytes, fullGroups);
    bytes += fullGroups * 3;
    switch (length % 3) {
        case 1:
            out[0] = kAlphabet[bytes[0] >> 2];
            out[1] = kAlphabet[(bytes[0] & 0x03) << 4];
            out[2] = '=';
            out[3] = '=';
            out += 4;
            break;
        case 2:
            out[0] = kAlphabet[bytes[0] >> 2];
            out[1] = kAlphabet[(bytes[0] & 0x03) << 4 | bytes[1] >> 4];
            out[2] = kAlphabet[(bytes[1] & 0x0F) << 2];
            out[3] = '=';
            out += 4;
            break;
        default:
            break;
    }
    *out = '\0';
    return static_cast<size_t>(out - start) + 1;
}

size_t qv_base64_decode_len(const char* text) {
    return (std::strlen(text) + 3) / 4 * 3 + 1;
}

size_t qv_base64_decode(unsigned char* out, const char* text) {
    const auto* in = reinterpret_cast<const unsigned char*>(text);
    unsigned char* const start = out;
    for (;;) {
        // Fast path: four digits in a row. The tests stop at the first non-digit, so nothing past
        // the terminating zero is ever read.
        const uint32_t c0 = kClass[in[0]];
        if (c0 < 64) {
            const uint32_t c1 = kClass[in[1]];
            if (c1 < 64) {
                const uint32_t c2 = kClass[in[2]];
                if (c2 < 64) {
                    const uint32_t c3 = kClass[in[3]];
                    if (c3 < 64) {
                        uint32_t v = c0 << 18 | c1 << 12 | c2 << 6 | c3;
                        out[0] = static_cast<unsigned char>(v >> 16);
                        out[1] = static_cast<unsigned char>(v >> 8);
                        out[2] = static_cast<unsigned char>(v);
                        out += 3;
                        in += 4;
                        continue;
                    }
                }
            }
        }
        // Slow path: gather up to four digits, skipping whitespace, until the text ends.
        uint32_t digits[4];
        int count = 0;
        while (count < 4) {
            uint8_t cls = kClass[*in];
            if (cls == kSkip) {
                ++in;
            } else if (cls == kStop) {
                break;
            } else {
                digits[count++] = cls;
                ++in;
            }
        }
        if (count == 4) {
            uint32_t v = digits[0] << 18 | digits[1] << 12 | digits[2] << 6 | digits[3];
            out[0] = static_cast<unsigned char>(v >> 16);
            out[1] = static_cast<unsigned char>(v >> 8);
            out[2] = static_cast<unsigned char>(v);
            out += 3;
            continue;
        }
        // The text has ended inside a group: two digits give one byte, three give two.
        if (count >= 2) {
            *out++ = static_cast<unsigned char>(digits[0] << 2 | digits[1] >> 4);
        }
        if (count == 3) {
            *out++ = static_cast<unsigned char>((digits[1] & 0x0F) << 4 | digits[2] >> 2);
        }
        return static_cast<size_t>(out - start);
    }
}

std::string qv_base64Encode(const unsigned char* bytes, size_t length) {
    return encodeScrambled<scramble255>(bytes, length);
}

std::string qv_base64EncodeString(const std::string& text) {
    return qv_base64Encode(asBytes(text), text.size());
}

std::vector<unsigned char> qv_base64Decode(const std::string& text) {
    return decodeScrambled<unscramble255>(text);
}

std::string qv_base64DecodeString(const std::string& text) {
    return asString(qv_base64Decode(text));
}

std::string qv_base64EncodeV2(const unsigned char* bytes, size_t length) {
    return encodeScrambled<scramble256>(bytes, length);
}

std::string qv_base64EncodeV2String(const std::string& text) {
    return qv_base64EncodeV2(asBytes(text), text.size());
}

std::vector<unsigned char> qv_base64DecodeV2(const std::string& text) {
    return decodeScrambled<unscramble256>(text);
}

std::string qv_base64DecodeV2String(const std::string& text) {
    return asString(qv_base64DecodeV2(text));
}
