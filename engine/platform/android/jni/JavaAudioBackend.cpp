/*
 * Plays sound by calling methods of a Java object over JNI. create looks up the ID of each host
 * method once and takes a global reference to the host; later calls pick their ID by MethodIndex.
 * A call gets the current thread's environment from JavaVmThread, turns a path, if it has one,
 * into a flag and a Java string through hostPath, calls the host and clears whatever it threw.
 * Without an environment a call does nothing, and those that return a value report false.
 * JavaVmThread::setVm must have run before create.
 */
#include "engine/platform/android/jni/JavaAudioBackend.h"

#include <cstdio>

#include "engine/platform/PackagedFiles.h"
#include "engine/platform/android/jni/JavaVmThread.h"

namespace engine {

namespace {

// The values index both kMethods and Ids::method, so a new entry goes at the same position here
// and in kMethods. kCount stays last: it is the number of methods and the size of the ID array.
enum MethodIndex {
    kPreload,
    kUnload,
    kPlayEffect,
    kStopEffect,
    kStopAllEffects,
    kSetEffectsVolume,
    kPlayMusic,
    kStopMusic,
    kPauseMusic,
    kResumeMusic,
    kIsMusicPlaying,
    kSetMusicVolume,
    kCount
};

// A resolved path as the host opens it: a package name (AssetManager) or a file path.
struct HostPath {
    jboolean packaged = JNI_FALSE;
    jstring name = nullptr;  // local reference
};

// The caller deletes the local reference in name once its host call is done. A path outside the
// package crosses with its full text, and packaged stays JNI_FALSE.
HostPath hostPath(JNIEnv* env, const std::string& path) {
    HostPath out;
    std::string name;
    if (PackagedFiles::toPackageName(path, &name)) {
        out.packaged = JNI_TRUE;
    } else {
        name = path;
    }
    // Resource names are ASCII; NewStringUTF's modified UTF-8 equals UTF-8 there.
    out.name = env->NewStringUTF(name.c_str());
    return out;
}

}  // namespace

// Rows stand in MethodIndex order. A signature lists the argument types, then the return type:
// (IZLjava/lang/String;ZFFF)Z takes the int id, the packaged flag, the name, the loop flag and the
// floats pitch, pan and gain, and returns a boolean. The variadic JNI calls below are not checked
// against it by the compiler, so a signature and its call must change together.
const JavaAudioBackend::Method JavaAudioBackend::kMethods[] = {
    {"preloadEffect", "(ZLjava/lang/String;)Z"},
    {"unloadEffect", "(ZLjava/lang/String;)V"},
    {"playEffect", "(IZLjava/lang/String;ZFFF)Z"},
    {"stopEffect", "(I)V"},
    {"stopAllEffects", "()V"},
    {"setEffectsVolume", "(F)V"},
    {"playMusic", "(ZLjava/lang/String;Z)Z"},
    {"stopMusic", "(Z)V"},
    {"pauseMusic", "()V"},
    {"resumeMusic", "()V"},
    {"isMusicPlaying", "()Z"},
    {"setMusicVolume", "(F)V"},
};
const int JavaAudioBackend::kMethodCount = kCount;
// Catches a missing or extra row at compile time, but not two rows in the wrong order.
static_assert(sizeof(JavaAudioBackend::kMethods) / sizeof(JavaAudioBackend::kMethods[0]) == kCount,
              "one entry per method index");

struct JavaAudioBackend::Ids {
    jmethodID method[kCount] = {};
};

std::unique_ptr<JavaAudioBackend> JavaAudioBackend::create(JNIEnv* env, jobject host) {
    // Later calls get their environment from JavaVmThread, so without a known VM the backend could
    // never reach the host.
    if (env == nullptr || host == nullptr || JavaVmThread::vm() == nullptr) {
        return nullptr;
    }
    auto ids = std::make_unique<Ids>();
    jclass hostClass = env->GetObjectClass(host);
    for (int i = 0; i < kCount; ++i) {
        ids->method[i] = env->GetMethodID(hostClass, kMethods[i].name, kMethods[i].signature);
        if (ids->method[i] == nullptr) {
            // A failed lookup leaves a Java exception pending, and few JNI calls are allowed until
            // it is cleared.
            env->ExceptionClear();
            std::fprintf(stderr, "audio: the host has no %s%s\n", kMethods[i].name,
                         kMethods[i].signature);
            env->DeleteLocalRef(hostClass);
            return nullptr;
        }
    }
    env->DeleteLocalRef(hostClass);
    // A local reference would end with the native call that received it, hence the global one. It
    // also keeps the host's class loaded, which the method IDs need to stay valid.
    return std::unique_ptr<JavaAudioBackend>(
        new JavaAudioBackend(env->NewGlobalRef(host), std::move(ids)));
}

JavaAudioBackend::JavaAudioBackend(jobject host, std::unique_ptr<Ids> ids)
    : host_(host), ids_(std::move(ids)) {}

JavaAudioBackend::~JavaAudioBackend() {
    if (JNIEnv* env = JavaVmThread::env()) {
        env->DeleteGlobalRef(host_);
    }
}

bool JavaAudioBackend::preloadEffect(const std::string& path) {
    JNIEnv* env = JavaVmThread::env();
    if (env == nullptr) {
        return false;
    }
    HostPath p = hostPath(env, path);
    const jboolean ok = env->CallBooleanMethod(host_, ids_->method[kPreload], p.packaged, p.name);
    // Deleted by hand because a natively attached thread keeps its local references until it
    // detaches. JNI allows this call while an exception is pending, so it may come before
    // clearException.
    env->DeleteLocalRef(p.name);
    // clearException stands first so that it runs even when ok is false; a pending exception would
    // otherwise reach the next JNI call. After an exception ok means nothing.
    return !JavaVmThread::clearException(env, "AudioHost.preloadEffect") && ok == JNI_TRUE;
}

void JavaAudioBackend::unloadEffect(const std::string& path) {
    JNIEnv* env = JavaVmThread::env();
    if (env == nullptr) {
        return;
    }
    HostPath p = hostPath(env, path);
    env->CallVoidMethod(host_, ids_->method[kUnload], p.packaged, p.name);
    env->DeleteLocalRef(p.name);
    JavaVmThread::clearException(env, "AudioHost.unloadEffect");
}

bool JavaAudioBackend::playEffect(unsigned id, const std::string& path, bool loop, float pitch,
                                  float pan, float gain) {
    JNIEnv* env = JavaVmThread::env();
    if (env == nullptr) {
        return false;
    }
    HostPath p = hostPath(env, path);
    // The cast keeps the id's bits, so 4294967295 arrives as -1. stopEffect casts the same way, so
    // both calls name an instance by the same Java int.
    const jboolean ok =
        env->CallBooleanMethod(host_, ids_->method[kPlayEffect], static_cast<jint>(id), p.packaged,
                               p.name, loop ? JNI_TRUE : JNI_FALSE, static_cast<jfloat>(pitch),
                               static_cast<jfloat>(pan), static_cast<jfloat>(gain));
    env->DeleteLocalRef(p.name);
    return !JavaVmThread::clearException(env, "AudioHost.playEffect") && ok == JNI_TRUE;
}

void JavaAudioBackend::stopEffect(unsigned id) {
    if (JNIEnv* env = JavaVmThread::env()) {
        env->CallVoidMethod(host_, ids_->method[kStopEffect], static_cast<jint>(id));
        JavaVmThread::clearException(env, "AudioHost.stopEffect");
    }
}

void JavaAudioBackend::stopAllEffects() {
    if (JNIEnv* env = JavaVmThread::env()) {
        env->CallVoidMethod(host_, ids_->method[kStopAllEffects]);
        JavaVmThread::clearException(env, "AudioHost.stopAllEffects");
    }
}

void JavaAudioBackend::setEffectsVolume(float volume) {
    if (JNIEnv* env = JavaVmThread::env()) {
        env->CallVoidMethod(host_, ids_->method[kSetEffectsVolume], static_cast<jfloat>(volume));
        JavaVmThread::clearException(env, "AudioHost.setEffectsVolume");
    }
}

bool JavaAudioBackend::playMusic(const std::string& path, bool loop) {
    JNIEnv* env = JavaVmThread::env();
    if (env == nullptr) {
        return false;
    }
    HostPath p = hostPath(env, path);
    const jboolean ok = env->CallBooleanMethod(host_, ids_->method[kPlayMusic], p.packaged, p.name,
                                               loop ? JNI_TRUE : JNI_FALSE);
    env->DeleteLocalRef(p.name);
    return !JavaVmThread::clearException(env, "AudioHost.playMusic") && ok == JNI_TRUE;
}

void JavaAudioBackend::stopMusic(bool releaseData) {
    if (JNIEnv* env = JavaVmThread::env()) {
        env->CallVoidMethod(host_, ids_->method[kStopMusic], releaseData ? JNI_TRUE : JNI_FALSE);
        JavaVmThread::clearException(env, "AudioHost.stopMusic");
    }
}

void JavaAudioBackend::pauseMusic() {
    if (JNIEnv* env = JavaVmThread::env()) {
        env->CallVoidMethod(host_, ids_->method[kPauseMusic]);
        JavaVmThread::clearException(env, "AudioHost.pauseMusic");
    }
}

void JavaAudioBackend::resumeMusic() {
    if (JNIEnv* env = JavaVmThread::env()) {
        env->CallVoidMethod(host_, ids_->method[kResumeMusic]);
        JavaVmThread::clearException(env, "AudioHost.resumeMusic");
    }
}

bool JavaAudioBackend::isMusicPlaying() const {
    JNIEnv* env = JavaVmThread::env();
    if (env == nullptr) {
        return false;
    }
    // The host is asked each time; no playing state is kept on this side that could drift from the
    // player's.
    const jboolean playing = env->CallBooleanMethod(host_, ids_->method[kIsMusicPlaying]);
    return !JavaVmThread::clearException(env, "AudioHost.isMusicPlaying") && playing == JNI_TRUE;
}

void JavaAudioBackend::setMusicVolume(float volume) {
    if (JNIEnv* env = JavaVmThread::env()) {
        env->CallVoidMethod(host_, ids_->method[kSetMusicVolume], static_cast<jfloat>(volume));
        JavaVmThread::clearException(env, "AudioHost.setMusicVolume");
    }
}

}  // namespace engine
