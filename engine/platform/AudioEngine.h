#pragma once

#include <memory>
#include <string>
#include <unordered_set>

#include "engine/platform/audio/AudioBackend.h"

namespace engine {

// The engine's simple audio service: short effects, each play with its own id, and one
// background music track. Names are resolved through FileUtils; the sound itself is made by
// an AudioBackend (a silent recording one unless the host installs a real one). Main thread
// only.
//
// A name that resolves to no file is logged once per name and otherwise ignored: effects
// then return id 0, music leaves the current track as it is.
class AudioEngine {
public:
    static AudioEngine* getInstance();
    // Stops everything and deletes the instance; the next getInstance() starts over with the
    // null back end and full volumes (tests use this).
    static void destroyInstance();

    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Replaces the back end (the old one is stopped and destroyed first); null installs the
    // null back end. The current volumes carry over.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& getBackend() { return *backend_; }

    // [SECTION] Effects
    // Plays the effect and returns its id, unique for the life of the process and never 0;
    // 0 when nothing is played. pan is clamped to [-1, 1], gain to [0, 1]; a pitch that is not
    // a positive number plays at 1.
    unsigned playEffect(const std::string& filename, bool loop = false, float pitch = 1.f,
                        float pan = 0.f, float gain = 1.f);
    // Ids of effects that finished or were stopped already are ignored, and so is 0.
    void stopEffect(unsigned id);
    void stopAllEffects();
    void preloadEffect(const std::string& filename);
    void unloadEffect(const std::string& filename);
    // Clamped to [0, 1]; scales every effect, playing or to come.
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }

    // [SECTION] Background music
    void playBackgroundMusic(const std::string& filename, bool loop = false);
    // With releaseData the decoded track is dropped too; otherwise a later play of the same
    // file starts without loading it again.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // Playing and not paused.
    bool isBackgroundMusicPlaying() const;
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }

private:
    AudioEngine();
    ~AudioEngine();

    // The full path of an existing file, or empty after logging the name once.
    std::string resolve(const std::string& filename);

    std::unique_ptr<AudioBackend> backend_;
    std::unordered_set<std::string> reportedMissing_;
    unsigned lastEffectId_ = 0;
    float effectsVolume_ = 1.f;
    float musicVolume_ = 1.f;
};

}  // namespace engine
