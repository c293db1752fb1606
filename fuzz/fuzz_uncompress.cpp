// zlib wrapper on arbitrary streams: the first four bytes are the length the caller expects
// (as a network packet header would give it), the rest is the stream. Whatever inflates must
// fit the expected length, match zlib's own answer and survive a compress round trip.

#include "fuzz_check.h"
#include "qvos/core/qv_zlib.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) {
        FUZZ_CHECK(qv_uncompress(data, size, 16).size() <= 16);
        return 0;
    }
    uint32_t expected = 0;
    std::memcpy(&expected, data, 4);
    // The full 32-bit range is allowed: the wrapper must not allocate by the claim alone.
    const uint8_t* stream = data + 4;
    const size_t length = size - 4;

    const std::string out = qv_uncompress(stream, length, expected);
    FUZZ_CHECK(out.size() <= expected);
    if (!out.empty()) {
        std::string check(out.size(), '\0');
        uLongf n = static_cast<uLongf>(check.size());
        FUZZ_CHECK(uncompress(reinterpret_cast<Bytef*>(check.data()), &n, stream,
                              static_cast<uLong>(length)) == Z_OK);
        FUZZ_CHECK(n == out.size() && check == out);
    }

    const std::string whole = qv_uncompressWhole(stream, length, 1u << 20);
    FUZZ_CHECK(whole.size() <= (1u << 20));
    if (!out.empty() && out.size() <= (1u << 20)) {
        FUZZ_CHECK(whole == out);
    }

    const std::string packed = qv_compress(stream, length);
    FUZZ_CHECK(!packed.empty());
    FUZZ_CHECK(qv_uncompress(packed.data(), packed.size(), length) ==
               std::string(reinterpret_cast<const char*>(stream), length));
    return 0;
}
