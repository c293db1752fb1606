#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Texture2D;

// One picture within a texture: the texture (or, until it is resolved, its file name), the
// rectangle it occupies in texture pixels (origin at the texture's top-left, as sheets give
// it), whether it is stored turned 90° clockwise, and how it was trimmed (offset of the trimmed
// centre from the original centre, y up, and the size before trimming). Sprites show frames;
// animations are sequences of them.
//
// The rectangle always has the picture's own (upright) size: a rotated frame covers
// rect.size.height × rect.size.width texels starting at rect.origin.
class SpriteFrame : public Ref {
public:
    // An untrimmed, unrotated frame: the original size is the rectangle's size.
    static SpriteFrame* create(const std::string& textureFileName, const Rect& rect);
    static SpriteFrame* create(const std::string& textureFileName, const Rect& rect, bool rotated,
                               const Vec2& offset, const Size& originalSize);
    // The frame retains the texture. Null when the texture is null.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize);
    ~SpriteFrame() override;

    // Shares the texture.
    SpriteFrame* clone() const;

    // Null for a frame made from a file name until someone resolves it (a sprite does so
    // through the texture cache when it shows the frame).
    Texture2D* getTexture() const { return texture_; }
    void setTexture(Texture2D* texture);
    bool hasTexture() const { return texture_ != nullptr; }
    const std::string& getTextureFileName() const { return textureFileName_; }
    void setTextureFileName(const std::string& name) { textureFileName_ = name; }
    const Rect& getRect() const { return rect_; }
    void setRect(const Rect& rect) { rect_ = rect; }
    // Points equal pixels in this engine; kept for callers that ask in pixels.
    const Rect& getRectInPixels() const { return rect_; }
    bool isRotated() const { return rotated_; }
    void setRotated(bool rotated) { rotated_ = rotated; }
    const Vec2& getOffset() const { return offset_; }
    void setOffset(const Vec2& offset) { offset_ = offset; }
    const Size& getOriginalSize() const { return originalSize_; }
    void setOriginalSize(const Size& size) { originalSize_ = size; }

protected:
    SpriteFrame() = default;

    Texture2D* texture_ = nullptr;  // retained
    std::string textureFileName_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace engine
