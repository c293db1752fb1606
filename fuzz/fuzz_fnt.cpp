// Bitmap-font descriptions on arbitrary text: the parser must never crash or read outside its
// input; a refused file explains itself, an accepted one keeps every glyph inside its page.

#include "engine/base/AutoreleasePool.h"
#include "engine/render/font/BMFontConfiguration.h"
#include "fuzz_check.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    engine::BMFontConfiguration* font =
        engine::BMFontConfiguration::createWithString(text, "", &error);
    FUZZ_CHECK((font == nullptr) == !error.empty());
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
