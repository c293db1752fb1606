#include "qvos/ui/qv_snapshot.h"

#include <cstdio>
#include <memory>
#include <vector>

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

// Every 2 × 2 block of `full` averaged into one pixel, rounding halves up.
bool halve(engine::Image& full) {
    const int w = full.getWidth() / 2;
    const int h = full.getHeight() / 2;
    if (w <= 0 || h <= 0) {
        return false;
    }
    const size_t stride = static_cast<size_t>(full.getWidth()) * 4;
    const unsigned char* in = full.getData();
    // Every byte is written below: no need to clear it first.
    std::unique_ptr<unsigned char[]> out(new unsigned char[static_cast<size_t>(w) * h * 4]);
    for (int y = 0; y < h; ++y) {
        const unsigned char* top = in + static_cast<size_t>(2 * y) * stride;
        const unsigned char* bottom = top + stride;
        unsigned char* dst = out.get() + static_cast<size_t>(y) * w * 4;
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < 4; ++c) {
                const size_t left = static_cast<size_t>(2 * x) * 4 + c;
                const unsigned sum = top[left] + top[left + 4] + bottom[left] + bottom[left + 4];
                dst[static_cast<size_t>(x) * 4 + c] = static_cast<unsigned char>((sum + 2) / 4);
            }
        }
    }
    return full.initWithRawData(out.get(), w, h, full.isPremultipliedAlpha());
}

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
    return image->saveToFile(qv_gbkToUtf8(path)) ? path : std::string();
}

}  // namespace

engine::Image* qv_snapShootImage(bool half, bool /*second*/) {
    engine::Image* image = engine::Image::create();
    // The renderer reads the whole last frame at its frame size, top row first.
    if (!engine::Director::getInstance().getRenderer().readPixels(*image)) {
        return nullptr;
    }
    if (half && !halve(*image)) {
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
