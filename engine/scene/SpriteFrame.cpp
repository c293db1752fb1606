/*
 * Builds and copies the descriptions of single pictures within a texture. A frame starts either
 * from a file name, with its texture filled in later through setTexture, or from a texture, whose
 * source file then supplies the name. It holds a reference to its texture until it is destroyed.
 */
#include "engine/scene/SpriteFrame.h"

#include "engine/render/Texture2D.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& textureFileName, const Rect& rect) {
    return create(textureFileName, rect, false, Vec2{}, rect.size);
}

SpriteFrame* SpriteFrame::create(const std::string& textureFileName, const Rect& rect, bool rotated,
                                 const Vec2& offset, const Size& originalSize) {
    auto* frame = new SpriteFrame();
    frame->textureFileName_ = textureFileName;
    frame->rect_ = rect;
    frame->rotated_ = rotated;
    frame->offset_ = offset;
    frame->originalSize_ = originalSize;
    return autoreleaseIfInitialised(frame, true);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2{}, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
    auto* frame = new SpriteFrame();
    frame->setTexture(texture);
    frame->rect_ = rect;
    frame->rotated_ = rotated;
    frame->offset_ = offset;
    frame->originalSize_ = originalSize;
    // The fields are filled in either way; a null texture makes the creation fail here.
    return autoreleaseIfInitialised(frame, texture != nullptr);
}

SpriteFrame::~SpriteFrame() {
    releaseAndNull(texture_);
}

void SpriteFrame::setTexture(Texture2D* texture) {
    assignRetained(texture_, texture);
    // A null texture, or one without a source file, leaves the earlier name in place, so a frame
    // can drop its texture and still be resolved again by name.
    if (texture && !texture->getSourceFile().empty()) {
        textureFileName_ = texture->getSourceFile();
    }
}

SpriteFrame* SpriteFrame::clone() const {
    SpriteFrame* copy = create(textureFileName_, rect_, rotated_, offset_, originalSize_);
    copy->setTexture(texture_);
    // Setting the texture may have replaced the name with the texture's source file, so the
    // frame's own name is put back.
    copy->textureFileName_ = textureFileName_;
    return copy;
}

}  // namespace engine
