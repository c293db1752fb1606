/*
 * Receives the Java host's calls and passes them to one lazily made GameSurface, or to the file,
 * device and audio services. setFactories comes first, since the first surface call builds the
 * surface from the stored factories; registerNatives then records the VM and binds the functions.
 * Each native checks its thread through onGlThread, except surfaceCreated, which claims the thread
 * instead. reset drops both the surface and the claim, so the next native to arrive sets the
 * thread anew.
 */
#include "engine/platform/android/jni/SurfaceNatives.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/AudioEngine.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PackagedFiles.h"
#include "engine/platform/android/MotionEventTouches.h"
#include "engine/platform/android/jni/JavaAudioBackend.h"
#include "engine/platform/android/jni/JavaVmThread.h"

namespace engine {

namespace {

GameSurface::ApplicationFactory gMakeApplication;
GameSurface::BackendFactory gMakeBackend;
std::unique_ptr<GameSurface> gSurface;

// The thread every native must run on: the first one that called any of them, or the one
// that last delivered a new surface (a recreated activity brings a new GL thread).
std::mutex gThreadMutex;
bool gHasThread = false;
std::thread::id gGlThread;

// Overwrites an earlier claim, so from here on calls from the previous GL thread are refused.
void claimGlThread() {
    std::lock_guard<std::mutex> lock(gThreadMutex);
    gHasThread = true;
    gGlThread = std::this_thread::get_id();
}

// Not a pure test: when no thread is claimed yet, the caller becomes the GL thread and passes. The
// mutex makes that check and claim one step, so two threads arriving together cannot both win.
bool onGlThread(const char* native) {
    std::lock_guard<std::mutex> lock(gThreadMutex);
    const std::thread::id self = std::this_thread::get_id();
    if (!gHasThread) {
        gHasThread = true;
        gGlThread = self;
    }
    if (self != gGlThread) {
        std::fprintf(stderr, "ZorblixNative.%s called off the GL thread: ignored\n", native);
        return false;
    }
    return true;
}

// Makes the surface on first use and again after reset. gSurface has no lock of its own; the
// natives reach it only after the thread check or claim.
GameSurface& surface() {
    if (!gSurface) {
        gSurface = std::make_unique<GameSurface>(gMakeApplication, gMakeBackend);
    }
    return *gSurface;
}

// Copies the text, so the characters can be released before returning. A null string, or one whose
// characters JNI cannot provide, gives an empty result.
std::string utf8Of(JNIEnv* env, jstring text) {
    if (text == nullptr) {
        return std::string();
    }
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string out = chars != nullptr ? chars : "";
    if (chars != nullptr) {
        env->ReleaseStringUTFChars(text, chars);
    }
    return out;
}

// The app's private files folder holds the key-value store; the resources are the package's.
void JNICALL setPaths(JNIEnv* env, jclass, jstring filesDir, jint densityDpi) {
    if (!onGlThread("nativeSetPaths")) {
        return;
    }
    FileUtils* files = FileUtils::getInstance();
    const std::string writable = utf8Of(env, filesDir);
    // An empty result means no usable folder came in, so the current writable path is kept.
    if (!writable.empty()) {
        files->setWritablePath(writable);
    }
    files->setSearchPaths({PackagedFiles::kPackagedPrefix});
    Device::setDPI(densityDpi);
}

void JNICALL setAudio(JNIEnv* env, jclass, jobject audioHost) {
    if (!onGlThread("nativeSetAudio")) {
        return;
    }
    // Null or an incomplete host leaves the silent back end in place.
    AudioEngine::getInstance()->setBackend(JavaAudioBackend::create(env, audioHost));
}

// Only a GL thread makes surfaces: the caller is the GL thread from now on.
void JNICALL surfaceCreated(JNIEnv*, jclass) {
    // Must come before surface(): a recreated activity brings a new thread, which onGlThread would
    // refuse.
    claimGlThread();
    surface().surfaceCreated();
}

void JNICALL surfaceChanged(JNIEnv*, jclass, jint width, jint height) {
    if (onGlThread("nativeSurfaceChanged")) {
        surface().surfaceChanged(width, height);
    }
}

// False once the game has ended: the host closes the app.
jboolean JNICALL drawFrame(JNIEnv*, jclass, jlong nanoTime) {
    if (!onGlThread("nativeDrawFrame")) {
        // A refused call must not return false, because the host would take that as the end of the
        // game and close the app.
        return JNI_TRUE;
    }
    // Nanoseconds become seconds: 1500000000 gives 1.5.
    return surface().drawFrame(static_cast<double>(nanoTime) * 1e-9) ? JNI_TRUE : JNI_FALSE;
}

void JNICALL setResumed(JNIEnv*, jclass, jboolean resumed) {
    if (onGlThread("nativeSetResumed")) {
        surface().setResumed(resumed == JNI_TRUE);
    }
}

void JNICALL setFocused(JNIEnv*, jclass, jboolean focused) {
    if (onGlThread("nativeSetFocused")) {
        surface().setFocused(focused == JNI_TRUE);
    }
}

// One MotionEvent: the three arrays hold every pointer of the event in the same order.
void JNICALL touch(JNIEnv* env, jclass, jint action, jint actionIndex, jintArray ids,
                   jfloatArray xs, jfloatArray ys) {
    if (!onGlThread("nativeTouch") || ids == nullptr || xs == nullptr || ys == nullptr) {
        return;
    }
    const jsize count = env->GetArrayLength(ids);
    // The arrays are read by one shared index, so unequal lengths would pair an id with no
    // position. An event without pointers is dropped too.
    if (env->GetArrayLength(xs) != count || env->GetArrayLength(ys) != count || count <= 0) {
        return;
    }
    // Pointers beyond kMaxPointers are cut off the end. actionIndex is passed on unchanged, so it
    // can be equal to or above n after a cut.
    const jsize n =
        count < MotionEventTouches::kMaxPointers ? count : MotionEventTouches::kMaxPointers;
    std::vector<jint> idValues(static_cast<size_t>(n));
    std::vector<jfloat> xValues(static_cast<size_t>(n));
    std::vector<jfloat> yValues(static_cast<size_t>(n));
    // The region calls copy into our own buffers, so nothing has to be released afterwards. n is
    // at most the length of each array, which keeps the copies in range.
    env->GetIntArrayRegion(ids, 0, n, idValues.data());
    env->GetFloatArrayRegion(xs, 0, n, xValues.data());
    env->GetFloatArrayRegion(ys, 0, n, yValues.data());
    // jint is not the same type as int in every jni.h, so the ids are converted one by one.
    std::vector<int> idInts(idValues.begin(), idValues.end());
    surface().touch(action, actionIndex, static_cast<int>(n), idInts.data(), xValues.data(),
                    yValues.data());
}

}  // namespace

void SurfaceNatives::setFactories(GameSurface::ApplicationFactory makeApplication,
                                  GameSurface::BackendFactory makeBackend) {
    // Stored for the next surface to be made; one that already exists is not rebuilt.
    gMakeApplication = std::move(makeApplication);
    gMakeBackend = std::move(makeBackend);
}

bool SurfaceNatives::registerNatives(JNIEnv* env, jclass nativeClass) {
    JavaVM* vm = nullptr;
    if (env->GetJavaVM(&vm) != JNI_OK) {
        return false;
    }
    // Recorded before any native is bound, because setAudio needs it: JavaAudioBackend::create
    // returns null while the VM is unknown.
    JavaVmThread::setVm(vm);
    // JNINativeMethod takes char* in the JDK's header and const char* in Android's.
    static char kSetPaths[] = "nativeSetPaths";
    static char kSetPathsSig[] = "(Ljava/lang/String;I)V";
    static char kSetAudio[] = "nativeSetAudio";
    static char kObjectSig[] = "(Ljava/lang/Object;)V";
    static char kCreated[] = "nativeSurfaceCreated";
    static char kVoidSig[] = "()V";
    static char kChanged[] = "nativeSurfaceChanged";
    static char kChangedSig[] = "(II)V";
    static char kDraw[] = "nativeDrawFrame";
    static char kDrawSig[] = "(J)Z";
    static char kResumed[] = "nativeSetResumed";
    static char kFocused[] = "nativeSetFocused";
    static char kBoolSig[] = "(Z)V";
    static char kTouch[] = "nativeTouch";
    static char kTouchSig[] = "(II[I[F[F)V";
    // Each signature must match both the Java declaration and the C++ parameters after the class.
    // For touch, (II[I[F[F)V is action, actionIndex, the int array ids and the float arrays xs and
    // ys. The function pointer cast hides a mismatch from the compiler.
    const JNINativeMethod methods[] = {
        {kSetPaths, kSetPathsSig, reinterpret_cast<void*>(&setPaths)},
        {kSetAudio, kObjectSig, reinterpret_cast<void*>(&setAudio)},
        {kCreated, kVoidSig, reinterpret_cast<void*>(&surfaceCreated)},
        {kChanged, kChangedSig, reinterpret_cast<void*>(&surfaceChanged)},
        {kDraw, kDrawSig, reinterpret_cast<void*>(&drawFrame)},
        {kResumed, kBoolSig, reinterpret_cast<void*>(&setResumed)},
        {kFocused, kBoolSig, reinterpret_cast<void*>(&setFocused)},
        {kTouch, kTouchSig, reinterpret_cast<void*>(&touch)},
    };
    const jint count = static_cast<jint>(sizeof methods / sizeof methods[0]);
    if (env->RegisterNatives(nativeClass, methods, count) != JNI_OK) {
        // A failed registration can leave a Java exception pending; the false result reports it
        // instead.
        env->ExceptionClear();
        return false;
    }
    return true;
}

GameSurface* SurfaceNatives::surface() {
    return gSurface.get();
}

void SurfaceNatives::reset() {
    // The surface is torn down before the lock is taken, so its destructor never runs while
    // gThreadMutex is held.
    gSurface.reset();
    std::lock_guard<std::mutex> lock(gThreadMutex);
    gHasThread = false;
}

}  // namespace engine
