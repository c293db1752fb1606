#pragma once
// The saved form of the ad settings written out by hand for tests: the enabled byte, three
// filler bytes, then seven little-endian 32-bit integers.

#include <cstdint>
#include <vector>

inline std::vector<unsigned char> adRecordBytes(unsigned char enabled,
                                                const std::vector<int32_t>& values,
                                                unsigned char filler = 0) {
    std::vector<unsigned char> bytes{enabled, filler, filler, filler};
    for (const int32_t v : values) {
        const auto u = static_cast<uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<unsigned char>(u >> shift));
        }
    }
    return bytes;
}
