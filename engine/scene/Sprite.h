#pragma once

#include <string>

#include "engine/actions/SpriteFrameDisplay.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"

namespace engine {

class GLProgram;
class GLProgramState;
class SpriteFrame;
class Texture2D;

// A node that shows a rectangle of a texture (usually a sprite frame of a sheet) as one quad:
// trimmed frames sit inside the untrimmed content size where the sheet says, rotated frames
// are turned back upright, flips mirror the picture, and colour and opacity tint the vertices
// (premultiplied when the texture is). The quad is built once and rebuilt only when the
// frame, size or flips change, so drawing costs one copy into the renderer's batch.
class Sprite : public Node, public SpriteFrameDisplay {
public:
    // [SECTION] Creation (each null on failure)
    // No texture: draws nothing until given one, or a white rectangle once given a rectangle.
    static Sprite* create();
    // The whole picture file, through the texture cache.
    static Sprite* create(const std::string& filename);
    // A rectangle (texture pixels, origin top-left) of the picture file.
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // The frame of that name in the sprite-frame cache.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    // Initialisers behind the create functions, for subclasses with create functions of
    // their own. Each returns false (and leaves the sprite empty) when its source is missing.
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    virtual bool initWithFile(const std::string& filename);
    virtual bool initWithFile(const std::string& filename, const Rect& rect);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& name);

    // [SECTION] Texture, rectangle and frame
    // Keeps the rectangle. The blend function follows the texture's alpha unless one was set.
    virtual void setTexture(Texture2D* texture);
    // Through the texture cache; nothing changes when the file cannot be loaded.
    void setTexture(const std::string& filename);
    Texture2D* getTexture() const { return texture_; }
    // An untrimmed rectangle: the content size becomes the rectangle's size.
    virtual void setTextureRect(const Rect& rect);
    // `rect` has the picture's upright size; when `rotated` it is stored turned 90° clockwise
    // in the texture. The content size becomes `untrimmedSize`, and the rectangle is centred
    // in it (no trim offset).
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rectRotated_; }
    // Offset of the trimmed rectangle's centre from the content centre (y up), before flips.
    const Vec2& getOffsetPosition() const { return unflippedOffset_; }

    // Shows the frame: its texture (loaded through the texture cache when the frame has only
    // a file name), rectangle, rotation, trim offset and original size. Null is ignored.
    void setSpriteFrame(SpriteFrame* frame) override;
    // The cached frame of that name; nothing changes when there is none.
    void setSpriteFrame(const std::string& name);
    // The frame shown; after setTexture or setTextureRect a frame describing what is shown.
    // Null only for a sprite without a texture.
    SpriteFrame* getSpriteFrame() const override;
    // Whether the frame's texture, rectangle, rotation and offset are what is shown.
    bool isFrameDisplayed(SpriteFrame* frame) const;

    // [SECTION] Flips (mirror the picture inside the content box; the trim offset mirrors too)
    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    // [SECTION] Drawing state
    // Sticks across later texture changes.
    void setBlendFunc(const BlendFunc& blend);
    const BlendFunc& getBlendFunc() const { return blend_; }
    // A program of its own (retained); null goes back to the standard program. Uniform
    // callbacks of the state run when the renderer draws this sprite's batch.
    void setGLProgramState(GLProgramState* state);
    GLProgramState* getGLProgramState() const { return programState_; }
    // The program's shared state (sprites with the same program then batch together).
    void setGLProgram(GLProgram* program);

    // [SECTION] Drawing
    void setContentSize(const Size& size) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;
    // The quad as drawn, in node space: positions, texture coordinates and vertex colours.
    const Quad& getQuad() const;
    // What the quad is drawn with.
    DrawState getDrawState() const;

protected:
    Sprite();
    ~Sprite() override;
    bool init() override;

    // Writes the vertex colours of quad_ from the displayed colour and opacity (premultiplied
    // for textures with premultiplied alpha). Subclasses that colour vertices their own way
    // override it and call this first.
    void updateColor() override;
    // Recomputes positions and texture coordinates of quad_ when they are stale.
    void updateGeometry() const;

    mutable Quad quad_;

private:
    void assignTexture(Texture2D* texture);
    void showRect(const Rect& rect, bool rotated, const Vec2& offset, const Size& untrimmedSize);
    void forgetFrame();

    Texture2D* texture_ = nullptr;                // retained
    mutable SpriteFrame* spriteFrame_ = nullptr;  // retained; made on demand when null
    GLProgramState* programState_ = nullptr;      // retained
    Rect rect_;
    bool rectRotated_ = false;
    Vec2 unflippedOffset_;
    bool flippedX_ = false;
    bool flippedY_ = false;
    BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    bool blendExplicit_ = false;
    mutable bool geometryDirty_ = true;
};

}  // namespace engine
