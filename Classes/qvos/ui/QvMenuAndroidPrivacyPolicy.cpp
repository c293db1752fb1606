#include "qvos/ui/QvMenuAndroidPrivacyPolicy.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "qvos/core/qv_base64.h"
#include "qvos/ui/qv_publisher.h"
#include "qvos/ui/qv_screen.h"

namespace {

// A PNG, in the second scrambled base64 form; made by gen_privacy_button.py.
constexpr const char kPicture[] =
#include "qv_privacy_button_picture.inc"  // generated at build time
    ;

// The picture as a texture; autoreleased, null when it does not decode.
engine::Texture2D* pictureTexture() {
    const std::vector<unsigned char> png = qv_base64DecodeV2(kPicture);
    engine::Image* image = engine::Image::create();
    if (png.empty() || !image->initWithImageData(png.data(), static_cast<ssize_t>(png.size()))) {
        return nullptr;
    }
    auto* texture = new engine::Texture2D();
    return engine::autoreleaseIfInitialised(texture, texture->initWithImage(image));
}

}  // namespace

QvMenuAndroidPrivacyPolicy* QvMenuAndroidPrivacyPolicy::Create(engine::Node* layer, float x,
                                                               float y) {
    if (layer == nullptr) {
        return nullptr;
    }
    auto* panel = new QvMenuAndroidPrivacyPolicy();
    if (!engine::autoreleaseIfInitialised(panel, panel->initWithPicture())) {
        return nullptr;
    }
    layer->addChild(panel, kZOrder);
    panel->setPosition(qv_vsAt(x, y));
    // Placed near an edge, the button is moved in until the whole of it is on screen.
    const engine::Size size = panel->button_->getContentSize();
    const engine::Vec2 at = panel->getPosition();
    const engine::Rect visible = qv_vsRect();
    const float dx = std::max(0.f, visible.getMinX() - (at.x - size.width / 2.f)) -
                     std::max(0.f, at.x + size.width / 2.f - visible.getMaxX());
    const float dy = std::max(0.f, visible.getMinY() - (at.y - size.height / 2.f)) -
                     std::max(0.f, at.y + size.height / 2.f - visible.getMaxY());
    panel->button_->setPosition(dx, dy);
    return panel;
}

bool QvMenuAndroidPrivacyPolicy::initWithPicture() {
    if (!initWithArray({})) {
        return false;
    }
    engine::Texture2D* texture = pictureTexture();
    if (texture == nullptr) {
        return false;
    }
    engine::Sprite* normal = engine::Sprite::createWithTexture(texture);
    engine::Sprite* pressed = engine::Sprite::createWithTexture(texture);
    button_ = engine::MenuItemSprite::create(normal, pressed, nullptr,
                                             [](engine::Ref*) { qv_show_privacypolicy(); });
    // Set after the item has taken the picture, which anchors it at its bottom-left corner.
    pressed->setPosition(kPressedOffset, -kPressedOffset);
    addChild(button_);
    button_->setPosition(0.f, 0.f);
    return true;
}
