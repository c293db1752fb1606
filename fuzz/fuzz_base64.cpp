// Standard base64: the decoder on arbitrary text stays inside its documented buffer, and any
// bytes survive encoding with and without line breaks.

#include "fuzz_check.h"
#include "qvos/core/qv_base64.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // As text: the decoder reads up to the terminating zero.
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<unsigned char> decoded(qv_base64_decode_len(text.c_str()));
    size_t n = qv_base64_decode(decoded.data(), text.c_str());
    FUZZ_CHECK(n <= decoded.size());
    decoded.resize(n);

    // Decoded bytes re-encode to a text that decodes to them again.
    std::vector<char> encoded(qv_base64_encode_len(n));
    size_t written = qv_base64_encode(encoded.data(), decoded.data(), n, true);
    FUZZ_CHECK(written <= encoded.size() && encoded[written - 1] == '\0');
    std::vector<unsigned char> again(qv_base64_decode_len(encoded.data()));
    FUZZ_CHECK(qv_base64_decode(again.data(), encoded.data()) == n);
    FUZZ_CHECK(n == 0 || std::memcmp(again.data(), decoded.data(), n) == 0);

    // As bytes: a round trip without line breaks.
    std::vector<char> plain(qv_base64_encode_len(size));
    written = qv_base64_encode(plain.data(), data, size, false);
    FUZZ_CHECK(written == (size + 2) / 3 * 4 + 1);
    std::vector<unsigned char> back(qv_base64_decode_len(plain.data()));
    FUZZ_CHECK(qv_base64_decode(back.data(), plain.data()) == size);
    FUZZ_CHECK(size == 0 || std::memcmp(back.data(), data, size) == 0);
    return 0;
}
