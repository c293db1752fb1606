/*
 * Turns plain payloads into signed, enciphered copies and back. The public copying functions
 * differ only in the container they take and return: the enciphering ones go through signedCopy,
 * the deciphering ones through payloadCopy. Those two allocate the result and let the in-place
 * routines work on the part behind the signature. Calls share nothing but the constant key and
 * signature.
 */
#include "qvos/core/qv_cipher.h"

#include <cstring>

namespace {

constexpr size_t kSignatureSize = QV_CIPHER_SIGNATURE.size();

std::vector<unsigned char> signedCopy(const unsigned char* bytes, size_t length) {
    // Null counts as an empty payload whatever the length says, so the result is then the 4
    // signature bytes alone.
    if (bytes == nullptr) {
        length = 0;
    }
    std::vector<unsigned char> out(kSignatureSize + length);
    for (size_t i = 0; i < kSignatureSize; ++i) {
        out[i] = QV_CIPHER_SIGNATURE[i];
    }
    for (size_t i = 0; i < length; ++i) {
        out[kSignatureSize + i] = bytes[i];
    }
    // Starting behind the signature leaves it readable for qv_cipherIsEncrypted and puts key
    // position 0 on the first payload byte, as payloadCopy expects.
    qv_cipherEncrypt(out.data() + kSignatureSize, length);
    return out;
}

std::vector<unsigned char> payloadCopy(const unsigned char* bytes, size_t length) {
    if (!qv_cipherIsEncrypted(bytes, length)) {
        return {};
    }
    // The check above guarantees length >= 4, so this range is never reversed. A file holding only
    // the signature gives an empty vector, the same result as a missing signature.
    std::vector<unsigned char> out(bytes + kSignatureSize, bytes + length);
    qv_cipherDecrypt(out.data(), out.size());
    return out;
}

engine::Data toData(const std::vector<unsigned char>& bytes) {
    engine::Data data;
    data.copy(bytes.data(), static_cast<ssize_t>(bytes.size()));
    return data;
}

// A negative size cast straight to size_t would become a huge length, so it counts as 0.
size_t sizeOf(const engine::Data& data) {
    return data.getSize() > 0 ? static_cast<size_t>(data.getSize()) : 0;
}

}  // namespace

bool qv_cipherIsEncrypted(const void* bytes, size_t length) {
    // The length is tested before memcmp, which would otherwise read past a shorter input.
    return bytes != nullptr && length >= kSignatureSize &&
           std::memcmp(bytes, QV_CIPHER_SIGNATURE.data(), kSignatureSize) == 0;
}

bool qv_cipherIsEncrypted(const engine::Data& data) {
    return qv_cipherIsEncrypted(data.getBytes(), sizeOf(data));
}

bool qv_cipherIsEncrypted(const std::vector<unsigned char>& bytes) {
    return qv_cipherIsEncrypted(bytes.data(), bytes.size());
}

unsigned char* qv_cipherEncrypt(unsigned char* bytes, size_t length) {
    if (bytes == nullptr) {
        return bytes;
    }
    for (size_t i = 0; i < length; ++i) {
        // (p + k) mod 256, then the 8-bit complement.
        const unsigned s = (bytes[i] + QV_CIPHER_KEY[i % QV_CIPHER_KEY.size()]) & 0xFFu;
        bytes[i] = static_cast<unsigned char>(255u - s);
    }
    return bytes;
}

unsigned char* qv_cipherDecrypt(unsigned char* bytes, size_t length) {
    if (bytes == nullptr) {
        return bytes;
    }
    for (size_t i = 0; i < length; ++i) {
        const unsigned t = 255u - bytes[i];
        // Adding 256 before subtracting keeps the difference from going below zero. With key byte
        // 0x5A, plain 0xF0 gives 0x14A, masked to 0x4A and stored as 0xB5; here t is 0x4A again,
        // and 74 + 256 - 90 = 240, which is 0xF0.
        bytes[i] = static_cast<unsigned char>((t + 256u - QV_CIPHER_KEY[i % QV_CIPHER_KEY.size()]) &
                                              0xFFu);
    }
    return bytes;
}

engine::Data qv_cipherEncryptD(const engine::Data& plain) {
    return toData(signedCopy(plain.getBytes(), sizeOf(plain)));
}

std::vector<unsigned char> qv_cipherEncryptC(const void* bytes, size_t length) {
    return signedCopy(static_cast<const unsigned char*>(bytes), bytes != nullptr ? length : 0);
}

std::vector<unsigned char> qv_cipherEncryptV(const std::vector<unsigned char>& plain) {
    return signedCopy(plain.data(), plain.size());
}

engine::Data qv_cipherDecryptD(const engine::Data& file) {
    return toData(payloadCopy(file.getBytes(), sizeOf(file)));
}

std::vector<unsigned char> qv_cipherDecryptC(const void* bytes, size_t length) {
    return payloadCopy(static_cast<const unsigned char*>(bytes), length);
}

std::vector<unsigned char> qv_cipherDecryptV(const std::vector<unsigned char>& file) {
    return payloadCopy(file.data(), file.size());
}
