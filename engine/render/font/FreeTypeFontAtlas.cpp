/*
 * Opens a font with FreeType, renders glyphs on request and packs them into page textures.
 * prepareGlyphs drives the work: for each new code point it looks up the glyph index, rasterise
 * renders it, allocate finds a spot and the texels go into the page's memory copy. Changed pages
 * are uploaded once at the end. getGlyph and getKerning only read what prepareGlyphs has recorded,
 * so a text must be prepared before it is laid out.
 */
#include "engine/render/font/FreeTypeFontAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/Data.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PackagedFiles.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

constexpr int kPadding = 2;  // empty texels around each glyph, so filtering never bleeds
constexpr float kMaxFontSize = 1024.f;

// One FreeType library for the process, made on first use (main thread only).
FT_Library library() {
    static FT_Library lib = nullptr;
    // Remembers a failed start too, so later calls return null without trying or printing again.
    static bool tried = false;
    if (!tried) {
        tried = true;
        if (FT_Init_FreeType(&lib) != 0) {
            std::fprintf(stderr, "Label: FreeType cannot start\n");
            lib = nullptr;
        }
    }
    return lib;
}

// FreeType measures in 1/64 pixel: 832 becomes 13.
float from26Dot6(FT_Pos value) {
    return static_cast<float>(value) / 64.f;
}

}  // namespace

struct FreeTypeFontAtlas::Face {
    FT_Face face = nullptr;
    // The bytes of a font read through FileUtils (one packed inside the application, which
    // has no file-system path); FreeType reads them in place for the face's whole life.
    Data bytes;
    // The destructor body runs before the members are destroyed, so the face is closed while the
    // bytes it reads still exist.
    ~Face() {
        if (face) {
            FT_Done_Face(face);
        }
    }
};

FreeTypeFontAtlas* FreeTypeFontAtlas::create(const std::string& fontFile, float fontSize) {
    FreeTypeFontAtlas* atlas = new FreeTypeFontAtlas();
    return autoreleaseIfInitialised(atlas, atlas->init(fontFile, fontSize));
}

FreeTypeFontAtlas::FreeTypeFontAtlas() : face_(std::make_unique<Face>()) {}

FreeTypeFontAtlas::~FreeTypeFontAtlas() {
    // Pages do not release their textures themselves; the face closes afterwards, with face_.
    for (Page& page : pages_) {
        releaseAndNull(page.texture);
    }
}

bool FreeTypeFontAtlas::init(const std::string& fontFile, float fontSize) {
    // Written as a negated comparison so that NaN is rejected as well.
    if (!(fontSize > 0.f) || fontSize > kMaxFontSize) {
        std::fprintf(stderr, "Label: font size %g out of range\n", static_cast<double>(fontSize));
        return false;
    }
    FT_Library lib = library();
    bool opened = false;
    if (lib && PackagedFiles::isPackagedPath(fontFile)) {
        face_->bytes = FileUtils::getInstance()->getDataFromFile(fontFile);
        opened =
            !face_->bytes.isNull() &&
            FT_New_Memory_Face(lib, face_->bytes.getBytes(),
                               static_cast<FT_Long>(face_->bytes.getSize()), 0, &face_->face) == 0;
    } else if (lib) {
        opened = FT_New_Face(lib, fontFile.c_str(), 0, &face_->face) == 0;
    }
    if (!opened) {
        // Keeps ~Face from closing a face that was never opened.
        face_->face = nullptr;
        std::fprintf(stderr, "Label: FreeType cannot open %s\n", fontFile.c_str());
        return false;
    }
    FT_Face face = face_->face;
    // At 72 dpi one point is one pixel, so size 12.5 is passed as 800 and gives 12.5 pixels per
    // em. On failure the open face is left for ~Face to close.
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(fontSize * 64.f)), 72, 72) !=
        0) {
        std::fprintf(stderr, "Label: %s has no size %g\n", fontFile.c_str(),
                     static_cast<double>(fontSize));
        return false;
    }
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    ascender_ = std::round(from26Dot6(face->size->metrics.ascender));
    lineHeight_ = std::round(from26Dot6(face->size->metrics.height));
    if (lineHeight_ <= 0.f) {
        lineHeight_ = std::ceil(fontSize);
    }
    // Room for some 60 glyphs of the size on one page, capped at what every GPU takes.
    while (pageSide_ < fontSize * 8.f && pageSide_ < 2048) {
        // Size 32 keeps the initial 256, size 40 needs 320 and gets 512, and size 300 would need
        // 2400 but stops at 2048.
        pageSide_ *= 2;
    }
    return true;
}

void FreeTypeFontAtlas::prepareGlyphs(const std::u32string& text) {
    for (char32_t code : text) {
        // Skips repeats within the text as well as glyphs from earlier calls; missing_ spares a
        // second attempt at a code point that failed.
        if (glyphs_.count(code) || missing_.count(code)) {
            continue;
        }
        const FT_UInt index = FT_Get_Char_Index(face_->face, code);
        if (index == 0 || !rasterise(code, index)) {
            missing_.insert(code);
        }
    }
    // Runs after the loop so that a page which received many glyphs is uploaded once.
    uploadDirtyPages();
}

bool FreeTypeFontAtlas::rasterise(char32_t code, unsigned glyphIndex) {
    FT_Face face = face_->face;
    // The result lives in the face's single glyph slot and is overwritten by the next load, so
    // everything needed is copied out below.
    if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_RENDER) != 0) {
        return false;
    }
    FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    FontGlyph glyph;
    glyph.advance = std::round(from26Dot6(slot->advance.x));
    glyph.offsetX = static_cast<float>(slot->bitmap_left);
    // bitmap_top is measured up from the baseline: with an ascender of 15 and a top of 12 the
    // picture starts 3 below the top of the line.
    glyph.offsetY = ascender_ - static_cast<float>(slot->bitmap_top);
    const int w = static_cast<int>(bitmap.width);
    const int h = static_cast<int>(bitmap.rows);
    // A space has an empty bitmap; it and other pixel modes skip the copy but still keep their
    // advance.
    const bool drawable =
        w > 0 && h > 0 &&
        (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY || bitmap.pixel_mode == FT_PIXEL_MODE_MONO);
    int pageIndex = 0;
    int x = 0;
    int y = 0;
    if (drawable && allocate(w, h, pageIndex, x, y)) {
        Page& page = pages_[static_cast<size_t>(pageIndex)];
        const int pitch = bitmap.pitch;
        for (int row = 0; row < h; ++row) {
            // A negative pitch means the rows are stored bottom first.
            const unsigned char* src =
                bitmap.buffer + (pitch >= 0 ? row * pitch : (h - 1 - row) * -pitch);
            // Texels are row-major with 4 bytes each: on a 256 page the texel at x 2, y 2 starts
            // at byte (2 * 256 + 2) * 4 = 2056.
            unsigned char* dst =
                page.texels.data() + (static_cast<size_t>(y + row) * pageSide_ + x) * 4;
            for (int col = 0; col < w; ++col) {
                // Mono bitmaps pack eight pixels to a byte, leftmost in the highest bit: column 10
                // is byte 1, shifted right by 5.
                unsigned char a = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                                      ? ((src[col >> 3] >> (7 - (col & 7))) & 1 ? 255 : 0)
                                      : src[col];
                dst[col * 4 + 0] = a;  // white, premultiplied
                dst[col * 4 + 1] = a;
                dst[col * 4 + 2] = a;
                dst[col * 4 + 3] = a;
            }
        }
        page.dirty = true;
        glyph.width = static_cast<float>(w);
        glyph.height = static_cast<float>(h);
        glyph.texRect =
            Rect{static_cast<float>(x), static_cast<float>(y), glyph.width, glyph.height};
        glyph.page = pageIndex;
    } else if (drawable) {
        std::fprintf(stderr, "Label: glyph U+%04X of %s does not fit a page\n",
                     static_cast<unsigned>(code), fontFile_.c_str());
    }
    // Recorded even when nothing was drawn: width and height stay 0, the pen still advances, and
    // the glyph is not tried again.
    glyphs_.emplace(code, glyph);
    glyphIndices_.emplace(code, glyphIndex);
    return true;
}

// Glyphs fill a shelf from left to right, and a shelf is as high as its tallest glyph. Only the
// last page is tried; room left on earlier pages is not revisited. Also returns false when the
// texture for a new page cannot be made.
bool FreeTypeFontAtlas::allocate(int w, int h, int& pageIndex, int& x, int& y) {
    const int paddedW = w + kPadding;
    const int paddedH = h + kPadding;
    // Padding is needed on both sides, so a 256 page takes glyphs up to 252 texels wide or high.
    if (paddedW + kPadding > pageSide_ || paddedH + kPadding > pageSide_) {
        return false;
    }
    if (!pages_.empty()) {
        Page& page = pages_.back();
        if (page.shelfX + paddedW + kPadding > pageSide_) {  // next shelf
            page.shelfY += page.shelfHeight;
            page.shelfX = 0;
            page.shelfHeight = 0;
        }
        // The spot starts after the padding while the shelf advances by size plus padding once,
        // which leaves exactly kPadding texels between neighbours.
        if (page.shelfY + paddedH + kPadding <= pageSide_) {
            x = page.shelfX + kPadding;
            y = page.shelfY + kPadding;
            page.shelfX += paddedW;
            page.shelfHeight = std::max(page.shelfHeight, paddedH);
            pageIndex = static_cast<int>(pages_.size() - 1);
            return true;
        }
    }
    Page page;
    // Zeroed texels are transparent, so the padding stays empty.
    page.texels.assign(static_cast<size_t>(pageSide_) * pageSide_ * 4, 0);
    Texture2D* texture = new Texture2D();
    if (!texture->initWithData(page.texels.data(), static_cast<ssize_t>(page.texels.size()),
                               PixelFormat::RGBA8888, pageSide_, pageSide_, true)) {
        texture->release();
        std::fprintf(stderr, "Label: cannot make a glyph page for %s\n", fontFile_.c_str());
        return false;
    }
    // The page takes over the reference from new; the destructor releases it.
    page.texture = texture;
    x = kPadding;
    y = kPadding;
    page.shelfX = paddedW;
    page.shelfHeight = paddedH;
    pages_.push_back(std::move(page));
    pageIndex = static_cast<int>(pages_.size() - 1);
    return true;
}

void FreeTypeFontAtlas::uploadDirtyPages() {
    for (Page& page : pages_) {
        if (page.dirty) {
            page.texture->updateWithData(page.texels.data(),
                                         static_cast<ssize_t>(page.texels.size()));
            page.dirty = false;
        }
    }
}

// Null also for a code point not prepared yet. The pointer outlives later insertions, because
// unordered_map does not move its elements when it rehashes.
const FontGlyph* FreeTypeFontAtlas::getGlyph(char32_t code) const {
    auto it = glyphs_.find(code);
    return it == glyphs_.end() ? nullptr : &it->second;
}

float FreeTypeFontAtlas::getKerning(char32_t first, char32_t second) const {
    FT_Face face = face_->face;
    if (!FT_HAS_KERNING(face)) {
        return 0.f;
    }
    auto a = glyphIndices_.find(first);
    auto b = glyphIndices_.find(second);
    // Kerning is looked up by glyph index, so both characters must have been prepared; otherwise
    // the pair counts as unkerned.
    if (a == glyphIndices_.end() || b == glyphIndices_.end()) {
        return 0.f;
    }
    FT_Vector delta{0, 0};
    if (FT_Get_Kerning(face, a->second, b->second, FT_KERNING_DEFAULT, &delta) != 0) {
        return 0.f;
    }
    return std::round(from26Dot6(delta.x));
}

Texture2D* FreeTypeFontAtlas::getPageTexture(size_t page) const {
    // Pages are only ever appended, so a page number stored in a glyph stays right.
    return page < pages_.size() ? pages_[page].texture : nullptr;
}

}  // namespace engine
