/*
 * Puts two installed queries in front of the audio engine: each play asks its query at that
 * moment, while stops go straight through. A check run by the scheduler asks the same queries
 * again and compares the answers with those it kept from its previous run, so a switch going off
 * also cuts what is already sounding. The scheduler's callback holds a raw pointer to the
 * instance, so it has to be unregistered before the instance is deleted.
 */
#include "qvos/ui/QvPlayer.h"

#include <utility>

#include "engine/director/Director.h"
#include "engine/platform/AudioEngine.h"
#include "engine/scheduler/Scheduler.h"

namespace {

const char kCheckKey[] = "__qvplayer_key";

QvPlayer* gInstance = nullptr;

// Calling an empty std::function throws, so the replacement is made once at installation and the
// queries can then be called without a test.
QvPlayer::EnableFunc orNever(QvPlayer::EnableFunc fn) {
    if (!fn) {
        return [] { return false; };
    }
    return fn;
}

}  // namespace

QvPlayer* QvPlayer::getInstance() {
    if (gInstance == nullptr) {
        gInstance = new QvPlayer();
        QvPlayer* player = gInstance;
        engine::Director::getInstance().getScheduler()->schedule(
            [player](float dt) { player->checkUpdate(dt); }, player, 0.f,
            engine::Scheduler::REPEAT_FOREVER, 0.f, false, kCheckKey);
        player->scheduled_ = true;
    }
    return gInstance;
}

void QvPlayer::destroyInstance() {
    if (gInstance == nullptr) {
        return;
    }
    // Key and target must be the pair used when scheduling; the delete comes after, or the next
    // tick would call into freed memory.
    engine::Director::getInstance().getScheduler()->unschedule(kCheckKey, gInstance);
    delete gInstance;
    gInstance = nullptr;
}

void QvPlayer::setSoundEnableFunc(EnableFunc fn) {
    soundEnableFunc_ = orNever(std::move(fn));
}

void QvPlayer::setMusicEnableFunc(EnableFunc fn) {
    musicEnableFunc_ = orNever(std::move(fn));
}

bool QvPlayer::isSoundEnable() const {
    return soundEnableFunc_();
}

bool QvPlayer::isMusicEnable() const {
    return musicEnableFunc_();
}

unsigned QvPlayer::playEffect(const std::string& file, bool loop) {
    if (!isSoundEnable()) {
        return 0;
    }
    return engine::AudioEngine::getInstance()->playEffect(file, loop, 1.f, 0.f, 1.f);
}

void QvPlayer::playBackgroundMusic(const std::string& file, bool loop) {
    if (isMusicEnable()) {
        engine::AudioEngine::getInstance()->playBackgroundMusic(file, loop);
    }
}

void QvPlayer::stopEffect(unsigned id) {
    engine::AudioEngine::getInstance()->stopEffect(id);
}

void QvPlayer::stopAllEffects() {
    engine::AudioEngine::getInstance()->stopAllEffects();
}

void QvPlayer::stopBackgroundMusic() {
    engine::AudioEngine::getInstance()->stopBackgroundMusic(true);
}

void QvPlayer::stopAllMusicAndEffects() {
    stopAllEffects();
    stopBackgroundMusic();
}

void QvPlayer::checkUpdate(float /*dt*/) {
    const bool sound = isSoundEnable();
    const bool music = isMusicEnable();
    if (!firstCheckDone_) {
        // Nothing is known about what played before the first frame, so a switch that is
        // already off silences everything once.
        firstCheckDone_ = true;
        if (!sound) {
            stopAllEffects();
        }
        if (!music) {
            stopBackgroundMusic();
        }
    } else {
        // Acts on the change alone: answers true, false, false over three checks stop the effects
        // once, at the second.
        if (!sound && lastSoundState_) {
            stopAllEffects();
        }
        if (!music && lastMusicState_) {
            stopBackgroundMusic();
        }
    }
    // Stored after both branches, because the comparisons above need the previous answers.
    lastSoundState_ = sound;
    lastMusicState_ = music;
}
