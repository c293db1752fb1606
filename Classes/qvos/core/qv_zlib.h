#pragma once
// zlib wrapper for the network packets and the packaged resource list. Streams are plain zlib
// streams with no header of our own; every failure gives an empty result, never an exception.

#include <cstddef>
#include <string>

// zlib stream of `length` bytes at the default level; empty when `bytes` is null or zlib fails.
std::string qv_compress(const void* bytes, size_t length);

// Inflates a zlib stream whose uncompressed length the caller knows. The result has the length
// zlib produced; it is empty when `bytes` is null, the stream is damaged or truncated, or it
// would inflate to more than `expectedLength` bytes.
std::string qv_uncompress(const void* bytes, size_t length, size_t expectedLength);

// Inflates a whole zlib stream of unknown uncompressed length, giving up (empty result) on a
// damaged stream or when the output would exceed `maxLength` bytes.
std::string qv_uncompressWhole(const void* bytes, size_t length, size_t maxLength);
