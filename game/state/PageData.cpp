/*
 * Holds the single player state and a few shared animation and sound helpers for the screens. The
 * first getInstance call creates the state and fills it from the save slots, or with starting
 * values when there is no save. Screens change the fields directly and call save, which defers the
 * write to a scheduled task so that repeated requests become one. The helpers are independent of
 * that state and only start actions or play a sound.
 */
#include "game/state/PageData.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/actions/ActionAnimate.h"
#include "engine/actions/ActionDelay.h"
#include "engine/actions/ActionMove.h"
#include "engine/actions/ActionRepeat.h"
#include "engine/actions/ActionScale.h"
#include "engine/actions/ActionSequence.h"
#include "engine/actions/ActionSpawn.h"
#include "engine/actions/Animation.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scheduler/Scheduler.h"
#include "game/state/SaveSlots.h"
#include "qvos/core/qv_gbk_text.h"
#include "qvos/core/qv_ini.h"
#include "qvos/ui/QvPlayer.h"
#include "qvos/ui/QvSprite.h"

namespace {

const char kSaveTaskKey[] = "__qv_data_save";

PageData* gInstance = nullptr;

}  // namespace

PageData* PageData::getInstance() {
    if (gInstance == nullptr) {
        gInstance = new PageData();
        // The pointer is already set here, so a getInstance call made during loading returns this
        // object instead of starting over.
        gInstance->load();
    }
    return gInstance;
}

void PageData::destroyInstance() {
    if (gInstance == nullptr) {
        return;
    }
    // The save task captures the instance, so it has to be gone before the object is released.
    engine::Director::getInstance().getScheduler()->unschedule(kSaveTaskKey, gInstance);
    PageData* old = gInstance;
    gInstance = nullptr;
    old->release();
}

PageData::PageData() {
    // A nonzero setting makes every prop available from level 1.
    if (qv_iniInt(QV_GBK("开始全部解锁道具")) != 0) {
        std::fill(std::begin(propUnlockLevel), std::end(propUnlockLevel), 1);
    }
}

PageData::~PageData() = default;

void PageData::load() {
    const SaveSlots::Loaded loaded = SaveSlots::load();
    if (loaded.source == SaveSlots::Source::None) {
        reset();
        return;
    }
    fromBytes(loaded.bytes.data());
    clampToRange(propUnlockLevel);
}

void PageData::reset() {
    // Replaces only the SaveRecord part; members that PageData itself adds keep their values.
    static_cast<SaveRecord&>(*this) = SaveRecord{};
    musicOn = 1;
    soundOn = 1;
    coins = 10;
    diamonds = 9;
    advanceTipPending = 1;
    dailyTipPending = 1;
    const int v = qv_iniInt(QV_GBK("Data关卡"));
    levelUnlocked[0] = 1;
    // Stars outside 0..3 have no picture on the level screen, so a debugging value beyond
    // them is held to the range.
    const int stars = std::clamp(v, 0, kMaxStars);
    // Starts at 1 because the first level is open regardless and gets no stars here. A setting of
    // 0 locks the rest, 2 opens them with 2 stars each, 5 opens them with 3, and a negative one
    // opens them without stars.
    for (int i = 1; i < kLevelCount; ++i) {
        levelUnlocked[i] = v != 0 ? 1 : 0;
        levelStars[i] = stars;
    }
    std::copy(std::begin(propUnlockLevel), std::end(propUnlockLevel), std::begin(propUnlockSeen));
}

// Only marks the state for writing. The bytes are taken when the task runs, so changes made
// between this call and the write are included.
void PageData::save() {
    if (savePending) {
        return;
    }
    savePending = true;
    engine::Director::getInstance().getScheduler()->schedule([this](float) { writeNow(); }, this,
                                                             0.f, 0, 0.f, false, kSaveTaskKey);
}

void PageData::writeNow() {
    SaveSlots::save(toBytes());
    savePending = false;
}

// Mode 1 brings the layer in from the left in 0.7 s, overshooting to 1.1 and dipping to 0.9 before
// it rests at full size. Mode 2 swells it briefly, then shrinks it away to the right, 0.6 s in
// all. With an origin of 0 and a width of 960 it starts at x = -480 and leaves towards 480. Other
// modes do nothing.
void PageData::layerAction(engine::Node* layer, int mode) {
    using namespace engine;
    if (layer == nullptr) {
        return;
    }
    const float originX = Director::getInstance().getVisibleOrigin().x;
    const float halfWidth = layer->getContentSize().width * 0.5f;
    if (mode == 1) {
        layer->setPosition(originX - halfWidth, 0.f);
        layer->setScale(0.f);
        layer->runAction(Sequence::create(
            Spawn::create(MoveTo::create(0.3f, Vec2{0.f, 0.f}), ScaleTo::create(0.3f, 1.1f)),
            ScaleTo::create(0.2f, 0.9f), ScaleTo::create(0.2f, 1.f)));
    } else if (mode == 2) {
        layer->runAction(
            Sequence::create(ScaleTo::create(0.2f, 1.2f), ScaleTo::create(0.1f, 1.f),
                             Spawn::create(MoveTo::create(0.3f, Vec2{originX + halfWidth, 0.f}),
                                           ScaleTo::create(0.3f, 0.f))));
    }
}

void PageData::menuAction(engine::Node* button, float delay) {
    using namespace engine;
    if (button == nullptr) {
        return;
    }
    // One breath takes 2 s: wider and flatter, then back. The scales are absolute, so the button
    // is expected to rest at scale 1. The delay runs once, and a million repeats last about 23
    // days, endless in practice.
    auto* breath = Sequence::create(ScaleTo::create(1.f, 1.07f, 0.93f), ScaleTo::create(1.f, 1.f));
    button->runAction(Sequence::create(DelayTime::create(delay), Repeat::create(breath, 1000000)));
}

void PageData::menuMusic() {
    QvPlayer::getInstance()->playEffect("music/menu.wav", false);
}

// Loops over `count` numbered pictures: page 3, count 4 and first 2 play p3-02 to p3-05, each for
// `interval` seconds. A missing picture shortens the loop instead of leaving a blank frame.
void PageData::frameAction(int page, int count, int first, engine::Sprite* sprite, float interval) {
    using namespace engine;
    if (sprite == nullptr || count <= 0) {
        return;
    }
    std::vector<SpriteFrame*> frames;
    for (int b = first; b < first + count; ++b) {
        char name[32];
        std::snprintf(name, sizeof name, "p%d-%02d.png1", page, b);
        QvSprite* copy = QvSprite::create(name);
        // A picture that was not found has no texture; its frame would show nothing.
        if (copy->getTexture() == nullptr) {
            continue;
        }
        copy->setVisible(false);
        // The hidden copies join the sprite's parent, so the sprite should already be in the scene
        // tree when this is called.
        if (Node* parent = sprite->getParent()) {
            parent->addChild(copy);
        }
        frames.push_back(copy->getSpriteFrame());
    }
    // With no usable picture the sprite simply keeps the one it has.
    if (frames.empty()) {
        return;
    }
    sprite->runAction(RepeatForever::create(
        Animate::create(Animation::createWithSpriteFrames(frames, interval))));
}
