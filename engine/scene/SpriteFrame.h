#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

// One picture within a texture: the texture's file name, the rectangle it occupies (points),
// whether it is stored turned by 90°, and how it was trimmed (offset of the trimmed centre
// from the original centre, and the size before trimming). Sprites show frames; animations
// are sequences of them.
class SpriteFrame : public Ref {
public:
    // An untrimmed, unrotated frame: the original size is the rectangle's size.
    static SpriteFrame* create(const std::string& textureFileName, const Rect& rect);
    static SpriteFrame* create(const std::string& textureFileName, const Rect& rect, bool rotated,
                               const Vec2& offset, const Size& originalSize);

    SpriteFrame* clone() const;

    const std::string& getTextureFileName() const { return textureFileName_; }
    void setTextureFileName(const std::string& name) { textureFileName_ = name; }
    const Rect& getRect() const { return rect_; }
    void setRect(const Rect& rect) { rect_ = rect; }
    bool isRotated() const { return rotated_; }
    void setRotated(bool rotated) { rotated_ = rotated; }
    const Vec2& getOffset() const { return offset_; }
    void setOffset(const Vec2& offset) { offset_ = offset; }
    const Size& getOriginalSize() const { return originalSize_; }
    void setOriginalSize(const Size& size) { originalSize_ = size; }

protected:
    SpriteFrame() = default;

    std::string textureFileName_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace engine
