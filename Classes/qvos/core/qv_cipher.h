#pragma once
// The framework's file cipher, used for packaged INI files: a 4-byte signature "qvq!" followed by
// the payload, each byte shifted by an 8-entry repeating key and complemented. It hides texts
// from casual reading; it is not encryption. The enciphered payload has exactly the plain
// payload's length: there is no length field, checksum or padding.

#include <array>
#include <cstddef>
#include <vector>

#include "engine/base/Data.h"

// The key table. Every tool that writes enciphered resource files (the asset packer links this
// header) must use these very values; changing one makes every packaged INI file unreadable.
inline constexpr std::array<unsigned char, 8> QV_CIPHER_KEY = {0x5A, 0x17, 0xC3, 0x3E,
                                                               0x81, 0x6D, 0x0B, 0xE4};
// The signature in front of every enciphered file.
inline constexpr std::array<unsigned char, 4> QV_CIPHER_SIGNATURE = {'q', 'v', 'q', '!'};

// True when the input holds at least 4 bytes and begins with the signature.
bool qv_cipherIsEncrypted(const void* bytes, size_t length);
bool qv_cipherIsEncrypted(const engine::Data& data);
bool qv_cipherIsEncrypted(const std::vector<unsigned char>& bytes);

// Enciphers or deciphers a payload (without signature) in place and returns it. The key position
// starts at 0 on every call, so a payload is handled in one call. Null bytes are left alone.
unsigned char* qv_cipherEncrypt(unsigned char* bytes, size_t length);
unsigned char* qv_cipherDecrypt(unsigned char* bytes, size_t length);

// Signature + enciphered copy of a plain payload.
engine::Data qv_cipherEncryptD(const engine::Data& plain);
std::vector<unsigned char> qv_cipherEncryptC(const void* bytes, size_t length);
std::vector<unsigned char> qv_cipherEncryptV(const std::vector<unsigned char>& plain);

// The plain payload of an enciphered file; empty when the input lacks the signature.
engine::Data qv_cipherDecryptD(const engine::Data& file);
std::vector<unsigned char> qv_cipherDecryptC(const void* bytes, size_t length);
std::vector<unsigned char> qv_cipherDecryptV(const std::vector<unsigned char>& file);
