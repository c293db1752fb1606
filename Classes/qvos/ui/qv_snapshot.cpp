#include "qvos/ui/qv_snapshot.h"

#include <cstdio>
#include <memory>

#include "engine/director/Director.h"
#include "engine/platform/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "qvos/core/qv_file.h"
#include "qvos/core/qv_string.h"
#include "qvos/ui/QvSprite.h"
#include "qvos/core/qv_localtime.h"
#include "qvos/ui/qv_screen.h"

namespace {

// QvSprite offers no texture constructor; a snapshot sprite is an ordinary QvSprite that
// starts from a texture.
class SnapshotSprite : public QvSprite {
public:
    static SnapshotSprite* createWithTexture(engine::Texture2D* texture) {
        auto* sprite = new SnapshotSprite();
        return engine::autoreleaseIfInitialised(sprite, sprite->initWithTexture(texture));
    }
};

std::string saveSnapshot(bool half, const char* extension) {
    engine::Image* image = qv_snapShootImage(half, false);
    if (!image) {
        return std::string();
    }
    const QvTimeLocal now = qv_timeGetLocal(false);
    char name[96];
    std::snprintf(name, sizeof name, "%04d-%02d-%02d_%02d-%02d-%02d_%03d_%dx%d%s", now.year,
                  now.month, now.day, now.hour, now.minute, now.second, now.millisecond,
                  image->getWidth(), image->getHeight(), extension);
    const std::string path = qv_fileGetSaveDir() + name;
    // Only the name given to saveToFile is UTF-8; the returned path stays GBK, so a caller must
    // convert it before passing it to the engine.
    return image->saveToFile(qv_gbkToUtf8(path)) ? path : std::string();
}

}  // namespace

engine::Image* qv_snapShootImage(bool half, bool /*second*/) {
    engine::Image* image = engine::Image::create();
    // The renderer reads the whole last frame at its frame size, top row first; halved, each
    // pixel is the mean of a 2 × 2 block rounded half up, an odd last row or column dropped.
    if (!engine::Director::getInstance().getRenderer().readPixels(*image, half)) {
        return nullptr;
    }
    return image;
}

engine::Texture2D* qv_snapShootTexture(bool half, bool second) {
    engine::Image* image = qv_snapShootImage(half, second);
    if (!image) {
        return nullptr;
    }
    auto* texture = new engine::Texture2D();
    return engine::autoreleaseIfInitialised(texture, texture->initWithImage(image));
}

QvSprite* qv_snapShootSprite(bool half) {
    engine::Texture2D* texture = qv_snapShootTexture(half, false);
    if (!texture) {
        return nullptr;
    }
    SnapshotSprite* sprite = SnapshotSprite::createWithTexture(texture);
    if (sprite) {
        // The factor makes up for halving: a 640-wide texture on a visible width of 960 is scaled
        // by 1.5.
        sprite->setScale(qv_vsWidth() / texture->getContentSize().width);
    }
    return sprite;
}

std::string qv_snapShootAndSaveJpg(bool half, bool /*second*/) {
    return saveSnapshot(half, ".jpg");
}

std::string qv_snapShootAndSavePng(bool half, bool /*second*/) {
    return saveSnapshot(half, ".png");
}
