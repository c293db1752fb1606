#pragma once
// Base64 codecs of the framework: the standard codec (RFC 4648 alphabet, optional CRLF line
// breaks every 76 characters) and two scrambled variants that keep identifiers and addresses
// out of plain sight in the program's data. The scrambled variants add a position-dependent
// offset to every byte before standard encoding; they are obfuscation, not encryption.

#include <cstddef>
#include <string>
#include <vector>

// Scramble offset of the byte at position i: QV_BASE64_SCRAMBLE_A * i + QV_BASE64_SCRAMBLE_B.
// Every scrambled text the program stores was produced with these two values; changing them
// makes all of those texts unreadable.
constexpr unsigned QV_BASE64_SCRAMBLE_A = 7;
constexpr unsigned QV_BASE64_SCRAMBLE_B = 29;

// ---- standard base64 ----

// Encodes `length` bytes into `out`, which must hold qv_base64_encode_len(length) bytes. With
// lineBreaks on, "\r\n" follows every 76 characters (every 57 input bytes), also at the very
// end. The output is zero-terminated; returns the number of characters written plus 1.
size_t qv_base64_encode(char* out, const unsigned char* bytes, size_t length, bool lineBreaks);

// Buffer size for qv_base64_encode: (length + 2) / 3 * 4 + length / 57 * 2 + 8.
size_t qv_base64_encode_len(size_t length);

// Decodes the zero-terminated `text` into `out`, which must hold qv_base64_decode_len(text)
// bytes. Whitespace (tab, LF, CR, space) between groups is skipped; "=", the terminating zero
// or any other character outside the alphabet ends the text quietly. Returns the byte count.
size_t qv_base64_decode(unsigned char* out, const char* text);

// A buffer size sufficient for qv_base64_decode(out, text) (at least 1).
size_t qv_base64_decode_len(const char* text);

// ---- scrambled base64, first variant (offsets taken modulo 255) ----
// This variant cannot carry the byte value 255: it decodes as 0. Kept for the texts already
// stored with it; new data should use the second variant.

std::string qv_base64Encode(const unsigned char* bytes, size_t length);
std::string qv_base64EncodeString(const std::string& text);
std::vector<unsigned char> qv_base64Decode(const std::string& text);
std::string qv_base64DecodeString(const std::string& text);

// ---- scrambled base64, second variant (offsets taken modulo 256; every byte round-trips) ----

std::string qv_base64EncodeV2(const unsigned char* bytes, size_t length);
std::string qv_base64EncodeV2String(const std::string& text);
std::vector<unsigned char> qv_base64DecodeV2(const std::string& text);
std::string qv_base64DecodeV2String(const std::string& text);
