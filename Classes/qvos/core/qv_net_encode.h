#pragma once
// Encodings of network bodies: the framework's packet framing (a compressed payload behind a
// header of CRC and length slots, a scrambled leading window and a check word, all in standard
// base64) and the percent-encoding of single form values. Any text received may be hostile:
// every decoder bounds what it allocates and answers malformed input with an error text.

#include <cstddef>
#include <cstdint>
#include <string>

// The largest payload qv_netDecode inflates; a packet that declares more is refused with
// "00qv_netDecode ERROR=DECODE 7" before anything is allocated for it.
constexpr size_t QV_NET_MAX_PAYLOAD = 64u << 20;

// ---- packet framing ----

// The packet text of `length` payload bytes (an empty payload is allowed).
std::string qv_netEncode(const void* bytes, size_t length);
// The payload of a packet text, or one of the error texts "00qv_netDecode ERROR=..." when the
// packet is malformed, damaged or too large.
std::string qv_netDecode(const char* text, size_t length);

// CRC-32 of the bytes rotated left by one bit: the key of the scrambled window.
uint32_t qv_netHashString(const std::string& bytes);
// The packet's check word for hash `hash` in a packet of `totalLength` bytes (check word
// included): the hash rotated left by an amount taken from the length, then complemented.
uint32_t qv_netSwitchInt(uint32_t hash, size_t totalLength);
// The inverse of qv_netSwitchInt for the same length: gives the hash back.
uint32_t qv_netUnswitchInt(uint32_t check, size_t totalLength);

// Standard base64 with "=" padding and no line breaks.
std::string qv_netBase64Encode(const void* bytes, size_t length);
// Standard base64 decoding that skips tab, LF, CR and space. Any other character outside the
// alphabet, or padding anywhere but at the end, gives an empty result.
std::string qv_netBase64Decode(const char* text, size_t length);

// ---- single form values ----

// ASCII letters, digits, "." "-" "_" stay; a space becomes "+"; every other byte becomes "%XX"
// (upper-case hex).
std::string qv_netUrlEncode(const void* bytes, size_t length);
// The reverse; "%" takes two hex digits of either case. A "%" without them, or any byte outside
// that set, makes the whole result "!error!".
std::string qv_netUrlDecode(const char* text, size_t length);
