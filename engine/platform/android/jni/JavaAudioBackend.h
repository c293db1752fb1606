#pragma once

#include <jni.h>

#include <memory>
#include <string>

#include "engine/platform/audio/AudioBackend.h"

namespace engine {

// The sound of Android builds: every AudioBackend call becomes a call of the same-named
// method of the Java audio host (com.zorblix.engine.AudioHost: SoundPool for effects,
// MediaPlayer for music), so the platform decodes WAV and MP3 and no decoder ships in the
// library. A path inside the package crosses as its package name with packaged = true.
// Main (GL) thread only, like every AudioBackend.
class JavaAudioBackend : public AudioBackend {
public:
    // One host method: its name and JNI signature.
    struct Method {
        const char* name;
        const char* signature;
    };
    // Every method the backend calls, in a fixed order.
    static const Method kMethods[];
    static const int kMethodCount;

    // Null when the VM is not known yet, host is null, or the host lacks a method (logged).
    static std::unique_ptr<JavaAudioBackend> create(JNIEnv* env, jobject host);
    ~JavaAudioBackend() override;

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
    struct Ids;
    JavaAudioBackend(jobject host, std::unique_ptr<Ids> ids);

    jobject host_;  // global reference
    std::unique_ptr<Ids> ids_;
};

}  // namespace engine
