#pragma once

// Fixed-size vectors of the compiler's own vector extension (GCC and Clang): one source that
// becomes SSE2 on x86-64 and NEON on ARM. Only 8- and 16-byte vectors, which both targets
// keep in one register and pass without a change of ABI.

#include <cstdint>
#include <cstring>

namespace engine {

using U32x4 = uint32_t __attribute__((vector_size(16)));
using U16x8 = uint16_t __attribute__((vector_size(16)));
using U16x4 = uint16_t __attribute__((vector_size(8)));
using U8x16 = uint8_t __attribute__((vector_size(16)));
using U8x8 = uint8_t __attribute__((vector_size(8)));

// A vector (or a plain word) from the bytes at `at`, which need no alignment.
template <typename Vector>
inline Vector loadLanes(const unsigned char* at) {
    Vector v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

template <typename Vector>
inline void storeLanes(unsigned char* at, const Vector& v) {
    std::memcpy(at, &v, sizeof v);
}

// The same bytes seen as other lanes.
template <typename To, typename From>
inline To asLanes(const From& from) {
    static_assert(sizeof(To) == sizeof(From), "a vector of the same size");
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

}  // namespace engine
