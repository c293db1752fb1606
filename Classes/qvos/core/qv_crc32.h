#pragma once
// CRC-32 used by the network packet encoding: the standard reflected CRC (polynomial
// 0xEDB88320, initial value all ones, final complement) that zlib's crc32 also computes.

#include <cstddef>
#include <cstdint>

// CRC-32 of `length` bytes at `bytes`; 0 for an empty or null input (the CRC of no bytes).
uint32_t qv_crc32(const void* bytes, size_t length);

// Continues a CRC over more bytes: qv_crc32Update(qv_crc32(a), b) == qv_crc32(a followed by b).
uint32_t qv_crc32Update(uint32_t crc, const void* bytes, size_t length);
