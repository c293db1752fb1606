// Loading a saved record from arbitrary stored text (a damaged or foreign store): the first two
// bytes are the caller's capacity, the rest is the text under the key. The load must stay
// inside the caller's buffer and agree with a plain base64 decode of the same text.

#include "engine/platform/UserDefault.h"
#include "fuzz_check.h"
#include "qvos/core/qv_base64.h"
#include "qvos/core/qv_data.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        // An SQLite in-memory database: nothing reaches the disk.
        engine::UserDefault::setStoreFilePath(":memory:");
        return true;
    }();
    (void)ready;
    if (size < 2) {
        return 0;
    }
    const int capacity = (data[0] | (data[1] << 8)) % 4000;
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    engine::UserDefault::getInstance()->setStringForKey("data", text);

    // Exactly `capacity` bytes, so ASan reports any write past the caller's buffer.
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[capacity > 0 ? capacity : 1]);
    std::memset(buffer.get(), 0xA5, capacity > 0 ? capacity : 1);
    const int n = qv_dataLoad("data", capacity > 0 ? buffer.get() : nullptr, capacity);
    FUZZ_CHECK(n >= 0 && n <= capacity);

    std::vector<unsigned char> decoded(qv_base64_decode_len(text.c_str()));
    const size_t expected = text.empty() ? 0 : qv_base64_decode(decoded.data(), text.c_str());
    if (expected <= static_cast<size_t>(capacity)) {
        FUZZ_CHECK(static_cast<size_t>(n) == expected);
        FUZZ_CHECK(n == 0 || std::memcmp(buffer.get(), decoded.data(), expected) == 0);
        FUZZ_CHECK(n == capacity || buffer[n] == 0);
    } else {
        FUZZ_CHECK(n == 0);
        for (int i = 0; i < capacity; ++i) {
            FUZZ_CHECK(buffer[i] == 0xA5);
        }
    }

    // What was loaded saves and loads back unchanged.
    if (n > 0) {
        qv_dataSave("copy", buffer.get(), n);
        std::vector<unsigned char> again(static_cast<size_t>(n));
        FUZZ_CHECK(qv_dataLoad("copy", again.data(), n) == n);
        FUZZ_CHECK(std::memcmp(again.data(), buffer.get(), static_cast<size_t>(n)) == 0);
    }
    return 0;
}
