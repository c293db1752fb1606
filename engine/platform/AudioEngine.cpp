/*
 * Turns file names into full paths and brings numbers into range before handing each request to
 * the current back end, which does the playing. A back end is in place from construction on, so
 * calls are forwarded without a null check. The last volumes set are kept here as well, which lets
 * a replacement back end start with them.
 */
#include "engine/platform/AudioEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/platform/FileUtils.h"
#include "engine/platform/audio/NullAudioBackend.h"

namespace engine {

namespace {

AudioEngine* gInstance = nullptr;

// NaN would pass through std::clamp unchanged, so it is caught first and becomes a neutral value:
// 0 (centre) where the range starts at -1, otherwise 1 (full volume). Other input is clamped: a
// pan of -3 gives -1, an infinite gain gives 1.
float clampUnit(float value, float low) {
    if (std::isnan(value)) {
        return low < 0.f ? 0.f : 1.f;
    }
    return std::clamp(value, low, 1.f);
}

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    if (!gInstance) {
        gInstance = new AudioEngine();
    }
    return gInstance;
}

void AudioEngine::destroyInstance() {
    AudioEngine* engine = gInstance;
    // Cleared before the delete, so that gInstance does not point to an object being destroyed.
    gInstance = nullptr;
    delete engine;
}

AudioEngine::AudioEngine() : backend_(std::make_unique<NullAudioBackend>()) {}

AudioEngine::~AudioEngine() {
    backend_->stopAllEffects();
    backend_->stopMusic(true);
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    backend_->stopAllEffects();
    backend_->stopMusic(true);
    // The old back end must be gone before the new one is made current: a real one owns the
    // process-wide audio device.
    backend_.reset();
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    backend_->setEffectsVolume(effectsVolume_);
    backend_->setMusicVolume(musicVolume_);
}

std::string AudioEngine::resolve(const std::string& filename) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(filename);
    // The set is touched only when the lookup failed; insert reports true in second just the first
    // time, which limits the log to one line per name.
    if (path.empty() && reportedMissing_.insert(filename).second) {
        std::fprintf(stderr, "AudioEngine: sound file not found: %s\n", filename.c_str());
    }
    return path;
}

// [SECTION] Effects

unsigned AudioEngine::playEffect(const std::string& filename, bool loop, float pitch, float pan,
                                 float gain) {
    const std::string path = resolve(filename);
    if (path.empty()) {
        return 0;
    }
    // The counter wraps to 0 after the largest unsigned value; the second increment then moves on
    // to 1, because 0 means that nothing was played.
    const unsigned id = ++lastEffectId_ == 0 ? ++lastEffectId_ : lastEffectId_;
    const float safePitch = std::isfinite(pitch) && pitch > 0.f ? pitch : 1.f;
    if (!backend_->playEffect(id, path, loop, safePitch, clampUnit(pan, -1.f),
                              clampUnit(gain, 0.f))) {
        // The id just drawn stays used up after a refusal.
        return 0;
    }
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    if (id != 0) {
        backend_->stopEffect(id);
    }
}

void AudioEngine::stopAllEffects() {
    backend_->stopAllEffects();
}

void AudioEngine::preloadEffect(const std::string& filename) {
    const std::string path = resolve(filename);
    if (!path.empty()) {
        backend_->preloadEffect(path);
    }
}

void AudioEngine::unloadEffect(const std::string& filename) {
    // Quietly: unloading what was never found is no news.
    const std::string path = FileUtils::getInstance()->fullPathForFilename(filename);
    if (!path.empty()) {
        backend_->unloadEffect(path);
    }
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampUnit(volume, 0.f);
    backend_->setEffectsVolume(effectsVolume_);
}

// [SECTION] Background music

void AudioEngine::playBackgroundMusic(const std::string& filename, bool loop) {
    const std::string path = resolve(filename);
    if (!path.empty()) {
        backend_->playMusic(path, loop);
    }
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    backend_->stopMusic(releaseData);
}

void AudioEngine::pauseBackgroundMusic() {
    backend_->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    backend_->resumeMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return backend_->isMusicPlaying();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampUnit(volume, 0.f);
    backend_->setMusicVolume(musicVolume_);
}

}  // namespace engine
