/*
 * Turns PNG and JPEG bytes, or raw RGBA buffers, into an image stored as tightly packed rows of
 * four bytes per pixel, and encodes such pixels back to PNG or JPEG. A file load resolves the
 * path, reads the bytes and passes them to the in-memory path, which picks a decoder from the
 * leading bytes and takes over the result only when decoding succeeds. Raw input ends in
 * initWithPixels, which checks dimensions and buffer size. Each init path empties the image before
 * storing anything, so a failed init leaves no old pixels behind. The codecs are free functions
 * that report failure by return value, so libjpeg's jumps stay within the two run functions.
 */
#include "engine/platform/Image.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

// libjpeg's header needs size_t and FILE declared before it.
#include <jerror.h>
#include <jpeglib.h>
#include <png.h>

#include "engine/base/Data.h"
#include "engine/platform/DamagedFile.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

// [SECTION] PNG
// libpng's simplified API keeps its own setjmp/longjmp inside libpng and reports failures as a
// zero return, so no jump ever crosses our frames.

bool decodePng(const unsigned char* data, size_t size, PixelBytes& pixels,
               int& width, int& height, bool& hasAlpha, std::string* error) {
    // The simplified API requires a zeroed structure with the version set before the first call.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        *error = std::string("PNG header: ") + image.message;
        return false;  // libpng has already released the image on failure
    }
    // Checked before the pixel buffer is sized, so a tiny file that claims huge dimensions cannot
    // trigger a huge allocation. From here on, leaving early means freeing the image, because the
    // header read succeeded and libpng holds state for it.
    if (image.width == 0 || image.height == 0 || image.width > Image::kMaxDimension ||
        image.height > Image::kMaxDimension) {
        *error = "PNG of " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                 " pixels";
        png_image_free(&image);
        return false;
    }
    // tRNS chunks count as alpha too: libpng reports them through the alpha flag.
    hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // Must follow the alpha test above, which reads the file's own format, and precede
    // PNG_IMAGE_SIZE, which computes from the requested one. A 3x2 image gives 3 * 4 * 2 = 24
    // bytes. An opaque PNG still gets a fourth byte, fully opaque, while hasAlpha stays false.
    image.format = PNG_FORMAT_RGBA;
    pixels.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        *error = std::string("PNG pixels: ") + image.message;
        png_image_free(&image);
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}

std::vector<unsigned char> encodePngPixels(const unsigned char* rgba, int width, int height,
                                           bool withAlpha) {
    std::vector<unsigned char> source;
    const unsigned char* rows = rgba;
    if (!withAlpha) {
        // Packs RGBA down to RGB by copying three of every four bytes: pixel 2 moves from offsets
        // 8-10 to 6-8. The cast makes the whole product size_t arithmetic.
        source.resize(static_cast<size_t>(width) * height * 3);
        for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i) {
            std::memcpy(&source[i * 3], rgba + i * 4, 3);
        }
        rows = source.data();
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    // Two passes: a null buffer makes libpng report the size needed, and the second call writes
    // into a vector of that size. The call also updates the count, hence the final resize.
    png_alloc_size_t bytes = 0;
    if (!png_image_write_to_memory(&image, nullptr, &bytes, 0, rows, 0, nullptr)) {
        return {};
    }
    std::vector<unsigned char> out(bytes);
    if (!png_image_write_to_memory(&image, out.data(), &bytes, 0, rows, 0, nullptr)) {
        return {};
    }
    out.resize(bytes);
    return out;
}

// [SECTION] JPEG
// libjpeg reports fatal errors through error_exit, which must not return. It jumps back to
// the setjmp in the job's own function; only libjpeg's C frames lie in between, so no C++
// destructor is skipped. Everything the error path needs lives in the job, outside the
// function that calls setjmp.

struct JpegErrorManager {
    // Must stay the first member: libjpeg only knows a pointer to this part, and the handlers cast
    // it back to the whole structure.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    bool truncated;
};

void onJpegError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->jump, 1);
}

// Warnings are not printed; a premature end of data is remembered so that a truncated file
// (which libjpeg would pad with grey) fails like any other corrupt input.
void onJpegMessage(j_common_ptr info, int level) {
    // Negative levels are warnings; the others are trace messages and are ignored.
    if (level < 0) {
        ++info->err->num_warnings;
        if (info->err->msg_code == JWRN_JPEG_EOF) {
            reinterpret_cast<JpegErrorManager*>(info->err)->truncated = true;
        }
    }
}

// Input, output and libjpeg state of one decode. The data and the pixel vector belong to the
// caller and must outlive the run.
struct JpegDecodeJob {
    const unsigned char* data;
    unsigned long size;
    PixelBytes* pixels;
    int width;
    int height;
    jpeg_decompress_struct info;
    JpegErrorManager error;
};

bool runJpegDecode(JpegDecodeJob* job) {
    // Fills in the default handlers, so the overrides have to come after it.
    job->info.err = jpeg_std_error(&job->error.pub);
    job->error.pub.error_exit = onJpegError;
    job->error.pub.emit_message = onJpegMessage;
    job->error.truncated = false;
    // Returns zero when first called, and a second time with 1 when a libjpeg call below fails.
    // The structure was zeroed on allocation, so destroying it works even if creation itself
    // failed.
    if (setjmp(job->error.jump)) {
        jpeg_destroy_decompress(&job->info);
        return false;
    }
    jpeg_create_decompress(&job->info);
    jpeg_mem_src(&job->info, job->data, job->size);
    if (jpeg_read_header(&job->info, TRUE) != JPEG_HEADER_OK ||
        job->info.image_width > Image::kMaxDimension ||
        job->info.image_height > Image::kMaxDimension) {
        jpeg_destroy_decompress(&job->info);
        return false;
    }
    // libjpeg-turbo converts grey and YCbCr straight to RGBA; CMYK is refused with an error.
    job->info.out_color_space = JCS_EXT_RGBA;
    // The output dimensions read next are only valid after this call, and the colour space has to
    // be chosen before it.
    jpeg_start_decompress(&job->info);
    job->width = static_cast<int>(job->info.output_width);
    job->height = static_cast<int>(job->info.output_height);
    const size_t stride = static_cast<size_t>(job->width) * 4;
    job->pixels->assign(stride * static_cast<size_t>(job->height), 0);
    // Each call decodes one row and advances output_scanline, which also gives the row's offset in
    // the buffer.
    while (job->info.output_scanline < job->info.output_height) {
        JSAMPROW row = job->pixels->data() + stride * job->info.output_scanline;
        jpeg_read_scanlines(&job->info, &row, 1);
        if (job->error.truncated) {
            break;
        }
    }
    const bool complete = !job->error.truncated;
    // Finishing before all rows have been read is itself a libjpeg error, so a truncated decode
    // goes straight to destroy.
    if (complete) {
        jpeg_finish_decompress(&job->info);
    }
    jpeg_destroy_decompress(&job->info);
    // The flag is tested again because finishing reads on to the end marker and may only then run
    // out of data.
    return complete && !job->error.truncated;
}

bool decodeJpeg(const unsigned char* data, size_t size, PixelBytes& pixels,
                int& width, int& height) {
    auto job = std::make_unique<JpegDecodeJob>();  // value-initialised: libjpeg structs zeroed
    job->data = data;
    job->size = static_cast<unsigned long>(size);
    job->pixels = &pixels;
    if (!runJpegDecode(job.get())) {
        return false;
    }
    width = job->width;
    height = job->height;
    return width > 0 && height > 0;
}

// The encoding counterpart; rgba is borrowed, while output is freed by encodeJpeg.
struct JpegEncodeJob {
    const unsigned char* rgba;
    int width;
    int height;
    int quality;
    unsigned char* output;  // malloc'ed by libjpeg's memory destination
    unsigned long outputSize;
    jpeg_compress_struct info;
    JpegErrorManager error;
};

bool runJpegEncode(JpegEncodeJob* job) {
    job->info.err = jpeg_std_error(&job->error.pub);
    job->error.pub.error_exit = onJpegError;
    job->error.pub.emit_message = onJpegMessage;
    if (setjmp(job->error.jump)) {
        jpeg_destroy_compress(&job->info);
        return false;
    }
    jpeg_create_compress(&job->info);
    // Output starts out null, which makes libjpeg allocate the buffer and grow it as needed. The
    // final pointer and size are stored when compression finishes.
    jpeg_mem_dest(&job->info, &job->output, &job->outputSize);
    job->info.image_width = static_cast<JDIMENSION>(job->width);
    job->info.image_height = static_cast<JDIMENSION>(job->height);
    // The fourth byte of each pixel is skipped: JPEG has no alpha.
    job->info.input_components = 4;
    job->info.in_color_space = JCS_EXT_RGBX;
    // The defaults depend on the input colour space, so that is set first; the quality comes
    // after, or the defaults would replace it.
    jpeg_set_defaults(&job->info);
    jpeg_set_quality(&job->info, job->quality, TRUE);
    jpeg_start_compress(&job->info, TRUE);
    const size_t stride = static_cast<size_t>(job->width) * 4;
    while (job->info.next_scanline < job->info.image_height) {
        // The cast only satisfies libjpeg's non-const row type; the compressor reads the row and
        // does not write to it.
        JSAMPROW row = const_cast<unsigned char*>(job->rgba) + stride * job->info.next_scanline;
        jpeg_write_scanlines(&job->info, &row, 1);
    }
    jpeg_finish_compress(&job->info);
    jpeg_destroy_compress(&job->info);
    return true;
}

// Compares the end of the path with the extension, folding only ASCII capitals in the path. The
// extension must be given in lower case with its dot: "Shot.PNG" matches ".png" through characters
// 4 to 7.
bool hasExtension(const std::string& path, const char* extension) {
    const size_t n = std::strlen(extension);
    if (path.size() < n) {
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        char c = path[path.size() - n + i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != extension[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

Image* Image::create() {
    Image* image = new Image();
    image->autorelease();
    return image;
}

// Leaves error_ alone; initWithImageData resets that itself.
void Image::clear() {
    pixels_.clear();
    width_ = height_ = 0;
    hasAlpha_ = premultipliedAlpha_ = false;
    fileType_ = Format::UNKNOWN;
    filePath_.clear();
}

// Goes by content, not file name. Null, short or negative-length input falls through to UNKNOWN,
// since the length tests come before any byte is read.
Image::Format Image::detectFormat(const unsigned char* data, ssize_t dataLen) {
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (data && dataLen >= 8 && std::memcmp(data, kPng, 8) == 0) {
        return Format::PNG;
    }
    if (data && dataLen >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff) {
        return Format::JPG;
    }
    return Format::UNKNOWN;
}

bool Image::initWithImageFile(const std::string& path) {
    FileUtils* files = FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(path);
    // A path that does not resolve fails quietly; only a file that was found but did not decode is
    // reported as damaged.
    if (fullPath.empty()) {
        clear();
        return false;
    }
    Data data = files->getDataFromFile(fullPath);
    if (!initWithImageData(data.getBytes(), data.getSize())) {
        reportDamagedFile(fullPath, error_);
        return false;
    }
    // Set last, because initWithImageData clears the path.
    filePath_ = fullPath;
    return true;
}

// Decodes into locals and moves them into the members on success, so partly decoded pixels never
// become visible. For a JPEG, alpha keeps its initial false.
bool Image::initWithImageData(const unsigned char* data, ssize_t dataLen) {
    clear();
    PixelBytes pixels;
    int width = 0;
    int height = 0;
    bool alpha = false;
    Format format = detectFormat(data, dataLen);
    bool ok = false;
    error_.clear();
    if (format == Format::PNG) {
        ok = decodePng(data, static_cast<size_t>(dataLen), pixels, width, height, alpha, &error_);
    } else if (format == Format::JPG) {
        ok = decodeJpeg(data, static_cast<size_t>(dataLen), pixels, width, height);
        if (!ok) {
            error_ = "JPEG data does not decode";
        }
    } else {
        error_ = dataLen > 0 ? "neither PNG nor JPEG data" : "empty file";
    }
    if (!ok) {
        return false;
    }
    pixels_ = std::move(pixels);
    width_ = width;
    height_ = height;
    hasAlpha_ = alpha;
    fileType_ = format;
    return true;
}

bool Image::initWithRawData(const unsigned char* data, int width, int height,
                            bool premultipliedAlpha) {
    if (!data || width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension) {
        clear();
        return false;
    }
    // The caller must supply width * height * 4 readable bytes. They are copied before
    // initWithPixels clears the image.
    return initWithPixels(PixelBytes(data, data + static_cast<size_t>(width) * height * 4), width,
                          height, premultipliedAlpha);
}

bool Image::initWithPixels(PixelBytes rgba, int width, int height, bool premultipliedAlpha) {
    clear();
    if (width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension ||
        rgba.size() < static_cast<size_t>(width) * height * 4) {
        return false;
    }
    pixels_ = std::move(rgba);
    // Drops surplus bytes so the buffer matches the dimensions exactly: for 2x2, 20 bytes are cut
    // to 16, while 12 were already refused above.
    pixels_.resize(static_cast<size_t>(width) * height * 4);
    width_ = width;
    height_ = height;
    hasAlpha_ = true;
    premultipliedAlpha_ = premultipliedAlpha;
    fileType_ = Format::RAW_DATA;
    return true;
}

std::vector<unsigned char> Image::encodePng(bool withAlpha) const {
    if (pixels_.empty()) {
        return {};
    }
    return encodePngPixels(pixels_.data(), width_, height_, withAlpha);
}

std::vector<unsigned char> Image::encodeJpeg(int quality) const {
    if (pixels_.empty()) {
        return {};
    }
    auto job = std::make_unique<JpegEncodeJob>();
    job->rgba = pixels_.data();
    job->width = width_;
    job->height = height_;
    // Clamped to 1-100: 0 becomes 1 and 250 becomes 100.
    job->quality = quality < 1 ? 1 : (quality > 100 ? 100 : quality);
    bool ok = runJpegEncode(job.get());
    std::vector<unsigned char> out;
    if (ok && job->output) {
        out.assign(job->output, job->output + job->outputSize);
    }
    std::free(job->output);
    return out;
}

// The extension picks the encoder, and any other than these three fails before anything is
// written. isToRGB matters only for PNG, as JPEG drops alpha anyway.
bool Image::saveToFile(const std::string& path, bool isToRGB) const {
    std::vector<unsigned char> bytes;
    if (hasExtension(path, ".png")) {
        bytes = encodePng(!isToRGB);
    } else if (hasExtension(path, ".jpg") || hasExtension(path, ".jpeg")) {
        bytes = encodeJpeg();
    } else {
        return false;
    }
    // The encoders signal failure, or an image without pixels, by returning no bytes; stopping
    // here keeps an existing file from being overwritten with nothing.
    if (bytes.empty()) {
        return false;
    }
    Data data;
    data.copy(bytes.data(), static_cast<ssize_t>(bytes.size()));
    return FileUtils::getInstance()->writeDataToFile(data, path);
}

}  // namespace engine
