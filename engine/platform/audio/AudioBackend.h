#pragma once

#include <string>

namespace engine {

// What AudioEngine needs from a sound system. Paths arrive resolved to existing files; effect
// ids are chosen by AudioEngine (never 0) and name one playing instance. Main thread only.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // [SECTION] Effects
    // Decodes and keeps the sound so a later play starts without delay; false when it cannot
    // be decoded.
    virtual bool preloadEffect(const std::string& path) = 0;
    // Stops the sound's playing instances and forgets its data.
    virtual void unloadEffect(const std::string& path) = 0;
    // pan in [-1, 1] (left to right), gain in [0, 1], pitch > 0 (1 = as recorded). False when
    // nothing is played.
    virtual bool playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan,
                            float gain) = 0;
    // Unknown or finished ids are ignored.
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    // Scales every effect, playing or to come; in [0, 1].
    virtual void setEffectsVolume(float volume) = 0;

    // [SECTION] Background music (one track at a time)
    // Replaces whatever music was playing; false when nothing is played.
    virtual bool playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic(bool releaseData) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // Playing and not paused.
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;
};

}  // namespace engine
