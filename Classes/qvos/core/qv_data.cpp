/*
 * Keeps binary records as base64 text in the engine's key-value store. Loading decodes into a
 * scratch buffer first, so a record's size is known before anything reaches the caller's buffer.
 */
#include "qvos/core/qv_data.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/UserDefault.h"
#include "qvos/core/qv_base64.h"

void qv_dataSave(const char* key, const void* bytes, int length) {
    if (key == nullptr) {
        return;
    }
    auto* store = engine::UserDefault::getInstance();
    if (length <= 0 || bytes == nullptr) {
        store->setStringForKey(key, "");
        return;
    }
    const auto size = static_cast<size_t>(length);
    // Room for the encoder's upper bound, cut back below: 3 bytes reserve 12 characters, the
    // encoder returns 5, and 4 are stored.
    std::string text(qv_base64_encode_len(size), '\0');
    const size_t written =
        qv_base64_encode(text.data(), static_cast<const unsigned char*>(bytes), size, false);
    // The encoder counts the terminating zero; the stored text does not hold it.
    text.resize(written > 0 ? written - 1 : 0);
    store->setStringForKey(key, text);
}

int qv_dataLoad(const char* key, void* buffer, int capacity) {
    if (key == nullptr || buffer == nullptr || capacity <= 0) {
        return 0;
    }
    auto* out = static_cast<unsigned char*>(buffer);
    const std::string text = engine::UserDefault::getInstance()->getStringForKey(key, "");
    if (text.empty()) {
        out[0] = 0;
        return 0;
    }
    // The decoder reads up to the first zero byte, which c_str() guarantees.
    std::vector<unsigned char> scratch(qv_base64_decode_len(text.c_str()));
    const size_t n = qv_base64_decode(scratch.data(), text.c_str());
    const auto cap = static_cast<size_t>(capacity);
    if (n > cap) {
        return 0;
    }
    if (n > 0) {
        std::memcpy(out, scratch.data(), n);
    }
    // A record that fills the buffer exactly gets no terminating zero, so a caller reading the
    // result as text needs one spare byte.
    if (n < cap) {
        out[n] = 0;
    }
    return static_cast<int>(n);
}
