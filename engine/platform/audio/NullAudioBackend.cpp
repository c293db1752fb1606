/*
 * Logs audio calls instead of playing sound, while tracking which effect ids and what music state
 * a caller would expect. Mutating methods first append an entry through record(), then fill in
 * extra fields on that last entry and update the playing state.
 */
#include "engine/platform/audio/NullAudioBackend.h"

namespace engine {

void NullAudioBackend::record(Call::Kind kind, const std::string& path, unsigned id) {
    Call call;
    call.kind = kind;
    call.path = path;
    call.id = id;
    // Fields not passed here keep their defaults until the caller sets them through calls_.back().
    calls_.push_back(call);
}

bool NullAudioBackend::preloadEffect(const std::string& path) {
    record(Call::Kind::PreloadEffect, path);
    return true;
}

void NullAudioBackend::unloadEffect(const std::string& path) {
    record(Call::Kind::UnloadEffect, path);
    for (auto it = playing_.begin(); it != playing_.end();) {
        // erase() returns the following iterator, so the loop advances exactly once either way and
        // drops every instance of the path.
        it = it->second == path ? playing_.erase(it) : std::next(it);
    }
}

bool NullAudioBackend::playEffect(unsigned id, const std::string& path, bool loop, float pitch,
                                  float pan, float gain) {
    record(Call::Kind::PlayEffect, path, id);
    // The reference is valid only until the next record(), which may reallocate the vector.
    Call& call = calls_.back();
    call.loop = loop;
    call.pitch = pitch;
    call.pan = pan;
    call.gain = gain;
    playing_[id] = path;
    return true;
}

void NullAudioBackend::stopEffect(unsigned id) {
    record(Call::Kind::StopEffect, {}, id);
    playing_.erase(id);
}

void NullAudioBackend::stopAllEffects() {
    record(Call::Kind::StopAllEffects);
    playing_.clear();
}

void NullAudioBackend::setEffectsVolume(float volume) {
    record(Call::Kind::SetEffectsVolume);
    calls_.back().gain = volume;
}

bool NullAudioBackend::playMusic(const std::string& path, bool loop) {
    record(Call::Kind::PlayMusic, path);
    calls_.back().loop = loop;
    musicState_ = MusicState::Playing;
    return true;
}

void NullAudioBackend::stopMusic(bool releaseData) {
    record(Call::Kind::StopMusic);
    calls_.back().loop = releaseData;
    musicState_ = MusicState::Stopped;
}

void NullAudioBackend::pauseMusic() {
    record(Call::Kind::PauseMusic);
    // Pausing stopped music is recorded but changes nothing, so a later resume cannot start it.
    if (musicState_ == MusicState::Playing) {
        musicState_ = MusicState::Paused;
    }
}

void NullAudioBackend::resumeMusic() {
    record(Call::Kind::ResumeMusic);
    // Only paused music resumes; stopped music stays stopped.
    if (musicState_ == MusicState::Paused) {
        musicState_ = MusicState::Playing;
    }
}

void NullAudioBackend::setMusicVolume(float volume) {
    record(Call::Kind::SetMusicVolume);
    calls_.back().gain = volume;
}

}  // namespace engine
