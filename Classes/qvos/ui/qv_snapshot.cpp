#include "qvos/ui/qv_snapshot.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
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

// Every 2 × 2 block of `full` averaged into one pixel, rounding halves up. Two channels are
// summed at once in 16-bit lanes of a 32-bit word (four bytes sum to at most 1020), so a
// full frame halves in a fraction of the time a channel-by-channel loop takes.
bool halve(engine::Image& full) {
    const int w = full.getWidth() / 2;
    const int h = full.getHeight() / 2;
    if (w <= 0 || h <= 0) {
        return false;
    }
    constexpr uint32_t kLanes = 0x00FF00FFu;
    constexpr uint32_t kHalfUp = 0x00020002u;
    const size_t stride = static_cast<size_t>(full.getWidth()) * 4;
    const unsigned char* in = full.getData();
    engine::PixelBytes out(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        const unsigned char* top = in + static_cast<size_t>(2 * y) * stride;
        const unsigned char* bottom = top + stride;
        unsigned char* dst = out.data() + static_cast<size_t>(y) * w * 4;
        for (int x = 0; x < w; ++x) {
            uint32_t p[4];
            std::memcpy(&p[0], top + static_cast<size_t>(x) * 8, 8);
            std::memcpy(&p[2], bottom + static_cast<size_t>(x) * 8, 8);
            const uint32_t even = (p[0] & kLanes) + (p[1] & kLanes) + (p[2] & kLanes) +
                                  (p[3] & kLanes) + kHalfUp;
            const uint32_t odd = ((p[0] >> 8) & kLanes) + ((p[1] >> 8) & kLanes) +
                                 ((p[2] >> 8) & kLanes) + ((p[3] >> 8) & kLanes) + kHalfUp;
            const uint32_t pixel = ((even >> 2) & kLanes) | (((odd >> 2) & kLanes) << 8);
            std::memcpy(dst + static_cast<size_t>(x) * 4, &pixel, 4);
        }
    }
    return full.initWithPixels(std::move(out), w, h, full.isPremultipliedAlpha());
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
