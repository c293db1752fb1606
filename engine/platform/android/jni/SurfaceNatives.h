#pragma once

#include <jni.h>

#include "engine/platform/android/GameSurface.h"

namespace engine {

// The native methods of the Java class com.zorblix.engine.ZorblixNative: the app's paths and
// screen density, the audio host, the GL surface's callbacks, the activity's life cycle and
// the view's touches, all handed to one GameSurface, which lives as long as the process: an
// activity made again (by the system) finds the game where it was and only rebuilds the GL
// context. The Java host runs every native on its GL thread; as a second line of defence a
// call that arrives on another thread than the GL thread (the first caller, or the one that
// made the latest surface) is refused and logged, never run.
class SurfaceNatives {
public:
    static constexpr const char* kClassName = "com/zorblix/engine/ZorblixNative";

    // What the surface launches and draws with; set by the host library before the Java side
    // can call anything (JNI_OnLoad).
    static void setFactories(GameSurface::ApplicationFactory makeApplication,
                             GameSurface::BackendFactory makeBackend);
    // Binds the natives to the class; false when JNI refused them.
    static bool registerNatives(JNIEnv* env, jclass nativeClass);
    // The surface the natives drive, null until the first surface callback (tests).
    static GameSurface* surface();
    // Drops the surface (tearing the game down) and forgets the GL thread (tests, exit).
    static void reset();
};

}  // namespace engine
