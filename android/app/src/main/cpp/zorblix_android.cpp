// Entry of the app's native library. When the VM loads it, this sends the process's standard
// streams to the system log, tells the engine's Android layer what it runs (the game, drawn
// with GLES2), and binds the native methods of the Java host's two classes: QvUtil (the
// framework's host bridge) and ZorblixNative (surface, life cycle, touches, assets, sound).
#include <jni.h>

#include <memory>

#include "engine/platform/android/jni/SurfaceNatives.h"
#include "engine/platform/android/ndk/AssetManagerFiles.h"
#include "engine/platform/android/ndk/LogcatRedirect.h"
#include "engine/render/gl/GLES2RenderBackend.h"
#include "game/app/AppDelegate.h"
#include "qvos/android/qv_jni.h"

namespace {

// Binds one class's natives with `bind`; false (with the Java error cleared) when the class
// is missing or refused them.
template <typename Bind>
bool bindClass(JNIEnv* env, const char* className, Bind bind) {
    jclass found = env->FindClass(className);
    if (found == nullptr) {
        env->ExceptionClear();
        return false;
    }
    const bool ok = bind(env, found);
    env->DeleteLocalRef(found);
    return ok;
}

}  // namespace

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    engine::LogcatRedirect::start("zorblix");
    void* raw = nullptr;
    if (vm->GetEnv(&raw, JNI_VERSION_1_6) != JNI_OK) {
        return JNI_ERR;
    }
    JNIEnv* env = static_cast<JNIEnv*>(raw);
    engine::SurfaceNatives::setFactories(
        [] { return std::unique_ptr<engine::Application>(new AppDelegate()); },
        [] { return std::unique_ptr<engine::RenderBackend>(new engine::GLES2RenderBackend()); });
    const bool bound = bindClass(env, QV_JNI_QVUTIL_CLASS, qv_jniRegisterNatives) &&
                       bindClass(env, engine::SurfaceNatives::kClassName,
                                 engine::SurfaceNatives::registerNatives) &&
                       bindClass(env, engine::SurfaceNatives::kClassName,
                                 engine::AssetManagerFiles::registerNatives);
    return bound ? JNI_VERSION_1_6 : JNI_ERR;
}
