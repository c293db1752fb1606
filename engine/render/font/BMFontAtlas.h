#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/font/FontAtlas.h"

namespace engine {

class BMFontConfiguration;

// A bitmap font ready to draw: the glyphs of a parsed .fnt with their page textures, loaded
// through the renderer's texture cache. The image offset places the font's picture inside a
// larger texture: every glyph rectangle is shifted by it.
class BMFontAtlas : public FontAtlas {
public:
    // Null, with a line on stderr, when the file cannot be parsed or a page picture cannot be
    // loaded. Autoreleased.
    static BMFontAtlas* create(const std::string& fntFile, const Vec2& imageOffset = Vec2::ZERO);

    const FontGlyph* getGlyph(char32_t code) const override;
    float getKerning(char32_t first, char32_t second) const override;
    float getLineHeight() const override { return lineHeight_; }
    size_t getPageCount() const override { return pages_.size(); }
    Texture2D* getPageTexture(size_t page) const override;

    BMFontConfiguration* getConfiguration() const { return config_; }

protected:
    BMFontAtlas() = default;
    ~BMFontAtlas() override;
    bool init(const std::string& fntFile, const Vec2& imageOffset);

private:
    BMFontConfiguration* config_ = nullptr;  // retained
    std::vector<Texture2D*> pages_;          // retained
    std::unordered_map<char32_t, FontGlyph> glyphs_;
    float lineHeight_ = 0.f;
};

}  // namespace engine
