/*
 * Packs a payload into base64 packet text and unpacks it, and converts single form values to and
 * from percent-encoding. qv_netEncode compresses, puts three slots in front, hashes the plain
 * body, scrambles its start and appends a check word made from the hash and the packet size.
 * qv_netDecode works backwards, so it has to recover the hash from the check word before it can
 * read a slot. Both sides must agree on slot order, window size and total length, so a change to
 * one needs its match in the other.
 */
#include "qvos/core/qv_net_encode.h"

#include <zlib.h>

#include "qvos/core/qv_base64.h"
#include "qvos/core/qv_crc32.h"
#include "qvos/core/qv_zlib.h"

namespace {

// Header: three slots of "0x" + 8 hex digits: CRC of the body from offset 10, CRC of the
// payload, payload length.
constexpr size_t kSlotSize = 10;
constexpr size_t kHeaderSize = 3 * kSlotSize;
constexpr size_t kCheckWordSize = 4;
// Leading bytes of the body that are scrambled with the key bytes of the hash.
constexpr size_t kScrambleWindow = 32;
// A packet may carry at most this many bytes more than the smallest meaningful one.
constexpr size_t kMaxPacketExcess = 10485760;
// 30 header bytes, 8 bytes for a zlib stream that holds nothing and 4 check bytes: 30 + 8 + 4 =
// 42.
constexpr size_t kMinMeaningfulPacket = 42;

const char kHexDigits[] = "0123456789ABCDEF";

// Shifting a 32-bit value by 32 is undefined, so an amount of 0 after masking returns early
// instead of reaching the shift by 32 - 0.
uint32_t rotateLeft(uint32_t value, unsigned amount) {
    amount &= 31u;
    return amount == 0 ? value : (value << amount) | (value >> (32u - amount));
}

uint32_t rotateRight(uint32_t value, unsigned amount) {
    amount &= 31u;
    return amount == 0 ? value : (value >> amount) | (value << (32u - amount));
}

// Gives 1 to 31, never 0, so the rotation always moves the bits. A 42-byte packet gives 42 % 31 +
// 1 = 12.
unsigned rotationFor(size_t totalLength) {
    return static_cast<unsigned>(totalLength % 31u) + 1u;
}

// The three key bytes, from bits 0..7, 11..18 and 22..29 of the hash.
void keyBytes(uint32_t hash, unsigned char key[3]) {
    key[0] = static_cast<unsigned char>(hash & 0xFFu);
    key[1] = static_cast<unsigned char>((hash >> 11) & 0xFFu);
    key[2] = static_cast<unsigned char>((hash >> 22) & 0xFFu);
}

// Adds or subtracts the three key bytes in turn, modulo 256, so the same hash undoes the change:
// 0x30 + 0xF0 is stored as 0x20, and 0x20 - 0xF0 gives 0x30 again. The 32 bytes cover the whole
// 30-byte header and the first two bytes of the stream. A shorter body is processed up to its end.
void scrambleWindow(std::string& body, uint32_t hash, bool forward) {
    unsigned char key[3];
    keyBytes(hash, key);
    const size_t window = body.size() < kScrambleWindow ? body.size() : kScrambleWindow;
    for (size_t i = 0; i < window; ++i) {
        const unsigned char b = static_cast<unsigned char>(body[i]);
        const unsigned char k = key[i % 3];
        body[i] = static_cast<char>(forward ? b + k : b - k);
    }
}

// Overwrites ten bytes that must already exist in the body. Digits go highest first, so 30 becomes
// "0x0000001E".
void writeSlot(std::string& body, size_t offset, uint32_t value) {
    body[offset] = '0';
    body[offset + 1] = 'x';
    for (int digit = 0; digit < 8; ++digit) {
        body[offset + 2 + static_cast<size_t>(digit)] =
            kHexDigits[(value >> (28 - 4 * digit)) & 0xFu];
    }
}

int hexValue(unsigned char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The value of a slot's 8 hex digits (its first two characters are not looked at).
bool readSlot(const std::string& body, size_t offset, uint32_t& value) {
    value = 0;
    for (size_t i = offset + 2; i < offset + kSlotSize; ++i) {
        const int v = hexValue(static_cast<unsigned char>(body[i]));
        if (v < 0) {
            return false;
        }
        value = (value << 4) | static_cast<uint32_t>(v);
    }
    return true;
}

void appendLittleEndian(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
    }
}

// Goes from the highest byte down, the reverse of appendLittleEndian. The caller must make sure
// that four bytes exist at the offset.
uint32_t readLittleEndian(const std::string& bytes, size_t offset) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + static_cast<size_t>(i)]);
    }
    return value;
}

// True when the bytes are a complete zlib stream of an empty payload. qv_uncompress answers
// "empty" both for that and for a damaged stream, which matters only when nothing is expected.
bool isEmptyStream(const char* bytes, size_t length) {
    // One spare output byte lets a stream that does hold data show itself, through a non-zero
    // outLength or a result other than Z_OK.
    Bytef spare = 0;
    uLongf outLength = 1;
    return uncompress(&spare, &outLength, reinterpret_cast<const Bytef*>(bytes),
                      static_cast<uLong>(length)) == Z_OK &&
           outLength == 0;
}

bool isBase64Alphabet(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

bool isSkippedSpace(unsigned char c) {
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

bool isUrlPlain(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_';
}

// Errors come back in the same string type as payloads, so a caller can recognise a failure only
// by this text.
std::string decodeError(const char* what) {
    return std::string("00qv_netDecode ERROR=") + what;
}

}  // namespace

uint32_t qv_netHashString(const std::string& bytes) {
    return rotateLeft(qv_crc32(bytes.data(), bytes.size()), 1);
}

uint32_t qv_netSwitchInt(uint32_t hash, size_t totalLength) {
    return ~rotateLeft(hash, rotationFor(totalLength));
}

uint32_t qv_netUnswitchInt(uint32_t check, size_t totalLength) {
    return rotateRight(~check, rotationFor(totalLength));
}

std::string qv_netEncode(const void* bytes, size_t length) {
    // Gives the compressor and the CRC a valid address to point at when there are no bytes. A null
    // pointer counts as an empty payload whatever length was passed.
    static const char kNothing = 0;
    const void* payload = length == 0 || bytes == nullptr ? &kNothing : bytes;
    if (bytes == nullptr) {
        length = 0;
    }
    const std::string compressed = qv_compress(payload, length);

    std::string body(kHeaderSize, '\0');
    body += compressed;
    // Filled from the back, so the first CRC covers the other two slots.
    writeSlot(body, 2 * kSlotSize, static_cast<uint32_t>(length));
    writeSlot(body, kSlotSize, qv_crc32(payload, length));
    writeSlot(body, 0, qv_crc32(body.data() + kSlotSize, body.size() - kSlotSize));

    // The hash must be taken from the finished, still plain body: its key bytes drive the
    // scrambling, and the decoder gets it back from the check word.
    const uint32_t hash = qv_netHashString(body);
    scrambleWindow(body, hash, true);
    // The size passed here already includes the four bytes about to be appended, because the
    // decoder derives the rotation from the whole packet.
    appendLittleEndian(body, qv_netSwitchInt(hash, body.size() + kCheckWordSize));
    return qv_netBase64Encode(body.data(), body.size());
}

std::string qv_netDecode(const char* text, size_t length) {
    std::string packet = qv_netBase64Decode(text, length);
    // Text that fails the base64 check arrives here as an empty packet. The test also keeps total
    // - kCheckWordSize below from wrapping around.
    if (packet.size() <= 3) {
        return decodeError("RESPONSE INVALID");
    }
    const size_t total = packet.size();
    // Read the check word before the resize cuts it off, and with the full size, or the rotation
    // would differ from the encoder's.
    const uint32_t hash =
        qv_netUnswitchInt(readLittleEndian(packet, total - kCheckWordSize), total);
    packet.resize(total - kCheckWordSize);
    std::string& body = packet;
    // This may run before the header size check because scrambleWindow limits itself to the bytes
    // present.
    scrambleWindow(body, hash, false);
    if (body.size() < kHeaderSize) {
        return decodeError("DECODE 1");
    }
    uint32_t bodyCrc = 0;
    uint32_t payloadCrc = 0;
    uint32_t payloadLength = 0;
    if (!readSlot(body, 0, bodyCrc)) {
        return decodeError("DECODE 2");
    }
    if (!readSlot(body, kSlotSize, payloadCrc)) {
        return decodeError("DECODE 3");
    }
    if (!readSlot(body, 2 * kSlotSize, payloadLength)) {
        return decodeError("DECODE 4");
    }
    // Covers the other two slots and the compressed stream, so damage there is found before the
    // declared length is used or anything is inflated.
    if (bodyCrc != qv_crc32(body.data() + kSlotSize, body.size() - kSlotSize)) {
        return decodeError("DECODE 5");
    }
    // Limits the packet as received, after base64 decoding, to 42 + 10485760 = 10485802 bytes. The
    // next check limits the inflated size separately.
    if (total > kMinMeaningfulPacket + kMaxPacketExcess) {
        return decodeError("DECODE 6");
    }
    if (payloadLength > QV_NET_MAX_PAYLOAD) {
        return decodeError("DECODE 7");
    }
    const char* stream = body.data() + kHeaderSize;
    const size_t streamLength = body.size() - kHeaderSize;
    std::string payload = qv_uncompress(stream, streamLength, payloadLength);
    // A damaged stream inflates to nothing, which the size comparison catches unless the declared
    // length is 0. Only then is the stream itself tested.
    if (payload.size() != payloadLength ||
        (payloadLength == 0 && !isEmptyStream(stream, streamLength))) {
        return decodeError("DECODE 7");
    }
    // The first CRC covered the compressed form; this one confirms the inflated bytes.
    if (qv_crc32(payload.data(), payload.size()) != payloadCrc) {
        return decodeError("DECODE 8");
    }
    return payload;
}

std::string qv_netBase64Encode(const void* bytes, size_t length) {
    if (bytes == nullptr || length == 0) {
        return {};
    }
    std::string text(qv_base64_encode_len(length), '\0');
    const size_t written =
        qv_base64_encode(text.data(), static_cast<const unsigned char*>(bytes), length, false);
    // The encoder's count includes the closing zero byte, which must not become part of the
    // string.
    text.resize(written > 0 ? written - 1 : 0);
    return text;
}

std::string qv_netBase64Decode(const char* text, size_t length) {
    if (text == nullptr) {
        return {};
    }
    // Checked here, strictly; the standard decoder then reads the text without its blanks.
    std::string compact;
    compact.reserve(length);
    size_t padding = 0;
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (isSkippedSpace(c)) {
            continue;
        }
        // Once a "=" has been seen only more padding or blanks may follow, two "=" at most: "QQ=="
        // passes, while "QQ=Q" and "Q===" give an empty result.
        if (c == '=') {
            if (++padding > 2) {
                return {};
            }
        } else if (!isBase64Alphabet(c) || padding > 0) {
            return {};
        }
        compact.push_back(static_cast<char>(c));
    }
    // The decoder takes a zero-terminated string. That loses nothing, since a zero byte in the
    // input was already refused above. The buffer is sized by the estimate, then cut to the count
    // actually decoded.
    std::string out(qv_base64_decode_len(compact.c_str()), '\0');
    out.resize(qv_base64_decode(reinterpret_cast<unsigned char*>(out.data()), compact.c_str()));
    return out;
}

std::string qv_netUrlEncode(const void* bytes, size_t length) {
    std::string out;
    if (bytes == nullptr) {
        return out;
    }
    const auto* in = static_cast<const unsigned char*>(bytes);
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = in[i];
        if (isUrlPlain(c)) {
            out.push_back(static_cast<char>(c));
        } else if (c == ' ') {
            out.push_back('+');
        } else {
            out.push_back('%');
            // The high half comes first: 0xE9 becomes "%E9".
            out.push_back(kHexDigits[c >> 4]);
            out.push_back(kHexDigits[c & 0xFu]);
        }
    }
    return out;
}

std::string qv_netUrlDecode(const char* text, size_t length) {
    static const char kError[] = "!error!";
    std::string out;
    if (text == nullptr) {
        return out;
    }
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (isUrlPlain(c)) {
            out.push_back(static_cast<char>(c));
        } else if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            // The remaining length counts the "%" itself, so three bytes are needed; "%4" leaves
            // two and fails before anything past the end is read.
            if (length - i < 3) {
                return kError;
            }
            const int high = hexValue(static_cast<unsigned char>(text[i + 1]));
            const int low = hexValue(static_cast<unsigned char>(text[i + 2]));
            if (high < 0 || low < 0) {
                return kError;
            }
            out.push_back(static_cast<char>(high * 16 + low));
            // Skips the two digits; the loop's own increment passes the "%".
            i += 2;
        } else {
            return kError;
        }
    }
    return out;
}
