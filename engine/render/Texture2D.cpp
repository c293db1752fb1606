/*
 * Turns RGBA pictures into texels of a GPU pixel format and manages the handle they are uploaded
 * under. An image is premultiplied if its alpha is straight, then packed by convertRGBA8888, and
 * ends in initWithTexels, which records size and format, registers with the renderer and uploads.
 * A name_ of 0 means there is no GPU texture: the init methods need it to be 0, the update methods
 * need it set. After a context loss, recreate uploads keptTexels_ again, or decodes sourceFile_
 * when one is set.
 */
#include "engine/render/Texture2D.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "engine/base/VectorLanes.h"
#include "engine/director/Director.h"
#include "engine/platform/Image.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Changing this affects later requests only, since a texture stores the format it was made with in
// format_.
PixelFormat gDefaultAlphaPixelFormat = PixelFormat::RGBA8888;

bool isSixteenBit(PixelFormat format) {
    return format == PixelFormat::RGBA4444 || format == PixelFormat::RGB565;
}

PixelFormat formatForImage(const Image& image, PixelFormat requested) {
    // An opaque image asked for as RGBA4444 becomes RGB565: still 2 bytes per pixel, but with 5, 6
    // and 5 bits of colour instead of 4 each. An image with alpha keeps the requested format, even
    // one that cannot store alpha.
    if (!image.hasAlpha() && isSixteenBit(requested)) {
        return PixelFormat::RGB565;
    }
    return requested;
}

// 16-bit texels in native byte order, as GL's packed UNSIGNED_SHORT types read them, from RGBA
// pixels read as little-endian words (red lowest). One formula for single words and for
// vectors of them, so the two paths cannot disagree.
struct To4444 {
    template <typename Words>
    Words operator()(Words p) const {
        // The top four bits of each channel are kept and the rest cut off, not rounded. Red 0x12,
        // green 0x34, blue 0x56, alpha 0x78 load as 0x78563412 and give 0x1000 | 0x300 | 0x50 |
        // 0x7 = 0x1357.
        return ((p & 0xF0u) << 8) | ((p >> 4) & 0xF00u) | ((p >> 16) & 0xF0u) | (p >> 28);
    }
};
struct To565 {
    template <typename Words>
    Words operator()(Words p) const {
        // Alpha is dropped. The word 0x78563412 gives red 0x1000, green 0x1A0 and blue 0xA,
        // together 0x11AA.
        return ((p & 0xF8u) << 8) | ((p >> 5) & 0x7E0u) | ((p >> 19) & 0x1Fu);
    }
};

// Eight pixels at a time, the rest one at a time.
template <typename Pack>
void packTexels(const unsigned char* rgba, size_t count, unsigned char* out, Pack pack) {
    size_t i = 0;
    // The bound keeps the 32-byte read and 16-byte write inside the buffers. With count 11, one
    // pass here packs 8 pixels and the loop below packs the last 3.
    for (; i + 8 <= count; i += 8) {
        // Packed values fit in 16 bits, so narrowing the 32-bit lanes loses nothing.
        const U16x4 first = __builtin_convertvector(pack(loadLanes<U32x4>(rgba + i * 4)), U16x4);
        const U16x4 last =
            __builtin_convertvector(pack(loadLanes<U32x4>(rgba + i * 4 + 16)), U16x4);
        storeLanes(out + i * 2, __builtin_shufflevector(first, last, 0, 1, 2, 3, 4, 5, 6, 7));
    }
    for (; i < count; ++i) {
        storeLanes(out + i * 2, static_cast<uint16_t>(pack(loadLanes<uint32_t>(rgba + i * 4))));
    }
}

// Straight alpha to premultiplied, rounding to nearest: (c × a + 127) / 255, which for these
// products equals (x + 1 + (x >> 8)) >> 8 with x = c × a + 127, a division-free form that
// fits 16-bit lanes. Four pixels at a time, the rest one at a time.
PixelBytes premultiplied(const unsigned char* rgba, size_t pixelCount) {
    // The two loops below must together write every byte, because the buffer does not start out
    // cleared.
    PixelBytes out = PixelBytes::uninitialized(pixelCount * 4);
    // For c = 200 and a = 128, x is 25727 and the result (25727 + 1 + 100) >> 8 = 100, the rounded
    // value of 100.39. The largest sum, for 255 × 255, is 65152 + 1 + 254 = 65407, just within 16
    // bits.
    auto scale = [](auto x) { return (x + 1 + (x >> 8)) >> 8; };
    // Lanes 3 and 7 hold alpha, which must come through unscaled; multiplied by itself, an alpha
    // of 128 would turn into 64.
    const U16x8 keepAlpha = {0, 0, 0, 0xFFFF, 0, 0, 0, 0xFFFF};
    auto twoPixels = [&](U8x8 bytes) {
        const U16x8 channels = __builtin_convertvector(bytes, U16x8);
        // Spreads each pixel's alpha over its own four lanes, so one multiplication scales both
        // pixels.
        const U16x8 alpha = __builtin_shufflevector(channels, channels, 3, 3, 3, 3, 7, 7, 7, 7);
        const U16x8 scaled = scale(channels * alpha + 127);
        return __builtin_convertvector((scaled & ~keepAlpha) | (channels & keepAlpha), U8x8);
    };
    size_t i = 0;
    for (; i + 4 <= pixelCount; i += 4) {
        const U8x16 bytes = loadLanes<U8x16>(rgba + i * 4);
        const U8x8 first = twoPixels(__builtin_shufflevector(bytes, bytes, 0, 1, 2, 3, 4, 5, 6, 7));
        const U8x8 last =
            twoPixels(__builtin_shufflevector(bytes, bytes, 8, 9, 10, 11, 12, 13, 14, 15));
        storeLanes(out.data() + i * 4, __builtin_shufflevector(first, last, 0, 1, 2, 3, 4, 5, 6, 7,
                                                               8, 9, 10, 11, 12, 13, 14, 15));
    }
    for (; i < pixelCount; ++i) {
        const unsigned char* p = rgba + i * 4;
        unsigned char* q = out.data() + i * 4;
        for (int c = 0; c < 3; ++c) {
            q[c] = static_cast<unsigned char>(scale(p[c] * p[3] + 127));
        }
        q[3] = p[3];
    }
    return out;
}

// The texels of an image in `format`, premultiplied when the image has straight alpha.
PixelBytes texelsFromImage(const Image& image, PixelFormat format,
                                           bool& premultipliedOut) {
    // Widening the width first makes the product a size_t, so a large picture does not overflow
    // int.
    const size_t count = static_cast<size_t>(image.getWidth()) * image.getHeight();
    premultipliedOut = true;
    if (image.hasAlpha() && !image.isPremultipliedAlpha()) {
        // Premultiplying happens at 8 bits per channel, before packing. Done after, it would
        // multiply channels already cut to 4 or 5 bits.
        PixelBytes rgba = premultiplied(image.getData(), count);
        return Texture2D::convertRGBA8888(rgba.data(), count, format);
    }
    // Opaque pictures are their own premultiplied form.
    return Texture2D::convertRGBA8888(image.getData(), count, format);
}

}  // namespace

Texture2D::~Texture2D() {
    // renderer_ is null after detachFromRenderer, and name_ is 0 when initialisation never
    // succeeded; in both cases there is nothing to give back.
    if (renderer_ && name_ != 0) {
        renderer_->removeTextureResource(name_);
    }
}

// [SECTION] Creation

void Texture2D::setDefaultAlphaPixelFormat(PixelFormat format) {
    gDefaultAlphaPixelFormat = format;
}

PixelFormat Texture2D::getDefaultAlphaPixelFormat() {
    return gDefaultAlphaPixelFormat;
}

unsigned int Texture2D::getBitsPerPixelForFormat(PixelFormat format) {
    switch (format) {
        case PixelFormat::RGBA8888:
            return 32;
        case PixelFormat::RGB888:
            return 24;
        case PixelFormat::RGBA4444:
            return 16;
        case PixelFormat::RGB565:
            return 16;
        case PixelFormat::A8:
            return 8;
    }
    return 0;
}

PixelBytes Texture2D::convertRGBA8888(const unsigned char* rgba, size_t count,
                                                      PixelFormat format) {
    PixelBytes out;
    switch (format) {
        case PixelFormat::RGBA8888:
            out.assign(rgba, rgba + count * 4);
            break;
        case PixelFormat::RGB888:
            out.resize(count * 3);
            for (size_t i = 0; i < count; ++i) {
                // Copies red, green and blue and skips the fourth byte of the source pixel.
                std::memcpy(&out[i * 3], rgba + i * 4, 3);
            }
            break;
        case PixelFormat::RGBA4444:
            out = PixelBytes::uninitialized(count * 2);
            packTexels(rgba, count, out.data(), To4444{});
            break;
        case PixelFormat::RGB565:
            out = PixelBytes::uninitialized(count * 2);
            packTexels(rgba, count, out.data(), To565{});
            break;
        case PixelFormat::A8:
            out.resize(count);
            for (size_t i = 0; i < count; ++i) {
                // Only alpha survives in this format; the colour channels are discarded.
                out[i] = rgba[i * 4 + 3];
            }
            break;
    }
    return out;
}

bool Texture2D::initWithImage(Image* image) {
    return initWithImage(image, gDefaultAlphaPixelFormat);
}

PixelBytes Texture2D::texelsForImage(const Image& image, PixelFormat requested,
                                                    PixelFormat* format, bool* premultiplied) {
    *format = formatForImage(image, requested);
    return texelsFromImage(image, *format, *premultiplied);
}

bool Texture2D::initWithImage(Image* image, PixelFormat format) {
    if (!image || !image->getData() || image->getWidth() <= 0 || image->getHeight() <= 0) {
        return false;
    }
    bool premultipliedAlpha = true;
    // format goes in by value as the request and comes back through the pointer as the format
    // picked, which the upload below must use.
    PixelBytes texels = texelsForImage(*image, format, &format, &premultipliedAlpha);
    return initWithTexels(std::move(texels), format, image->getWidth(), image->getHeight(),
                          premultipliedAlpha);
}

bool Texture2D::initWithData(const void* data, ssize_t dataLen, PixelFormat format, int pixelsWide,
                             int pixelsHigh, bool premultipliedAlpha) {
    // A negative dataLen has to be refused before the cast below, which would turn it into a huge
    // size that passes the length test.
    if (name_ != 0 || !data || pixelsWide <= 0 || pixelsHigh <= 0 || dataLen < 0) {
        return false;
    }
    // Bits are multiplied out before dividing by 8: a 3 × 2 RGB565 picture needs 3 × 2 × 16 / 8 =
    // 12 bytes.
    const size_t bytes =
        static_cast<size_t>(pixelsWide) * pixelsHigh * getBitsPerPixelForFormat(format) / 8;
    if (static_cast<size_t>(dataLen) < bytes) {
        return false;
    }
    const unsigned char* texels = static_cast<const unsigned char*>(data);
    // Copies exactly the bytes the picture needs; anything after them in the caller's buffer is
    // ignored.
    return initWithTexels(PixelBytes(texels, texels + bytes), format, pixelsWide, pixelsHigh,
                          premultipliedAlpha);
}

bool Texture2D::initWithTexels(PixelBytes texels, PixelFormat format, int pixelsWide,
                               int pixelsHigh, bool premultipliedAlpha) {
    if (name_ != 0 || texels.empty() || pixelsWide <= 0 || pixelsHigh <= 0) {
        return false;
    }
    const size_t bytes =
        static_cast<size_t>(pixelsWide) * pixelsHigh * getBitsPerPixelForFormat(format) / 8;
    if (texels.size() < bytes) {
        return false;
    }
    // These fields must be set before upload, which builds its TextureDesc from them.
    format_ = format;
    pixelsWide_ = pixelsWide;
    pixelsHigh_ = pixelsHigh;
    premultipliedAlpha_ = premultipliedAlpha;
    keptTexels_ = std::move(texels);
    if (!renderer_) {
        renderer_ = &Director::getInstance().getRenderer();
    }
    // The handle has to exist before upload, which creates the GPU texture under name_.
    name_ = renderer_->addTextureResource(this);
    if (!upload(keptTexels_.data())) {
        // Undoing the registration and zeroing name_ keeps the destructor from removing the handle
        // a second time, and lets the object be initialised again.
        renderer_->removeTextureResource(name_);
        name_ = 0;
        keptTexels_.clear();
        return false;
    }
    return true;
}

bool Texture2D::updateWithData(const void* data, ssize_t dataLen) {
    if (!renderer_ || name_ == 0 || !data || static_cast<size_t>(dataLen) < getMemoryBytes()) {
        return false;
    }
    const unsigned char* texels = static_cast<const unsigned char*>(data);
    // Without a file, the kept copy must follow the update, or recreate would bring back the old
    // texels. With a file no copy is held, and a rebuild decodes the file.
    if (sourceFile_.empty()) {
        keptTexels_.assign(texels, texels + getMemoryBytes());
    }
    TextureDesc desc{pixelsWide_, pixelsHigh_, format_, linearFilter_};
    renderer_->getBackend().updateTexture(name_, desc, texels);
    // Quads that sample these texels may be the same as last frame's: draw them anyway.
    renderer_->requestDraw();
    return true;
}

bool Texture2D::initEmpty(PixelFormat format, int pixelsWide, int pixelsHigh,
                          bool premultipliedAlpha) {
    if (name_ != 0 || pixelsWide <= 0 || pixelsHigh <= 0) {
        return false;
    }
    format_ = format;
    pixelsWide_ = pixelsWide;
    pixelsHigh_ = pixelsHigh;
    premultipliedAlpha_ = premultipliedAlpha;
    if (!renderer_) {
        renderer_ = &Director::getInstance().getRenderer();
    }
    name_ = renderer_->addTextureResource(this);
    // Null texels reserve storage of this size with undefined content. Nothing goes into
    // keptTexels_, so a rebuild depends on setSourceFile.
    if (!upload(nullptr)) {
        renderer_->removeTextureResource(name_);
        name_ = 0;
        return false;
    }
    return true;
}

bool Texture2D::updateRows(int firstRow, int rowCount, const void* data) {
    // For a height of 100, rows 96 to 99 (firstRow 96, rowCount 4) are accepted and a count of 5
    // is refused. The length of data is not passed, so the caller must supply rowCount full rows.
    if (!renderer_ || name_ == 0 || !data || firstRow < 0 || rowCount <= 0 ||
        firstRow + rowCount > pixelsHigh_) {
        return false;
    }
    TextureDesc desc{pixelsWide_, pixelsHigh_, format_, linearFilter_};
    renderer_->getBackend().updateTextureRows(name_, desc, firstRow, rowCount, data);
    renderer_->requestDraw();
    return true;
}

bool Texture2D::upload(const void* texels) {
    TextureDesc desc{pixelsWide_, pixelsHigh_, format_, linearFilter_};
    return renderer_->getBackend().createTexture(name_, desc, texels);
}

// [SECTION] Properties

void Texture2D::setAntiAliasTexParameters() {
    // Stored even before initialisation, so that the TextureDesc of the first upload, and of any
    // later rebuild, carries the filter.
    linearFilter_ = true;
    if (renderer_ && name_ != 0) {
        renderer_->getBackend().setTextureFilter(name_, true);
        renderer_->requestDraw();
    }
}

void Texture2D::setAliasTexParameters() {
    linearFilter_ = false;
    if (renderer_ && name_ != 0) {
        renderer_->getBackend().setTextureFilter(name_, false);
        renderer_->requestDraw();
    }
}

// [SECTION] Rebuilding

void Texture2D::setSourceFile(const std::string& fullPath) {
    sourceFile_ = fullPath;
    // Call this after initialisation: initWithTexels always fills keptTexels_, and this is what
    // frees that copy. An empty path leaves the copy in place as the source for rebuilds.
    if (!sourceFile_.empty()) {
        keptTexels_.clear();
    }
}

void Texture2D::recreate() {
    if (!renderer_ || name_ == 0) {
        return;
    }
    if (sourceFile_.empty()) {
        upload(keptTexels_.data());
        return;
    }
    Image image;
    bool premultipliedAlpha = true;
    // The size must match because upload describes the buffer by the stored pixelsWide_ and
    // pixelsHigh_. Texels are converted to format_, not to the current default, so the description
    // still fits them.
    if (image.initWithImageFile(sourceFile_) && image.getWidth() == pixelsWide_ &&
        image.getHeight() == pixelsHigh_) {
        PixelBytes texels = texelsFromImage(image, format_, premultipliedAlpha);
        upload(texels.data());
    } else {
        // The file changed or vanished: keep the handle valid with undefined texels rather
        // than leave draw states pointing at nothing.
        upload(nullptr);
    }
}

void Texture2D::detachFromRenderer() {
    // From here on the destructor and the filter setters leave the back end alone, while size and
    // format stay readable.
    renderer_ = nullptr;
    name_ = 0;
}

}  // namespace engine
