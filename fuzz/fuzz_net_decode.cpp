// Packet texts from the network: decoding any bytes gives a payload or an error text without
// reading or allocating beyond its bounds. A payload that comes out encodes and decodes back
// to itself, and so does the input taken as a payload.

#include "fuzz_check.h"
#include "qvos/core/qv_net_encode.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    const std::string decoded = qv_netDecode(text, size);
    if (decoded.rfind("00qv_netDecode ERROR=", 0) != 0) {
        const std::string again = qv_netEncode(decoded.data(), decoded.size());
        FUZZ_CHECK(qv_netDecode(again.data(), again.size()) == decoded);
    }
    const std::string packet = qv_netEncode(data, size);
    FUZZ_CHECK(qv_netDecode(packet.data(), packet.size()) == std::string(text, size));

    const std::string url = qv_netUrlDecode(text, size);
    if (url != "!error!") {
        const std::string encoded = qv_netUrlEncode(url.data(), url.size());
        FUZZ_CHECK(qv_netUrlDecode(encoded.data(), encoded.size()) == url);
    }
    return 0;
}
