#pragma once

#include <cstddef>
#include <string>

#include "engine/base/Value.h"

namespace engine {

// Reads XML property lists (the format of sprite sheets and particle templates) into Values.
// Element mapping:
//   <dict> -> MAP, <array> -> VECTOR, <string> -> STRING, <real> -> DOUBLE,
//   <true/>, <false/> -> BOOLEAN, <date> -> STRING (its text, e.g. "2024-05-01T12:00:00Z"),
//   <data> -> STRING holding the decoded bytes (base64; blanks and line breaks ignored),
//   <integer> -> INTEGER when it fits in 32 bits, otherwise DOUBLE (exact up to 2^53, rounded
//   to the nearest double beyond; decimal or 0x-hex, range -2^63 .. 2^64-1).
// Parsing is all or nothing: malformed XML, a root other than the one asked for, a key
// without a value, a value without a key, an unknown element, bad base64 or number text, or
// nesting deeper than kMaxDepth gives an empty result and a message in *error. Duplicate keys
// keep the last value. Binary property lists are not read (they are reported as errors).
class PlistReader {
public:
    // Containers nested deeper than this are rejected, so hostile files cannot exhaust the
    // stack of the recursive reader.
    static constexpr int kMaxDepth = 256;

    // The root <dict> of the list in bytes[0..size). On success *error (if given) is cleared.
    static ValueMap readMap(const void* bytes, std::size_t size, std::string* error = nullptr);
    static ValueMap readMap(const std::string& text, std::string* error = nullptr);
    // The root <array>.
    static ValueVector readVector(const void* bytes, std::size_t size,
                                  std::string* error = nullptr);
    static ValueVector readVector(const std::string& text, std::string* error = nullptr);
};

}  // namespace engine
