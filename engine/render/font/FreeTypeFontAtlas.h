#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/font/FontAtlas.h"

namespace engine {

// A scalable font file at one size, rasterised with FreeType into page textures on demand:
// each glyph is drawn once, the first time a text needs it, and packed on shelves into a page
// (a new page when the current one is full). Pages are RGBA8888 white with premultiplied
// alpha, so a label's vertex colour tints the text. Kerning comes from the font's kerning
// table when it has one.
class FreeTypeFontAtlas : public FontAtlas {
public:
    // `fontFile` is a full path; `fontSize` in points (one point per pixel). Null, with a line
    // on stderr, when FreeType cannot open the file or the size is out of range. Autoreleased.
    static FreeTypeFontAtlas* create(const std::string& fontFile, float fontSize);

    void prepareGlyphs(const std::u32string& text) override;
    const FontGlyph* getGlyph(char32_t code) const override;
    float getKerning(char32_t first, char32_t second) const override;
    float getLineHeight() const override { return lineHeight_; }
    size_t getPageCount() const override { return pages_.size(); }
    Texture2D* getPageTexture(size_t page) const override;

    const std::string& getFontFile() const { return fontFile_; }
    float getFontSize() const { return fontSize_; }
    // Side of every (square) page in texels.
    int getPageSide() const { return pageSide_; }
    // The page's texels as uploaded: RGBA8888, rows top first.
    const std::vector<unsigned char>& getPageTexels(size_t page) const {
        return pages_[page].texels;
    }

protected:
    FreeTypeFontAtlas();
    ~FreeTypeFontAtlas() override;
    bool init(const std::string& fontFile, float fontSize);

private:
    struct Face;
    struct Page {
        Texture2D* texture = nullptr;  // retained
        std::vector<unsigned char> texels;
        int shelfX = 0;
        int shelfY = 0;
        int shelfHeight = 0;
        bool dirty = false;
    };
    bool rasterise(char32_t code, unsigned glyphIndex);
    // A free spot of w × h texels (plus padding); false when the glyph cannot fit any page.
    bool allocate(int w, int h, int& page, int& x, int& y);
    void uploadDirtyPages();

    std::unique_ptr<Face> face_;
    std::string fontFile_;
    float fontSize_ = 0.f;
    float lineHeight_ = 0.f;
    float ascender_ = 0.f;
    int pageSide_ = 256;
    std::vector<Page> pages_;
    std::unordered_map<char32_t, FontGlyph> glyphs_;
    std::unordered_map<char32_t, unsigned> glyphIndices_;  // for kerning
    std::unordered_set<char32_t> missing_;
};

}  // namespace engine
