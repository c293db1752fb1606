#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/PixelBytes.h"
#include "engine/base/Ref.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class Image;
class Renderer;

// A picture on the GPU: converted to its pixel format, uploaded through the renderer's back
// end and named by a handle that draw states carry. It remembers where its texels came from
// (the image file, or a copy of the converted texels) so the renderer can upload it again
// when the GL context is recreated. On the null back end it has size, format and memory
// accounting but no texels on any GPU.
class Texture2D : public Ref {
public:
    using PixelFormat = engine::PixelFormat;

    // `renderer` null means the director's (looked up when the texture is initialised).
    explicit Texture2D(Renderer* renderer = nullptr) : renderer_(renderer) {}
    ~Texture2D() override;

    // [SECTION] Creation
    // Converts the image to the default format (see setDefaultAlphaPixelFormat) and uploads
    // it. Images with straight alpha are premultiplied first.
    bool initWithImage(Image* image);
    bool initWithImage(Image* image, PixelFormat format);
    // Texels already in `format` (tightly packed rows, top row first), pixelsWide × pixelsHigh.
    bool initWithData(const void* data, ssize_t dataLen, PixelFormat format, int pixelsWide,
                      int pixelsHigh, bool premultipliedAlpha = true);
    // The same, taking the texels over instead of copying them.
    bool initWithTexels(PixelBytes texels, PixelFormat format, int pixelsWide, int pixelsHigh,
                        bool premultipliedAlpha = true);
    // Replaces the texels with new ones of the same size, in this texture's format.
    bool updateWithData(const void* data, ssize_t dataLen);
    // A texture of undefined texels, to be filled a few rows at a time with updateRows: a large
    // picture uploaded over several frames. Give it a source file for context rebuilds.
    bool initEmpty(PixelFormat format, int pixelsWide, int pixelsHigh, bool premultipliedAlpha);
    // Replaces `rowCount` rows from `firstRow` (from the top) with texels in this format.
    bool updateRows(int firstRow, int rowCount, const void* data);

    // The format new textures from images with alpha get. Process-wide; RGBA8888 at start
    // (the framework asks for RGBA4444). Images without alpha get RGB565 while the default is
    // a 16-bit format and the default otherwise, so opaque pictures never keep 8 bits for an
    // alpha channel they do not have.
    static void setDefaultAlphaPixelFormat(PixelFormat format);
    static PixelFormat getDefaultAlphaPixelFormat();
    static unsigned int getBitsPerPixelForFormat(PixelFormat format);
    unsigned int getBitsPerPixelForFormat() const { return getBitsPerPixelForFormat(format_); }
    // The texels initWithImage(image, requested) uploads: the image's pixels premultiplied and
    // converted to the format it picks (in *format). Touches nothing but its arguments, so it
    // may run on any thread.
    static PixelBytes texelsForImage(const Image& image, PixelFormat requested,
                                     PixelFormat* format, bool* premultiplied);
    // Converts tightly packed RGBA8888 texels to `format`.
    static PixelBytes convertRGBA8888(const unsigned char* rgba, size_t pixelCount,
                                                      PixelFormat format);

    // [SECTION] Properties
    PixelFormat getPixelFormat() const { return format_; }
    int getPixelsWide() const { return pixelsWide_; }
    int getPixelsHigh() const { return pixelsHigh_; }
    // Points equal pixels: the engine has no content scale factor.
    Size getContentSize() const {
        return Size{static_cast<float>(pixelsWide_), static_cast<float>(pixelsHigh_)};
    }
    Size getContentSizeInPixels() const { return getContentSize(); }
    bool hasPremultipliedAlpha() const { return premultipliedAlpha_; }
    // GPU memory: width × height × bits per pixel / 8.
    size_t getMemoryBytes() const {
        return static_cast<size_t>(pixelsWide_) * pixelsHigh_ * getBitsPerPixelForFormat() / 8;
    }
    // The handle draw states carry; 0 until initialised.
    uint32_t getName() const { return name_; }
    // Linear filtering (the default) or nearest texel.
    void setAntiAliasTexParameters();
    void setAliasTexParameters();
    bool isAntiAlias() const { return linearFilter_; }

    // [SECTION] Rebuilding
    // Ties the texture to an image file: the converted texels are not kept in memory, and a
    // context rebuild decodes the file again.
    void setSourceFile(const std::string& fullPath);
    const std::string& getSourceFile() const { return sourceFile_; }
    // Uploads again from the source (called by the renderer after a context was recreated).
    void recreate();
    // The renderer is going away: forget the handle.
    void detachFromRenderer();

private:
    bool upload(const void* texels);

    Renderer* renderer_ = nullptr;
    uint32_t name_ = 0;
    PixelFormat format_ = PixelFormat::RGBA8888;
    int pixelsWide_ = 0;
    int pixelsHigh_ = 0;
    bool premultipliedAlpha_ = false;
    bool linearFilter_ = true;
    std::string sourceFile_;
    PixelBytes keptTexels_;  // when there is no file to decode again
};

}  // namespace engine
