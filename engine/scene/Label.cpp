/*
 * Holds a label's text, font and style, and submits its glyph quads. Setters that affect layout
 * store the new value and call updateLayout() at once, which rebuilds quads_ and runs_ from the
 * decoded text and atlas_. Colour changes only rewrite vertex colours in the existing quads.
 * draw() works from worldQuads_, a transformed copy refreshed when worldDirty_ is set or the
 * transform differs, so code that alters quads_ must also set that flag.
 */
#include "engine/scene/Label.h"

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/font/BMFontAtlas.h"
#include "engine/render/font/FontAtlasCache.h"
#include "engine/render/font/FreeTypeFontAtlas.h"
#include "engine/render/font/utf8_decode.h"

namespace engine {

// [SECTION] Creation

Label* Label::create() {
    Label* label = new Label();
    return autoreleaseIfInitialised(label, label->init());
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text,
                               TextHAlignment hAlignment, float maxLineWidth,
                               const Vec2& imageOffset) {
    Label* label = new Label(hAlignment, TextVAlignment::TOP);
    if (!label->init()) {
        // The label has not been autoreleased yet, so it is released directly.
        label->release();
        return nullptr;
    }
    // A font that cannot be loaded still gives a label (it draws nothing), so a missing asset
    // never takes a screen down.
    label->maxLineWidth_ = maxLineWidth;
    // This lays out the still empty text, and setString() lays out again if the text is not empty:
    // getLayoutCount() is then 2, or 1 for an empty text.
    label->setBMFontFilePath(fntFile, imageOffset);
    label->setString(text);
    label->autorelease();
    return label;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName,
                                   float fontSize, const Size& dimensions,
                                   TextHAlignment hAlignment, TextVAlignment vAlignment) {
    Label* label = new Label(hAlignment, vAlignment);
    if (!label->init()) {
        label->release();
        return nullptr;
    }
    // The fields are written directly instead of through their setters, and loadSystemFont() does
    // no layout, so setString() performs the only one. It does so even for an empty text, because
    // layoutCount_ is still 0.
    label->dimensions_ = dimensions;
    label->systemFontName_ = fontName;
    label->systemFontSize_ = fontSize;
    label->loadSystemFont();
    label->setString(text);
    label->autorelease();
    return label;
}

Label::Label(TextHAlignment hAlignment, TextVAlignment vAlignment)
    : hAlignment_(hAlignment), vAlignment_(vAlignment) {}

Label::~Label() {
    releaseAndNull(atlas_);
}

bool Label::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

// [SECTION] Font

bool Label::setBMFontFilePath(const std::string& fntFile, const Vec2& imageOffset) {
    // The kind and path are kept even when loading fails, so getBMFontFilePath() returns what was
    // asked for. The layout must run in that case too: it clears quads and glyph pointers that
    // belong to the former atlas.
    fontKind_ = FontKind::BMFONT;
    bmFontFile_ = fntFile;
    imageOffset_ = imageOffset;
    setAtlas(FontAtlasCache::getBMFontAtlas(fntFile, imageOffset));
    updateLayout();
    return atlas_ != nullptr;
}

void Label::setSystemFontName(const std::string& fontName) {
    // The kind is tested as well as the name, because a bitmap-font label given its stored system
    // name must still switch fonts.
    if (fontKind_ == FontKind::SYSTEM && fontName == systemFontName_) {
        return;
    }
    systemFontName_ = fontName;
    loadSystemFont();
    updateLayout();
}

void Label::setSystemFontSize(float fontSize) {
    // Likewise, setSystemFontSize(12) on a bitmap-font label switches it, although 12 is already
    // the default size.
    if (fontKind_ == FontKind::SYSTEM && fontSize == systemFontSize_) {
        return;
    }
    systemFontSize_ = fontSize;
    loadSystemFont();
    updateLayout();
}

// Leaves the layout stale: the caller must follow with updateLayout() or a setString() that is
// sure to lay out.
void Label::loadSystemFont() {
    fontKind_ = FontKind::SYSTEM;
    setAtlas(FontAtlasCache::getSystemFontAtlas(systemFontName_, systemFontSize_));
}

void Label::setAtlas(FontAtlas* atlas) {
    // Only the pointer changes here. placed_, quads_ and runs_ still describe the former atlas
    // until the next updateLayout().
    assignRetained(atlas_, atlas);
}

// [SECTION] Text and layout properties

void Label::setString(const std::string& text) {
    // An equal text is skipped only after a first layout, so that a new label given "" still gets
    // its content size.
    if (text == utf8_ && layoutCount_ > 0) {
        return;
    }
    utf8_ = text;
    utf32_ = decodeUtf8(text);
    updateLayout();
}

void Label::setAlignment(TextHAlignment hAlignment) {
    setAlignment(hAlignment, vAlignment_);
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (hAlignment == hAlignment_ && vAlignment == vAlignment_) {
        return;
    }
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    updateLayout();
}

void Label::setDimensions(float width, float height) {
    if (width == dimensions_.width && height == dimensions_.height) {
        return;
    }
    // A full layout is needed, not just a shift, because the width also decides where lines wrap.
    dimensions_ = Size{width, height};
    updateLayout();
}

void Label::setMaxLineWidth(float maxLineWidth) {
    if (maxLineWidth == maxLineWidth_) {
        return;
    }
    // While dimensions_.width is above 0 it takes precedence, so this layout gives the same lines
    // as before.
    maxLineWidth_ = maxLineWidth;
    updateLayout();
}

void Label::setLineBreakWithoutSpace(bool breakWithoutSpace) {
    if (breakWithoutSpace == lineBreakWithoutSpace_) {
        return;
    }
    lineBreakWithoutSpace_ = breakWithoutSpace;
    updateLayout();
}

// [SECTION] Colour and drawing

void Label::setBlendFunc(const BlendFunc& blend) {
    // No layout or redraw flag is needed, since draw() asks for the blend function each time. Once
    // set, it applies to every page and survives later font changes.
    blend_ = blend;
    blendExplicit_ = true;
}

BlendFunc Label::blendForPage(int page) const {
    if (blendExplicit_) {
        return blend_;
    }
    const Texture2D* texture = atlas_ ? atlas_->getPageTexture(static_cast<size_t>(page)) : nullptr;
    return texture && !texture->hasPremultipliedAlpha() ? BlendFunc::ALPHA_NON_PREMULTIPLIED
                                                        : BlendFunc::ALPHA_PREMULTIPLIED;
}

void Label::updateColor() {
    applyColors();
    // worldQuads_ holds copies of the colours too. Without this flag, a label that has not moved
    // would go on drawing the old ones.
    worldDirty_ = true;
}

// Rewrites the colours in place, choosing per page. With red 200 and opacity 128, a premultiplied
// page gets 200 * 128 / 255 = 100, while a straight one keeps 200; alpha is 128 in both. It walks
// runs_, so buildQuads() must have run first.
void Label::applyColors() {
    const Color4B straight{displayedColor_, displayedOpacity_};
    // Premultiplied pages need the colour multiplied by the opacity too, or a faded label
    // would brighten instead of becoming transparent.
    const Color4B premultiplied{
        static_cast<unsigned char>(displayedColor_.r * displayedOpacity_ / 255),
        static_cast<unsigned char>(displayedColor_.g * displayedOpacity_ / 255),
        static_cast<unsigned char>(displayedColor_.b * displayedOpacity_ / 255), displayedOpacity_};
    for (const PageRun& run : runs_) {
        const Texture2D* texture =
            atlas_ ? atlas_->getPageTexture(static_cast<size_t>(run.page)) : nullptr;
        const Color4B color =
            texture && texture->hasPremultipliedAlpha() ? premultiplied : straight;
        for (size_t i = run.first; i < run.first + run.count; ++i) {
            Quad& quad = quads_[i];
            quad.bl.color = quad.br.color = quad.tl.color = quad.tr.color = color;
        }
    }
}

void Label::draw(Renderer& renderer, const AffineTransform& transform) {
    if (quads_.empty() || !atlas_) {
        return;
    }
    // A label that neither moved nor changed reuses the quads of its last draw.
    if (worldDirty_ || !(transform == worldTransform_)) {
        worldQuads_.resize(quads_.size());  // keeps its capacity: no allocation once grown
        for (size_t i = 0; i < quads_.size(); ++i) {
            const Quad& local = quads_[i];
            Quad& world = worldQuads_[i];
            // Copies texture coordinates and colours along; the positions are then overwritten.
            world = local;
            world.bl.position = transform.apply(local.bl.position);
            world.br.position = transform.apply(local.br.position);
            world.tl.position = transform.apply(local.tl.position);
            world.tr.position = transform.apply(local.tr.position);
        }
        worldTransform_ = transform;
        worldDirty_ = false;
    }
    for (const PageRun& run : runs_) {
        const Texture2D* texture = atlas_->getPageTexture(static_cast<size_t>(run.page));
        if (!texture) {
            continue;
        }
        DrawState state;
        state.texture = texture->getName();
        state.blend = blendForPage(run.page);
        // worldQuads_ has the same order as quads_, so a run's first index and count hold for
        // both.
        renderer.addQuads(globalZOrder_, state, worldQuads_.data() + run.first, run.count);
    }
}

}  // namespace engine
