/*
 * Plays effects and one music track through SDL_mixer. Effects are decoded once into a cache of
 * chunks and started on a free mixer channel, and two vectors indexed by channel remember the id
 * and gain last used there, which is how stops and volume changes find their target. The channel
 * pool grows on demand up to a limit. Music is kept as a loaded track with its path, so replaying
 * the same path skips loading. open() starts the SDL audio parts and the destructor takes them
 * down again.
 */
#include "engine/platform/audio/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/platform/audio/NullAudioBackend.h"

namespace engine {

namespace {

constexpr int kInitialChannels = 16;
// Beyond this many simultaneous effects a new one is not played rather than growing further.
constexpr int kMaxChannels = 256;

void logLine(const std::string& text) {
    std::fprintf(stderr, "AudioEngine: %s\n", text.c_str());
}

int toMixerVolume(float volume) {
    // Clamping matters because SDL_mixer takes a negative volume as a query and changes nothing.
    // Adding 0.5 rounds to nearest: with a maximum of 128, 0.3 gives 38.4 + 0.5, cut to 38.
    return static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

struct SdlMixerAudioBackend::State {
    // Owns the chunks; they are raw pointers released by unloadEffect() or the destructor.
    std::unordered_map<std::string, Mix_Chunk*> chunks;
    std::unordered_set<std::string> reportedUndecodable;
    // Entries are not reset when an effect ends by itself; the next effect on the channel
    // overwrites them. 0 means no owner. Both vectors keep the same length.
    std::vector<unsigned> channelOwner;  // effect id last started on each channel
    std::vector<float> channelGain;
    float effectsVolume = 1.f;
    Mix_Music* music = nullptr;
    std::string musicPath;
    float musicVolume = 1.f;

    void reportOnce(const std::string& path) {
        // insert() reports true only the first time, so a broken file played repeatedly is logged
        // once.
        if (reportedUndecodable.insert(path).second) {
            logLine("cannot decode " + path + ": " + Mix_GetError());
        }
    }

    Mix_Chunk* chunkFor(const std::string& path) {
        auto it = chunks.find(path);
        if (it != chunks.end()) {
            return it->second;
        }
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) {
            // Failures are not cached: a later call tries to load the file again.
            reportOnce(path);
            return nullptr;
        }
        chunks.emplace(path, chunk);
        return chunk;
    }

    int channelCount() const { return static_cast<int>(channelOwner.size()); }

    void allocateChannels(int count) {
        // Sized by what the mixer granted, not by what was asked, so each index has a real
        // channel.
        const int granted = Mix_AllocateChannels(count);
        channelOwner.resize(static_cast<size_t>(granted), 0);
        channelGain.resize(static_cast<size_t>(granted), 1.f);
    }
};

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logLine(std::string("no audio device: ") + SDL_GetError());
        return nullptr;
    }
    // MP3 support may come from a plug-in; without it MP3 files fail one by one (and are
    // logged), WAV still plays.
    Mix_Init(MIX_INIT_MP3);
    // 44100 Hz stereo with buffers of 1024 frames, about 23 ms of sound each.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logLine(std::string("cannot open the audio device: ") + Mix_GetError());
        // No backend object exists yet, so its destructor cannot undo the steps above; this does.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlMixerAudioBackend> backend(new SdlMixerAudioBackend());
    backend->state_->allocateChannels(kInitialChannels);
    return backend;
}

std::unique_ptr<AudioBackend> SdlMixerAudioBackend::openOrNull() {
    if (auto backend = open()) {
        return backend;
    }
    logLine("sound is off for this run");
    return std::make_unique<NullAudioBackend>();
}

SdlMixerAudioBackend::SdlMixerAudioBackend() : state_(std::make_unique<State>()) {}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    // Playback stops first, then chunks and music are freed, and only then is the device closed,
    // because freeing them needs the mixer still open.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& entry : state_->chunks) {
        Mix_FreeChunk(entry.second);
    }
    if (state_->music) {
        Mix_FreeMusic(state_->music);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// [SECTION] Effects

bool SdlMixerAudioBackend::preloadEffect(const std::string& path) {
    return state_->chunkFor(path) != nullptr;
}

void SdlMixerAudioBackend::unloadEffect(const std::string& path) {
    auto it = state_->chunks.find(path);
    if (it == state_->chunks.end()) {
        return;
    }
    // Halts every channel still playing the chunk before freeing it.
    Mix_FreeChunk(it->second);
    state_->chunks.erase(it);
}

bool SdlMixerAudioBackend::playEffect(unsigned id, const std::string& path, bool loop,
                                      float /*pitch*/, float pan, float gain) {
    State& s = *state_;
    Mix_Chunk* chunk = s.chunkFor(path);
    if (!chunk) {
        return false;
    }
    // Channel -1 asks for the first free one, and the result is negative when all are busy. The
    // loop argument counts extra repeats: 0 plays once, -1 repeats for ever.
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 && s.channelCount() < kMaxChannels) {
        // Doubles the pool, 16, 32, 64 and so on up to 256, then tries once more. Channels already
        // playing are kept.
        s.allocateChannels(std::min(kMaxChannels, s.channelCount() * 2));
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0 || channel >= s.channelCount()) {
        return false;
    }
    s.channelOwner[static_cast<size_t>(channel)] = id;
    s.channelGain[static_cast<size_t>(channel)] = gain;
    // The raw gain is stored apart from the scaled one, so setEffectsVolume() can rescale later.
    // Gain 0.5 at effects volume 0.5 gives mixer volume 32.
    Mix_Volume(channel, toMixerVolume(gain * s.effectsVolume));
    // Linear balance: the far side fades out as pan moves towards the near one. 255 on both
    // sides removes the effect, so a reused channel never keeps an old balance.
    const float p = std::clamp(pan, -1.f, 1.f);
    // At pan 0.5 the left side gets 128 and the right stays at 255.
    const auto left = static_cast<Uint8>(255.f * (p > 0.f ? 1.f - p : 1.f) + 0.5f);
    const auto right = static_cast<Uint8>(255.f * (p < 0.f ? 1.f + p : 1.f) + 0.5f);
    Mix_SetPanning(channel, left, right);
    return true;
}

void SdlMixerAudioBackend::stopEffect(unsigned id) {
    State& s = *state_;
    for (int channel = 0; channel < s.channelCount(); ++channel) {
        // Id 0 would match channels without an owner, so callers must not use it as an effect id.
        if (s.channelOwner[static_cast<size_t>(channel)] == id) {
            s.channelOwner[static_cast<size_t>(channel)] = 0;
            Mix_HaltChannel(channel);
        }
    }
}

void SdlMixerAudioBackend::stopAllEffects() {
    Mix_HaltChannel(-1);
    std::fill(state_->channelOwner.begin(), state_->channelOwner.end(), 0u);
}

void SdlMixerAudioBackend::setEffectsVolume(float volume) {
    State& s = *state_;
    s.effectsVolume = volume;
    for (int channel = 0; channel < s.channelCount(); ++channel) {
        Mix_Volume(channel, toMixerVolume(s.channelGain[static_cast<size_t>(channel)] * volume));
    }
}

// [SECTION] Music

bool SdlMixerAudioBackend::playMusic(const std::string& path, bool loop) {
    State& s = *state_;
    if (!s.music || s.musicPath != path) {
        // The old track is stopped and freed before the new one loads, so a failed load leaves
        // silence, with music null and the path empty.
        Mix_HaltMusic();
        if (s.music) {
            Mix_FreeMusic(s.music);
            s.music = nullptr;
        }
        s.musicPath.clear();
        s.music = Mix_LoadMUS(path.c_str());
        if (!s.music) {
            s.reportOnce(path);
            return false;
        }
        s.musicPath = path;
    }
    Mix_VolumeMusic(toMixerVolume(s.musicVolume));
    // Mix_PlayMusic counts plays: 1 is once, -1 for ever.
    return Mix_PlayMusic(s.music, loop ? -1 : 1) == 0;
}

void SdlMixerAudioBackend::stopMusic(bool releaseData) {
    State& s = *state_;
    Mix_HaltMusic();
    // Without releaseData the track stays loaded and a playMusic() of the same path restarts it at
    // once.
    if (releaseData && s.music) {
        Mix_FreeMusic(s.music);
        s.music = nullptr;
        s.musicPath.clear();
    }
}

void SdlMixerAudioBackend::pauseMusic() {
    Mix_PauseMusic();
}

void SdlMixerAudioBackend::resumeMusic() {
    Mix_ResumeMusic();
}

bool SdlMixerAudioBackend::isMusicPlaying() const {
    // Mix_PlayingMusic stays non-zero while music is paused, hence the second test.
    return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void SdlMixerAudioBackend::setMusicVolume(float volume) {
    state_->musicVolume = volume;
    Mix_VolumeMusic(toMixerVolume(volume));
}

}  // namespace engine
