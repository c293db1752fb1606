// PNG and JPEG decoding of arbitrary bytes: never a crash, and a decoded picture always holds
// exactly width × height RGBA pixels.

#include "engine/platform/Image.h"
#include "fuzz_check.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Image* image = new engine::Image();
    if (image->initWithImageData(data, static_cast<ssize_t>(size))) {
        FUZZ_CHECK(image->getWidth() > 0 && image->getHeight() > 0);
        FUZZ_CHECK(image->getDataLen() ==
                   static_cast<ssize_t>(image->getWidth()) * image->getHeight() * 4);
    }
    image->release();
    return 0;
}
