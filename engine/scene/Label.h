#pragma once

#include <string>
#include <vector>

#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"

namespace engine {

class FontAtlas;
struct FontGlyph;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// A line of text (or several) drawn from a font atlas: a bitmap font (.fnt) or a system font
// rasterised by FreeType. It decodes its UTF-8 text, breaks it into lines (hard breaks at
// "\n", soft breaks at spaces when a line would exceed the maximum width, characters when a
// single word does), aligns every line and the block, and draws one quad per visible glyph
// with the node's colour and opacity, one draw call per page texture.
//
// Layout runs when a property changes, so the content size is always that of the current
// text; drawing only re-transforms the quads when the node moved.
class Label : public Node {
public:
    // An empty label without a font.
    static Label* create();
    // `maxLineWidth` 0 means no wrapping; `imageOffset` is where the font's picture starts
    // inside its page textures (for fonts packed into a larger sheet).
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment hAlignment = TextHAlignment::LEFT,
                                   float maxLineWidth = 0.f, const Vec2& imageOffset = Vec2::ZERO);
    // `fontName` is a family ("Arial") or a font file path ending in .ttf/.otf/.ttc; families
    // the machine lacks fall back to a sans font. `dimensions` zero means the text's own size.
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName,
                                       float fontSize, const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);

    // [SECTION] Font
    // False (and the label draws nothing) when the font cannot be loaded.
    bool setBMFontFilePath(const std::string& fntFile, const Vec2& imageOffset = Vec2::ZERO);
    const std::string& getBMFontFilePath() const { return bmFontFile_; }
    // Either one switches the label to its system font.
    void setSystemFontName(const std::string& fontName);
    const std::string& getSystemFontName() const { return systemFontName_; }
    void setSystemFontSize(float fontSize);
    float getSystemFontSize() const { return systemFontSize_; }
    // Null when the label has no usable font.
    FontAtlas* getFontAtlas() const { return atlas_; }

    // [SECTION] Text
    // UTF-8; ill-formed bytes show as U+FFFD (see decodeUtf8). Subclasses that keep the text
    // in another encoding override both and pass UTF-8 on to this setString.
    virtual void setString(const std::string& text);
    virtual const std::string& getString() const { return utf8_; }
    // The decoded text.
    const std::u32string& getUtf32String() const { return utf32_; }
    int getStringLength() const { return static_cast<int>(utf32_.size()); }
    // Lines after breaking; 0 for an empty text or a label without a font.
    int getStringNumLines() const { return numLines_; }

    // [SECTION] Layout
    void setAlignment(TextHAlignment hAlignment);
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setHorizontalAlignment(TextHAlignment hAlignment) {
        setAlignment(hAlignment, vAlignment_);
    }
    void setVerticalAlignment(TextVAlignment vAlignment) { setAlignment(hAlignment_, vAlignment); }
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }
    // A width above 0 wraps lines at it and aligns them within it; a height above 0 fixes the
    // content height and places the block in it by the vertical alignment (text that does not
    // fit runs over the bottom). Each side 0 takes the text's own extent.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return dimensions_; }
    // Wraps at this width when no dimension width is set; 0 turns wrapping off.
    void setMaxLineWidth(float maxLineWidth);
    float getMaxLineWidth() const { return maxLineWidth_; }
    // Breaks at any character instead of at spaces (for scripts without spaces).
    void setLineBreakWithoutSpace(bool breakWithoutSpace);
    bool isLineBreakWithoutSpace() const { return lineBreakWithoutSpace_; }

    // [SECTION] Drawing
    // By default the blend function follows each page texture (premultiplied alpha or not).
    void setBlendFunc(const BlendFunc& blend);
    const BlendFunc& getBlendFunc() const { return blend_; }
    // The glyph quads in node space, grouped by page in ascending page order: what draw()
    // submits after transforming them.
    const std::vector<Quad>& getGlyphQuads() const { return quads_; }
    // How many times the text was laid out; frames without a change lay out nothing.
    unsigned getLayoutCount() const { return layoutCount_; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    explicit Label(TextHAlignment hAlignment = TextHAlignment::LEFT,
                   TextVAlignment vAlignment = TextVAlignment::TOP);
    ~Label() override;
    bool init() override;
    void updateColor() override;

private:
    enum class FontKind { NONE, BMFONT, SYSTEM };
    // One glyph placed on its line: the pen position where it starts, relative to the line
    // start.
    struct PlacedGlyph {
        const FontGlyph* glyph;
        float x;
    };
    struct Line {
        size_t firstGlyph;
        size_t glyphCount;
        float width;
    };
    struct PageRun {
        int page;
        size_t first;
        size_t count;
    };

    void loadSystemFont();
    void setAtlas(FontAtlas* atlas);
    // [SECTION] Layout (LabelLayout.cpp)
    void updateLayout();
    void breakParagraph(const char32_t* text, size_t length, float maxWidth);
    void placeLine(const char32_t* text, size_t length);
    float advanceOf(char32_t code, const FontGlyph* glyph) const;
    void buildQuads();
    void applyColors();
    BlendFunc blendForPage(int page) const;

    FontAtlas* atlas_ = nullptr;  // retained
    FontKind fontKind_ = FontKind::NONE;
    std::string bmFontFile_;
    Vec2 imageOffset_;
    std::string systemFontName_;
    float systemFontSize_ = 12.f;

    std::string utf8_;
    std::u32string utf32_;
    TextHAlignment hAlignment_;
    TextVAlignment vAlignment_;
    Size dimensions_;
    float maxLineWidth_ = 0.f;
    bool lineBreakWithoutSpace_ = false;
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
    bool blendExplicit_ = false;

    int numLines_ = 0;
    unsigned layoutCount_ = 0;
    std::vector<PlacedGlyph> placed_;
    std::vector<Line> lines_;
    std::vector<Quad> quads_;     // node space
    std::vector<int> quadPages_;  // page of each quad, parallel to quads_
    std::vector<PageRun> runs_;
    std::vector<Quad> worldQuads_;  // quads_ transformed for the last draw
    AffineTransform worldTransform_;
    bool worldDirty_ = true;
};

}  // namespace engine
