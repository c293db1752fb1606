#include "engine/render/font/utf8_decode.h"

namespace engine {

namespace {

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        // Sequence length and the allowed range of the second byte: the narrowed ranges after
        // E0, ED, F0 and F4 exclude overlong forms, surrogates and values above U+10FFFF.
        size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        char32_t value = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            value = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            value = lead & 0x0F;
            if (lead == 0xE0)
                low = 0xA0;
            if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            value = lead & 0x07;
            if (lead == 0xF0)
                low = 0x90;
            if (lead == 0xF4)
                high = 0x8F;
        } else {
            out.push_back(kReplacementCharacter);
            ++i;
            continue;
        }
        size_t consumed = 1;
        bool complete = true;
        for (; consumed < length; ++consumed) {
            if (i + consumed >= n) {
                complete = false;
                break;
            }
            const unsigned char byte = static_cast<unsigned char>(text[i + consumed]);
            const bool inRange =
                consumed == 1 ? (byte >= low && byte <= high) : isContinuation(byte);
            if (!inRange) {
                complete = false;
                break;
            }
            value = (value << 6) | (byte & 0x3F);
        }
        // An incomplete sequence is replaced as a whole, and decoding resumes at the byte that
        // broke it, which may start a valid sequence of its own.
        out.push_back(complete ? value : kReplacementCharacter);
        i += consumed;
    }
    return out;
}

}  // namespace engine
