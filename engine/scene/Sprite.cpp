/*
 * Turns a texture, a picture file or a sprite frame into one textured quad and hands it to the
 * renderer. The initialisers go through initWithTexture; later changes feed two private steps,
 * assignTexture for the texture and showRect for the rectangle, rotation and trim offset. Those
 * steps and the flips mark the geometry stale, and updateGeometry rebuilds it on the next draw or
 * getQuad, while updateColor writes vertex colours at once. The held frame must describe what is
 * shown, so setting another texture or a rectangle directly drops it, and getSpriteFrame makes a
 * new one on demand.
 */
#include "engine/scene/Sprite.h"

#include <utility>

#include "engine/director/Director.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

namespace engine {

namespace {

Texture2D* loadTexture(const std::string& filename) {
    TextureCache* cache = Director::getInstance().getTextureCache();
    // Without a texture cache the result is null, which callers handle just like a file that
    // failed to load.
    return cache ? cache->addImage(filename) : nullptr;
}

Rect wholeTexture(const Texture2D* texture) {
    return texture ? Rect{Vec2{}, texture->getContentSize()} : Rect::ZERO;
}

}  // namespace

// [SECTION] Creation

Sprite* Sprite::create() {
    Sprite* sprite = new Sprite();
    return autoreleaseIfInitialised(sprite, sprite->init());
}

Sprite* Sprite::create(const std::string& filename) {
    Sprite* sprite = new Sprite();
    return autoreleaseIfInitialised(sprite, sprite->initWithFile(filename));
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    Sprite* sprite = new Sprite();
    return autoreleaseIfInitialised(sprite, sprite->initWithFile(filename, rect));
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    Sprite* sprite = new Sprite();
    // A null texture stops here and creation fails, whereas create() goes on to initialise an
    // empty sprite.
    return autoreleaseIfInitialised(sprite, texture && sprite->initWithTexture(texture));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    Sprite* sprite = new Sprite();
    return autoreleaseIfInitialised(sprite,
                                    texture && sprite->initWithTexture(texture, rect, rotated));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* sprite = new Sprite();
    return autoreleaseIfInitialised(sprite, sprite->initWithSpriteFrame(frame));
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    Sprite* sprite = new Sprite();
    return autoreleaseIfInitialised(sprite, sprite->initWithSpriteFrameName(name));
}

Sprite::Sprite() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

Sprite::~Sprite() {
    releaseAndNull(spriteFrame_);
    releaseAndNull(programState_);
    releaseAndNull(texture_);
}

bool Sprite::init() {
    return initWithTexture(nullptr, Rect::ZERO);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    return initWithTexture(texture, wholeTexture(texture));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!Node::init()) {
        return false;
    }
    // Flips are reset so that initialising an already used sprite starts from an unmirrored
    // picture; an explicitly set blend function is kept.
    flippedX_ = flippedY_ = false;
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    // Needed even though assignTexture also updates colours: a new sprite given a null texture
    // sees no change of texture, so assignTexture never runs and the vertex colours would stay
    // unwritten.
    updateColor();
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    Texture2D* texture = loadTexture(filename);
    return texture && initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
    Texture2D* texture = loadTexture(filename);
    // The rectangle is not compared with the texture's size; it is stored as given.
    return texture && initWithTexture(texture, rect);
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    // Initialises empty first, so that the node part and flips are set up before setSpriteFrame
    // supplies texture and geometry.
    if (!frame || !initWithTexture(nullptr, Rect::ZERO)) {
        return false;
    }
    setSpriteFrame(frame);
    // A frame whose texture could not be loaded leaves texture_ null, which counts as failure.
    return texture_ != nullptr;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    return initWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

// [SECTION] Texture, rectangle and frame

void Sprite::setTexture(Texture2D* texture) {
    if (texture != texture_) {
        // The held frame names the old texture, so it no longer describes the sprite. Setting the
        // same texture again keeps the frame.
        forgetFrame();
        assignTexture(texture);
    }
}

void Sprite::setTexture(const std::string& filename) {
    if (Texture2D* texture = loadTexture(filename)) {
        setTexture(texture);
    }
}

void Sprite::assignTexture(Texture2D* texture) {
    if (texture == texture_) {
        return;
    }
    assignRetained(texture_, texture);
    if (!blendExplicit_) {
        // No texture counts as not premultiplied. Once setBlendFunc has been called, this choice
        // is skipped for later textures.
        blend_ = texture_ && texture_->hasPremultipliedAlpha() ? BlendFunc::ALPHA_PREMULTIPLIED
                                                               : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    }
    geometryDirty_ = true;  // texture coordinates depend on the texture's size
    updateColor();          // and vertex colours on its alpha
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    // Unlike setTexture, this drops the frame even when the new rectangle equals the old one.
    forgetFrame();
    showRect(rect, rotated, Vec2{}, untrimmedSize);
}

void Sprite::showRect(const Rect& rect, bool rotated, const Vec2& offset,
                      const Size& untrimmedSize) {
    rect_ = rect;
    rectRotated_ = rotated;
    unflippedOffset_ = offset;
    geometryDirty_ = true;
    // Calls the base version directly, as the override would only set geometryDirty_ a second
    // time.
    Node::setContentSize(untrimmedSize);
}

void Sprite::forgetFrame() {
    releaseAndNull(spriteFrame_);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        return;
    }
    if (!frame->getTexture() && !frame->getTextureFileName().empty()) {
        // The loaded texture is stored in the frame itself, so other sprites sharing that frame
        // find it resolved. If loading fails the frame stays without a texture and the sprite
        // loses its own below.
        frame->setTexture(loadTexture(frame->getTextureFileName()));
    }
    frame->retain();  // `frame` may be the one held now
    releaseAndNull(spriteFrame_);
    spriteFrame_ = frame;
    // Uses assignTexture rather than setTexture, which would drop the frame just stored whenever
    // the texture differs.
    assignTexture(frame->getTexture());
    showRect(frame->getRect(), frame->isRotated(), frame->getOffset(), frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& name) {
    setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

SpriteFrame* Sprite::getSpriteFrame() const {
    if (!spriteFrame_ && texture_) {
        // The content size stands in as the original size, so showing this frame elsewhere gives
        // the same box and offset. Flips are not part of a frame and are left out.
        spriteFrame_ = SpriteFrame::createWithTexture(texture_, rect_, rectRotated_,
                                                      unflippedOffset_, contentSize_);
        // The sprite keeps its own reference, which the destructor or the next change of frame
        // gives back. Repeated calls then return the same object.
        spriteFrame_->retain();
    }
    return spriteFrame_;
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    // Compares by value, so a different frame object with equal contents matches. The original
    // size is not compared, and a frame with an unresolved texture does not match a textured
    // sprite.
    return frame && frame->getTexture() == texture_ && frame->getRect() == rect_ &&
           frame->isRotated() == rectRotated_ && frame->getOffset() == unflippedOffset_;
}

// [SECTION] Flips

void Sprite::setFlippedX(bool flipped) {
    if (flippedX_ != flipped) {
        flippedX_ = flipped;
        // The stored offset stays unflipped; updateGeometry applies the sign, so flipping twice
        // restores the exact position.
        geometryDirty_ = true;
    }
}

void Sprite::setFlippedY(bool flipped) {
    if (flippedY_ != flipped) {
        flippedY_ = flipped;
        geometryDirty_ = true;
    }
}

// [SECTION] Drawing state

void Sprite::setBlendFunc(const BlendFunc& blend) {
    blend_ = blend;
    // Set even if the value equals the current one, since the call itself is what stops textures
    // from choosing the blend function.
    blendExplicit_ = true;
}

void Sprite::setGLProgramState(GLProgramState* state) {
    assignRetained(programState_, state);
}

void Sprite::setGLProgram(GLProgram* program) {
    setGLProgramState(program ? GLProgramState::getOrCreateWithGLProgram(program) : nullptr);
}

DrawState Sprite::getDrawState() const {
    DrawState state;
    // A handle of 0 means no texture here, and likewise no program of the sprite's own on the next
    // line.
    state.texture = texture_ ? texture_->getName() : 0;
    state.program = programState_ ? programState_->getHandle() : 0;
    state.blend = blend_;
    return state;
}

// [SECTION] Drawing

void Sprite::setContentSize(const Size& size) {
    Node::setContentSize(size);
    // Resizing does not stretch the picture: rect_ keeps its size and is centred anew. Widening
    // the box from 100 to 120 moves the quad right by 10.
    geometryDirty_ = true;
}

void Sprite::updateColor() {
    Color4B color{displayedColor_, displayedOpacity_};
    if (texture_ && texture_->hasPremultipliedAlpha()) {
        const unsigned a = displayedOpacity_;
        // Integer scaling that rounds down: red 200 at opacity 128 becomes 200 * 128 / 255 = 100.
        // Opacity 255 leaves the colour unchanged and 0 gives black.
        color.r = static_cast<unsigned char>(color.r * a / 255);
        color.g = static_cast<unsigned char>(color.g * a / 255);
        color.b = static_cast<unsigned char>(color.b * a / 255);
    }
    quad_.bl.color = quad_.br.color = quad_.tl.color = quad_.tr.color = color;
}

void Sprite::updateGeometry() const {
    if (!geometryDirty_) {
        return;
    }
    geometryDirty_ = false;

    // Positions: the rectangle's upright size, centred in the content box and moved by the
    // trim offset (mirrored with the picture when flipped).
    const float w = rect_.size.width;
    const float h = rect_.size.height;
    const float ox = flippedX_ ? -unflippedOffset_.x : unflippedOffset_.x;
    const float oy = flippedY_ ? -unflippedOffset_.y : unflippedOffset_.y;
    // For a 60 × 40 rectangle in a 100 × 80 box with offset (5, -3), the lower left corner is (25,
    // 17); flipped in x the offset becomes -5 and the corner (15, 17).
    const float x0 = (contentSize_.width - w) / 2.f + ox;
    const float y0 = (contentSize_.height - h) / 2.f + oy;
    quad_.bl.position = {x0, y0};
    quad_.br.position = {x0 + w, y0};
    quad_.tl.position = {x0, y0 + h};
    quad_.tr.position = {x0 + w, y0 + h};

    // Texture coordinates: v = 0 is the texture's top row, as sheet rectangles count.
    float left = 0.f, right = 0.f, top = 0.f, bottom = 0.f;
    // Guards the divisions below. Without a usable texture all coordinates stay 0, but the
    // positions above are still valid.
    if (texture_ && texture_->getPixelsWide() > 0 && texture_->getPixelsHigh() > 0) {
        const float tw = static_cast<float>(texture_->getPixelsWide());
        const float th = static_cast<float>(texture_->getPixelsHigh());
        // A rotated frame covers h × w texels.
        const float texW = rectRotated_ ? h : w;
        // Width and height swap for a rotated frame. An upright 60 × 40 picture at (10, 20) in a
        // 200 × 100 texture covers 40 × 60 texels, so u runs from 0.05 to 0.25 and v from 0.2 to
        // 0.8.
        const float texH = rectRotated_ ? w : h;
        left = rect_.origin.x / tw;
        right = (rect_.origin.x + texW) / tw;
        top = rect_.origin.y / th;
        bottom = (rect_.origin.y + texH) / th;
    }
    // Flips mirror the picture; on a rotated frame a flip in x runs along the stored region's
    // v axis and one in y along its u axis.
    if (rectRotated_ ? flippedY_ : flippedX_) {
        // Only texture coordinates are swapped; the corner positions keep their order, so the
        // quad's winding does not change with a flip.
        std::swap(left, right);
    }
    if (rectRotated_ ? flippedX_ : flippedY_) {
        std::swap(top, bottom);
    }
    auto setUV = [](Vertex& vertex, float u, float v) {
        vertex.u = u;
        vertex.v = v;
    };
    if (rectRotated_) {
        // Turned 90° clockwise in the sheet: the picture's bottom-left corner is the stored
        // region's top-left, its top-left the region's top-right, and so on round.
        setUV(quad_.bl, left, top);
        setUV(quad_.br, left, bottom);
        setUV(quad_.tl, right, top);
        setUV(quad_.tr, right, bottom);
    } else {
        setUV(quad_.bl, left, bottom);
        setUV(quad_.br, right, bottom);
        setUV(quad_.tl, left, top);
        setUV(quad_.tr, right, top);
    }
}

const Quad& Sprite::getQuad() const {
    // Rebuilds first, so callers see pending changes even if the sprite has not been drawn since.
    updateGeometry();
    return quad_;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    // An empty rectangle sends nothing to the renderer; the geometry stays marked stale until it
    // is needed.
    if (rect_.size.width <= 0.f || rect_.size.height <= 0.f) {
        return;
    }
    updateGeometry();
    renderer.addQuad(globalZOrder_, getDrawState(), quad_, transform);
}

}  // namespace engine
