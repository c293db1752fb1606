#include "qvos/ui/QvLoading.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/platform/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "qvos/core/qv_log.h"
#include "qvos/ui/qv_scene.h"
#include "qvos/ui/qv_screen.h"
#include "qvos/ui/qv_version.h"

namespace {

// What cloneLoading() builds from: the last list and callable given to any loading layer.
std::vector<QvLoading::Task>& lastTasks() {
    static std::vector<QvLoading::Task> tasks;
    return tasks;
}
QvLoading::NextSceneFunc& lastNextScene() {
    static QvLoading::NextSceneFunc nextScene;
    return nextScene;
}

// [SECTION] Built-in bar pictures

constexpr int kBarWidth = 128;
constexpr int kBarHeight = 16;

// A 128 × 16 bar: a transparent top row, edges fading in over rows 1..3 and out over rows
// 13..15, the colour at `edge` on rows 1..4 and 12..15 and brightening linearly to `centre`
// at row 8.
engine::Texture2D* barTexture(const std::string& key, int edge, int centre, int blue) {
    engine::TextureCache* cache = engine::Director::getInstance().getTextureCache();
    if (engine::Texture2D* cached = cache->getTextureForKey(key)) {
        return cached;
    }
    static const unsigned char kAlpha[kBarHeight] = {0,   52,  128, 203, 255, 255, 255, 255,
                                                     255, 255, 255, 255, 255, 203, 128, 52};
    std::vector<unsigned char> rgba;
    rgba.reserve(kBarWidth * kBarHeight * 4);
    for (int row = 0; row < kBarHeight; ++row) {
        const int fromCentre = std::min(std::abs(row - 8), 4);
        const auto level =
            static_cast<unsigned char>(std::lround(centre - (centre - edge) * fromCentre / 4.0));
        for (int x = 0; x < kBarWidth; ++x) {
            rgba.insert(rgba.end(), {level, level, static_cast<unsigned char>(blue), kAlpha[row]});
        }
    }
    engine::Image image;
    if (!image.initWithRawData(rgba.data(), kBarWidth, kBarHeight, false)) {
        return nullptr;
    }
    return cache->addImage(&image, key);
}

}  // namespace

// [SECTION] Creation

QvScene* QvLoading::createScene(const std::vector<Task>& tasks, const NextSceneFunc& nextScene) {
    qv_checkVersion(QV_VERSION_MAJOR, QV_VERSION_MINOR);
    QvScene* scene = QvScene::create();
    if (!scene) {
        return nullptr;
    }
    scene->setSceneName("QvLoading");
    scene->setCloneCallback(&QvLoading::cloneLoading);

    auto* layer = new QvLoading();
    layer->setTasks(tasks);
    layer->setNextSceneClone(nextScene);
    layer->setContentSize(engine::Director::getInstance().getWinSize());
    scene->addChild(layer);
    layer->release();  // the scene holds it now
    layer->init();
    return scene;
}

QvScene* QvLoading::cloneLoading() {
    // Copies: createScene stores the lists back into the very variables it reads.
    const std::vector<Task> tasks = lastTasks();
    const NextSceneFunc nextScene = lastNextScene();
    return createScene(tasks, nextScene);
}

QvLoading::~QvLoading() = default;

bool QvLoading::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    engine::Label* label = engine::Label::createWithSystemFont("Loading...", "Arial", 48);
    label->setPosition(qv_vsAt(0.5f, 0.5f));
    addChild(label);

    engine::Texture2D* track = barTexture("QvLoading/bar-track", 87, 151, 23);
    engine::Texture2D* fill = barTexture("QvLoading/bar-fill", 128, 255, 0);
    barTrack_ = engine::Sprite::createWithTexture(track);
    barFill_ = engine::ProgressTimer::create(engine::Sprite::createWithTexture(fill));
    barFill_->setMidpoint(engine::Vec2{0.f, 0.f});
    barFill_->setBarChangeRate(engine::Vec2{1.f, 0.f});
    barFill_->setPercentage(0.f);

    const engine::Size trackSize = barTrack_->getContentSize();
    const engine::Vec2 bottom = qv_vsAt(0.5f, 0.f);
    const engine::Vec2 at{bottom.x, bottom.y + trackSize.height / 2};
    const float stretch = trackSize.width > 0 ? qv_vsWidth() / trackSize.width : 1.f;
    for (engine::Node* part :
         {static_cast<engine::Node*>(barTrack_), static_cast<engine::Node*>(barFill_)}) {
        part->setPosition(at);
        part->setScaleX(stretch);
        addChild(part);
    }
    scheduleUpdate();
    return true;
}

void QvLoading::setTasks(const std::vector<Task>& tasks) {
    tasks_ = tasks;
    lastTasks() = tasks;
}

void QvLoading::setNextSceneClone(const NextSceneFunc& nextScene) {
    lastNextScene() = nextScene;
    nextScene_ = nextScene;
}

QvScene* QvLoading::getQvScene() const {
    return dynamic_cast<QvScene*>(getScene());
}

// [SECTION] Frames

void QvLoading::update(float /*dt*/) {
    if (nextTask_ < tasks_.size()) {
        // An empty task would throw out of the frame loop and end the game; it is skipped
        // and still counts on the bar. Handing one over is an authoring error, reported in
        // the log and in a message box.
        if (tasks_[nextTask_]) {
            tasks_[nextTask_]();
        } else {
            __QVUTF8LOG(__FILE__, __LINE__)("QvLoading: task %zu is empty, skipped", nextTask_);
            qv_msgBoxUTF8("QvLoading", "task %u is empty, skipped", nextTask_);
        }
        ++nextTask_;
        barFill_->setPercentage(static_cast<float>(nextTask_) * 100.f /
                                static_cast<float>(tasks_.size()));
        return;
    }
    unscheduleUpdate();
    // Without a next-scene callable there is nothing to go to: the loading screen stays
    // instead of throwing out of the frame loop, and says so in the log and in a message box,
    // since the player is left on it.
    if (!nextScene_) {
        __QVUTF8LOG(__FILE__, __LINE__)("QvLoading: no next scene to build");
        qv_msgBoxUTF8("QvLoading", "%s", "no next scene to build");
        return;
    }
    qv_sceneReplace(nextScene_(), true);
}
