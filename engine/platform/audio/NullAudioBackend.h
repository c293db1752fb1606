#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/platform/audio/AudioBackend.h"

namespace engine {

// A sound system that makes no sound: it records every call it receives, in order, and keeps
// just enough state (playing effect ids, music playing or paused) to answer queries the way a
// real one would. The default back end, and what tests inspect.
class NullAudioBackend : public AudioBackend {
public:
    struct Call {
        enum class Kind {
            PreloadEffect,
            UnloadEffect,
            PlayEffect,
            StopEffect,
            StopAllEffects,
            SetEffectsVolume,
            PlayMusic,
            StopMusic,
            PauseMusic,
            ResumeMusic,
            SetMusicVolume,
        };
        Kind kind = Kind::PlayEffect;
        std::string path;
        bool loop = false;  // for StopMusic: whether the data was released
        float pitch = 0.f;
        float pan = 0.f;
        float gain = 0.f;  // for the two volume calls: the volume
        unsigned id = 0;
    };

    bool preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    bool playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan,
                    float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;

    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return musicState_ == MusicState::Playing; }
    void setMusicVolume(float volume) override;

    const std::vector<Call>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    // Effects never finish on their own here: an id plays until it is stopped or unloaded.
    bool isEffectPlaying(unsigned id) const { return playing_.count(id) != 0; }
    bool isMusicPaused() const { return musicState_ == MusicState::Paused; }

private:
    enum class MusicState { Stopped, Playing, Paused };

    void record(Call::Kind kind, const std::string& path = {}, unsigned id = 0);

    std::vector<Call> calls_;
    std::map<unsigned, std::string> playing_;  // effect id to its path
    MusicState musicState_ = MusicState::Stopped;
};

}  // namespace engine
