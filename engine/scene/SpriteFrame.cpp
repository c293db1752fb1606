#include "engine/scene/SpriteFrame.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& textureFileName, const Rect& rect) {
    return create(textureFileName, rect, false, Vec2{}, rect.size);
}

SpriteFrame* SpriteFrame::create(const std::string& textureFileName, const Rect& rect,
                                 bool rotated, const Vec2& offset, const Size& originalSize) {
    auto* frame = new SpriteFrame();
    frame->textureFileName_ = textureFileName;
    frame->rect_ = rect;
    frame->rotated_ = rotated;
    frame->offset_ = offset;
    frame->originalSize_ = originalSize;
    return autoreleaseIfInitialised(frame, true);
}

SpriteFrame* SpriteFrame::clone() const {
    return create(textureFileName_, rect_, rotated_, offset_, originalSize_);
}

}  // namespace engine
