#pragma once

#include <memory>
#include <string>

#include "engine/platform/audio/AudioBackend.h"

namespace engine {

// Plays effects and music through SDL2_mixer on the default audio device (WAV, MP3 and what
// else the installed SDL2_mixer decodes). SDL_mixer is process-wide, so at most one instance
// may exist at a time.
//
// SDL_mixer has no per-channel playback rate, so the pitch of an effect is ignored.
class SdlMixerAudioBackend : public AudioBackend {
public:
    // Opens the audio device; null (with the reason logged) when there is none.
    static std::unique_ptr<SdlMixerAudioBackend> open();
    // open(), or, on a machine without sound, the null back end after one log line.
    static std::unique_ptr<AudioBackend> openOrNull();

    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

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
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;

private:
    struct State;

    SdlMixerAudioBackend();

    std::unique_ptr<State> state_;  // keeps SDL types out of this header
};

}  // namespace engine
