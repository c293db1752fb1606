/*
 * Tests Image by decoding, saving and corrupting small pictures. PNG input is built by hand from
 * chunks, so the decoder is checked against bytes that did not come from Image's own encoder. The
 * save test goes the other way, from raw pixels to a file and back, exactly for PNG and within a
 * tolerance for JPEG. The corruption test damages valid files at known offsets and requires a
 * failed load to empty an image that held pixels before.
 */
#include "engine/platform/Image.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

namespace engine {
namespace {

// [SECTION] A PNG writer independent of libpng: chunks, CRC and deflate from zlib.

void appendBE32(std::vector<unsigned char>& out, uint32_t v) {
    // PNG stores integers with the most significant byte first: 258 becomes 0, 0, 1, 2.
    out.push_back(static_cast<unsigned char>(v >> 24));
    out.push_back(static_cast<unsigned char>(v >> 16));
    out.push_back(static_cast<unsigned char>(v >> 8));
    out.push_back(static_cast<unsigned char>(v));
}

void appendChunk(std::vector<unsigned char>& out, const char* type,
                 const std::vector<unsigned char>& body) {
    // The length counts the body alone, while the CRC below covers type and body together; this is
    // why the two are first joined in typed.
    appendBE32(out, static_cast<uint32_t>(body.size()));
    std::vector<unsigned char> typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    appendBE32(out, static_cast<uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

// colourType 6 = RGBA, 2 = RGB; rows unfiltered.
std::vector<unsigned char> handMadePng(int width, int height, int colourType,
                                       const std::vector<unsigned char>& pixels) {
    // Anything other than 6 is taken as RGB, so pixels must then hold width * height * 3 bytes.
    const int channels = colourType == 6 ? 4 : 3;
    std::vector<unsigned char> raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // filter: none
        // Copies one row. For 3 × 2 RGBA a row is 12 bytes, so row 1 takes bytes 12 to 23.
        raw.insert(raw.end(), pixels.begin() + y * width * channels,
                   pixels.begin() + (y + 1) * width * channels);
    }
    // compressBound gives the largest size that may be needed; compress then stores the real size
    // in the same variable, and resize cuts off the rest.
    uLongf compressedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> compressed(compressedSize);
    compress(compressed.data(), &compressedSize, raw.data(), static_cast<uLong>(raw.size()));
    compressed.resize(compressedSize);

    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> header;
    appendBE32(header, static_cast<uint32_t>(width));
    appendBE32(header, static_cast<uint32_t>(height));
    // Bit depth 8 and the colour type, then compression, filter and interlace methods, all 0. With
    // the two sizes before them this makes the 13 bytes of IHDR.
    header.insert(header.end(), {8, static_cast<unsigned char>(colourType), 0, 0, 0});
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", compressed);
    appendChunk(png, "IEND", {});
    return png;
}

// 3 × 2 pixels, every channel different, alpha from opaque to clear.
const std::vector<unsigned char> kRgba = {
    255, 0,  0,  255, 0,  255, 0,  128, 0,   0,   255, 0,
    10,  20, 30, 40,  50, 60,  70, 80,  200, 150, 100, 255,
};

// mkdtemp fills in the X characters in place. If it fails, the current directory is used.
std::string tempDir() {
    std::string pattern = ::testing::TempDir() + "zorblix-image-XXXXXX";
    const char* dir = mkdtemp(&pattern[0]);
    return dir ? std::string(dir) + "/" : std::string("./");
}

TEST(ImageDecode, HandMadePngGivesItsPixelsWithStraightAlpha) {
    Image image;
    std::vector<unsigned char> png = handMadePng(3, 2, 6, kRgba);
    ASSERT_TRUE(image.initWithImageData(png.data(), static_cast<ssize_t>(png.size())));
    EXPECT_EQ(image.getWidth(), 3);
    EXPECT_EQ(image.getHeight(), 2);
    EXPECT_TRUE(image.hasAlpha());
    EXPECT_FALSE(image.isPremultipliedAlpha());
    EXPECT_EQ(image.getFileType(), Image::Format::PNG);
    ASSERT_EQ(image.getDataLen(), 24);
    // The third pixel is 0, 0, 255 with alpha 0. Multiplying by alpha would turn its blue into 0,
    // so equality here proves that the colours were left alone.
    EXPECT_EQ(std::vector<unsigned char>(image.getData(), image.getData() + 24), kRgba);
}

TEST(ImageDecode, RgbPngHasNoAlphaAndOpaquePixels) {
    std::vector<unsigned char> rgb = {1, 2, 3, 4, 5, 6};
    std::vector<unsigned char> png = handMadePng(2, 1, 2, rgb);
    Image image;
    ASSERT_TRUE(image.initWithImageData(png.data(), static_cast<ssize_t>(png.size())));
    EXPECT_FALSE(image.hasAlpha());
    // Pixels are held as four bytes even without alpha in the source; the added channel is 255.
    const std::vector<unsigned char> expected = {1, 2, 3, 255, 4, 5, 6, 255};
    EXPECT_EQ(std::vector<unsigned char>(image.getData(), image.getData() + 8), expected);
}

TEST(ImageSave, PngRoundTripIsExactAndJpegIsClose) {
    // A smooth gradient, so JPEG's loss stays small and any channel mix-up shows.
    const int w = 32, h = 16;
    std::vector<unsigned char> pixels(w * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &pixels[(y * w + x) * 4];
            // The factors keep each channel within a byte: red reaches 248, green 240, blue falls
            // to 131, and alpha runs from 7 to 255. A wrap would put a sharp edge into the
            // gradient and increase JPEG's loss.
            p[0] = static_cast<unsigned char>(x * 8);
            p[1] = static_cast<unsigned char>(y * 16);
            p[2] = static_cast<unsigned char>(255 - x * 4);
            p[3] = static_cast<unsigned char>(x * 8 + 7);
        }
    }
    Image source;
    ASSERT_TRUE(source.initWithRawData(pixels.data(), w, h));
    const std::string dir = tempDir();

    struct Case {
        const char* file;
        bool isToRGB;
        int tolerance;  // per channel
        bool alphaKept;
    };
    // The file extension chooses the format, in upper or lower case.
    const Case cases[] = {
        {"rgba.png", false, 0, true},
        {"rgb.PNG", true, 0, false},
        {"photo.jpg", true, 12, false},
        {"photo.JPEG", false, 12, false},  // JPEG drops alpha whatever the flag says
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = dir + c.file;
        ASSERT_TRUE(source.saveToFile(path, c.isToRGB));
        Image loaded;
        ASSERT_TRUE(loaded.initWithImageFile(path));
        ASSERT_EQ(loaded.getWidth(), w);
        ASSERT_EQ(loaded.getHeight(), h);
        EXPECT_EQ(loaded.hasAlpha(), c.alphaKept);
        // Largest colour difference over the whole picture; alpha is left out because it must
        // match exactly, even for JPEG.
        int worst = 0;
        for (int i = 0; i < w * h; ++i) {
            for (int ch = 0; ch < 3; ++ch) {
                worst =
                    std::max(worst, std::abs(loaded.getData()[i * 4 + ch] - pixels[i * 4 + ch]));
            }
            const int expectedAlpha = c.alphaKept ? pixels[i * 4 + 3] : 255;
            ASSERT_EQ(loaded.getData()[i * 4 + 3], expectedAlpha) << "pixel " << i;
        }
        EXPECT_LE(worst, c.tolerance);
        // rmdir removes only an empty directory, so each file has to go first.
        std::remove(path.c_str());
    }
    // Two refusals: an extension with no encoder, and an image that holds no pixels.
    EXPECT_FALSE(source.saveToFile(dir + "picture.bmp"));
    EXPECT_FALSE(Image().saveToFile(dir + "empty.png"));
    rmdir(dir.c_str());
}

TEST(ImageDecode, CorruptDataFailsCleanlyAndLeavesTheImageEmpty) {
    std::vector<unsigned char> png = handMadePng(3, 2, 6, kRgba);
    Image good;
    ASSERT_TRUE(good.initWithRawData(kRgba.data(), 3, 2));
    std::vector<unsigned char> jpeg = good.encodeJpeg();
    // Makes sure that the cuts below, at 20 bytes and at half the length, really fall inside the
    // file.
    ASSERT_GT(jpeg.size(), 100u);

    std::vector<unsigned char> badCrc = png;
    // 8 bytes of signature, 8 of length and type and 13 of body put the first CRC byte at offset
    // 29.
    badCrc[8 + 8 + 13] ^= 0xff;  // IHDR's CRC
    std::vector<unsigned char> hugePng = handMadePng(3, 2, 6, kRgba);
    // IHDR claims 100000 × 100000: refused before allocating, CRC fixed up so only size fails.
    {
        std::vector<unsigned char> header;
        appendBE32(header, 100000);
        appendBE32(header, 100000);
        header.insert(header.end(), {8, 6, 0, 0, 0});
        std::vector<unsigned char> forged = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        appendChunk(forged, "IHDR", header);
        // Offset 33 is the end of the original IHDR, 29 plus 4 CRC bytes, so the forged header is
        // followed by the intact IDAT and IEND chunks.
        forged.insert(forged.end(), png.begin() + 33, png.end());
        hugePng = forged;
    }
    std::vector<unsigned char> badJpegBody = jpeg;
    // Leaves the last two bytes, the end-of-image marker, in place, so the damage lies in the data
    // and not in a missing end.
    for (size_t i = jpeg.size() / 2; i < jpeg.size() - 2; ++i) {
        badJpegBody[i] = 0xff;  // markers everywhere in the entropy-coded data
    }

    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    // For the PNG cut in IDAT, 20 bytes are removed: the 12 of IEND and the last 8 of IDAT, which
    // are its CRC and the end of the compressed data.
    const Case cases[] = {
        {"empty", {}},
        {"not an image", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"png signature only", std::vector<unsigned char>(png.begin(), png.begin() + 8)},
        {"png truncated in IDAT", std::vector<unsigned char>(png.begin(), png.end() - 20)},
        {"png with a bad CRC", badCrc},
        {"png of a forged size", hugePng},
        {"jpeg header only", std::vector<unsigned char>(jpeg.begin(), jpeg.begin() + 20)},
        {"jpeg truncated",
         std::vector<unsigned char>(jpeg.begin(), jpeg.begin() + jpeg.size() / 2)},
        {"jpeg with garbage data", badJpegBody},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image image;
        ASSERT_TRUE(image.initWithRawData(kRgba.data(), 3, 2));  // must be emptied by the failure
        // The empty case passes a null pointer with size 0, which must fail like the others.
        EXPECT_FALSE(image.initWithImageData(c.bytes.empty() ? nullptr : c.bytes.data(),
                                             static_cast<ssize_t>(c.bytes.size())));
        EXPECT_EQ(image.getData(), nullptr);
        EXPECT_EQ(image.getWidth(), 0);
        EXPECT_EQ(image.getHeight(), 0);
    }
    Image missing;
    EXPECT_FALSE(missing.initWithImageFile("no/such/picture.png"));
    // Raw input is refused for null pixels and for a width of 0.
    EXPECT_FALSE(missing.initWithRawData(nullptr, 4, 4));
    EXPECT_FALSE(missing.initWithRawData(kRgba.data(), 0, 2));
}

}  // namespace
}  // namespace engine
