/*
 * Keeps the process's VM pointer in an atomic and derives each thread's JNI environment from it.
 * Threads attached here are marked in a thread-local object that detaches them when they end.
 */
#include "engine/platform/android/jni/JavaVmThread.h"

#include <atomic>
#include <cstdio>

namespace engine {

namespace {

std::atomic<JavaVM*> gVm{nullptr};

// Detaches only a thread that env attached. One that Java created, or other code attached, keeps
// attachedHere false and is left alone.
struct Attachment {
    bool attachedHere = false;
    ~Attachment() {
        JavaVM* vm = gVm.load();
        if (attachedHere && vm != nullptr) {
            vm->DetachCurrentThread();
        }
    }
};
thread_local Attachment tAttachment;

}  // namespace

void JavaVmThread::setVm(JavaVM* vm) {
    gVm.store(vm);
}

JavaVM* JavaVmThread::vm() {
    return gVm.load();
}

JNIEnv* JavaVmThread::env() {
    JavaVM* vm = gVm.load();
    if (vm == nullptr) {
        return nullptr;
    }
    void* env = nullptr;
    const jint status = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (status == JNI_OK) {
        return static_cast<JNIEnv*>(env);
    }
    // Attaching helps only a detached thread; another status, such as an unsupported JNI version,
    // is final.
    if (status != JNI_EDETACHED) {
        return nullptr;
    }
    // The out-parameter is JNIEnv** in Android's jni.h and void** in the JDK's.
    JNIEnv* attached = nullptr;
#ifdef __ANDROID__
    if (vm->AttachCurrentThread(&attached, nullptr) != JNI_OK) {
        return nullptr;
    }
#else
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) != JNI_OK) {
        return nullptr;
    }
#endif
    // Set only after a successful attach, so the destructor never detaches without one.
    tAttachment.attachedHere = true;
    return attached;
}

bool JavaVmThread::clearException(JNIEnv* env, const char* what) {
    if (env == nullptr || !env->ExceptionCheck()) {
        return false;
    }
    env->ExceptionDescribe();
    env->ExceptionClear();
    std::fprintf(stderr, "jni: exception in %s\n", what);
    return true;
}

}  // namespace engine
