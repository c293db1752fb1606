// Scrambled base64, both variants: decoders on arbitrary text, and byte round trips (the first
// variant turns 255 into 0, the second keeps every byte).

#include "fuzz_check.h"
#include "qvos/core/qv_base64.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);

    std::vector<unsigned char> first = qv_base64Decode(text);
    std::vector<unsigned char> second = qv_base64DecodeV2(text);
    FUZZ_CHECK(first.size() == second.size());
    FUZZ_CHECK(qv_base64DecodeV2(qv_base64EncodeV2(second.data(), second.size())) == second);

    std::vector<unsigned char> bytes(data, data + size);
    FUZZ_CHECK(qv_base64DecodeV2(qv_base64EncodeV2(data, size)) == bytes);
    std::vector<unsigned char> lossy = qv_base64Decode(qv_base64Encode(data, size));
    FUZZ_CHECK(lossy.size() == size);
    for (size_t i = 0; i < size; ++i) {
        FUZZ_CHECK(lossy[i] == (data[i] == 255 ? 0 : data[i]));
    }
    FUZZ_CHECK(qv_base64DecodeString(qv_base64EncodeString(text)).size() == size);
    return 0;
}
