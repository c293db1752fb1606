#pragma once

#include <cstddef>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Texture2D;

// Where one glyph's picture sits relative to the pen and in which page texture it is found.
// Units are points (the engine draws one texel per point). `offsetY` runs downwards from the
// top of the line, the way font tools measure it.
struct FontGlyph {
    float offsetX = 0.f;  // pen to the left edge of the picture
    float offsetY = 0.f;  // top of the line to the top edge of the picture
    float width = 0.f;
    float height = 0.f;
    float advance = 0.f;  // pen movement after the glyph
    Rect texRect;         // texels within the page, origin at the page's top-left corner
    int page = 0;
};

// The glyphs of one font at one size, with the page textures their pictures live in: what a
// label lays text out with. Bitmap fonts have fixed pages; system fonts rasterise glyphs into
// their pages on demand.
class FontAtlas : public Ref {
public:
    // Makes every glyph of `text` that the font has ready to draw (rasterised and uploaded).
    // Glyphs already prepared keep their place, so quads built earlier stay valid.
    virtual void prepareGlyphs(const std::u32string& text) { (void)text; }
    // Null when the font has no glyph for the code point.
    virtual const FontGlyph* getGlyph(char32_t code) const = 0;
    // Extra pen movement between two consecutive code points (usually negative or 0).
    virtual float getKerning(char32_t first, char32_t second) const = 0;
    virtual float getLineHeight() const = 0;
    virtual size_t getPageCount() const = 0;
    // Null for a page whose texture could not be made.
    virtual Texture2D* getPageTexture(size_t page) const = 0;

    // False once a page texture has lost its renderer (the director was reset): caches then
    // build the atlas again for the new renderer.
    bool isValid() const;

protected:
    FontAtlas() = default;
};

}  // namespace engine
