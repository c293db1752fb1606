#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/PixelBytes.h"
#include "engine/base/Ref.h"

namespace engine {

// A picture in memory as 8-bit RGBA rows, top row first: decoded from PNG or JPEG data, or
// made from raw RGBA pixels (screen read-back), and saved as PNG or JPEG. Decoding keeps
// straight (not premultiplied) alpha and records whether the source had an alpha channel;
// textures premultiply when they upload. Corrupt or truncated input makes init fail and
// leaves the image empty; it never aborts the process.
class Image : public Ref {
public:
    enum class Format { UNKNOWN, PNG, JPG, RAW_DATA };

    // Pictures wider or higher than this are refused before any pixel memory is allocated,
    // so a forged header cannot ask for gigabytes.
    static constexpr int kMaxDimension = 16384;

    Image() = default;
    // An empty image in the autorelease pool.
    static Image* create();

    // [SECTION] Loading
    // The file found through FileUtils' search paths (or an absolute path). A file that is
    // found but does not decode is reported as damaged (DamagedFile.h).
    bool initWithImageFile(const std::string& path);
    // PNG or JPEG recognised by its signature.
    bool initWithImageData(const unsigned char* data, ssize_t dataLen);
    // width × height RGBA pixels (4 bytes each, top row first) copied in. The image counts as
    // having alpha; `premultipliedAlpha` tells whether the colours are already multiplied.
    bool initWithRawData(const unsigned char* data, int width, int height,
                         bool premultipliedAlpha = false);
    // The same, taking the pixels over instead of copying them.
    bool initWithPixels(PixelBytes rgba, int width, int height, bool premultipliedAlpha = false);

    // [SECTION] Pixels
    const unsigned char* getData() const { return pixels_.empty() ? nullptr : pixels_.data(); }
    unsigned char* getData() { return pixels_.empty() ? nullptr : pixels_.data(); }
    ssize_t getDataLen() const { return static_cast<ssize_t>(pixels_.size()); }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    bool hasAlpha() const { return hasAlpha_; }
    bool isPremultipliedAlpha() const { return premultipliedAlpha_; }
    Format getFileType() const { return fileType_; }
    // Always 32: every image is held as RGBA8888.
    int getBitPerPixel() const { return pixels_.empty() ? 0 : 32; }
    // The file this image was decoded from (full path), empty otherwise.
    const std::string& getFilePath() const { return filePath_; }
    // Why the last init from data or file failed; empty after a success.
    const std::string& getError() const { return error_; }

    // [SECTION] Saving
    // By the extension, letters in any case: ".png" writes PNG (RGB without alpha when isToRGB,
    // otherwise RGBA); ".jpg" / ".jpeg" writes JPEG (alpha always dropped). The file is written
    // atomically. False for an empty image, another extension or a write error.
    bool saveToFile(const std::string& path, bool isToRGB = true) const;
    // Encoded bytes, for callers that keep them in memory. Empty on failure.
    std::vector<unsigned char> encodePng(bool withAlpha) const;
    std::vector<unsigned char> encodeJpeg(int quality = 90) const;

    static Format detectFormat(const unsigned char* data, ssize_t dataLen);

private:
    void clear();

    PixelBytes pixels_;
    int width_ = 0;
    int height_ = 0;
    bool hasAlpha_ = false;
    bool premultipliedAlpha_ = false;
    Format fileType_ = Format::UNKNOWN;
    std::string filePath_;
    std::string error_;
};

}  // namespace engine
