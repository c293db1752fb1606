// The native methods of the Java host class QvUtil, exported under their JNI names
// (Java_com_zorblix_engine_QvUtil_*) and registrable through qv_jniRegisterNatives.

#include "qvos/android/qv_jni.h"

#include "engine/director/Director.h"
#include "qvos/core/qv_app_settings.h"
#include "qvos/core/qv_base64.h"
#include "qvos/core/qv_string.h"

// Sets the never-rate flag of this app version; defined by the ads and rating module (the
// test executable defines its own to observe the call).
void qv_setNeverRate();

namespace {

// The identifiers are kept in the framework's scrambled form; the host gets them in clear.
jstring decodedIdentifier(JNIEnv* env, const std::string& scrambled) {
    return qv_jniNewStringUtf8(env, qv_gbkToUtf8(qv_base64DecodeString(scrambled)));
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_zorblix_engine_QvUtil_nativeInitOnGL(JNIEnv* env, jclass,
                                                                     jobject util) {
    qv_jniInit(env, util);
}

JNIEXPORT void JNICALL Java_com_zorblix_engine_QvUtil_nativePauseOnGL(JNIEnv*, jclass) {
    engine::Director::getInstance().pause();
}

JNIEXPORT void JNICALL Java_com_zorblix_engine_QvUtil_nativeResumeOnGL(JNIEnv*, jclass) {
    engine::Director::getInstance().resume();
}

// The three id queries come on the Android UI thread; the getters may run the game's
// settings callback there first.
JNIEXPORT jstring JNICALL Java_com_zorblix_engine_QvUtil_nativeGetCBAppIDOnUI(JNIEnv* env, jclass) {
    return decodedIdentifier(env, qv_get_cb_key());
}

JNIEXPORT jstring JNICALL Java_com_zorblix_engine_QvUtil_nativeGetCBAppSignatureOnUI(JNIEnv* env,
                                                                                     jclass) {
    return decodedIdentifier(env, qv_get_cb_sign());
}

JNIEXPORT jstring JNICALL Java_com_zorblix_engine_QvUtil_nativeGetAdmobIDUI(JNIEnv* env, jclass) {
    return decodedIdentifier(env, qv_get_admob_key());
}

JNIEXPORT void JNICALL Java_com_zorblix_engine_QvUtil_doNeverRateGL(JNIEnv*, jclass) {
    qv_setNeverRate();
}

}  // extern "C"

bool qv_jniRegisterNatives(JNIEnv* env, jclass hostClass) {
    // JNINativeMethod takes char* in the JDK's header and const char* in Android's.
    static char kInit[] = "nativeInitOnGL";
    static char kInitSig[] = "(Lcom/zorblix/engine/QvUtil;)V";
    static char kPause[] = "nativePauseOnGL";
    static char kResume[] = "nativeResumeOnGL";
    static char kVoidSig[] = "()V";
    static char kCbId[] = "nativeGetCBAppIDOnUI";
    static char kCbSign[] = "nativeGetCBAppSignatureOnUI";
    static char kAdmob[] = "nativeGetAdmobIDUI";
    static char kStringSig[] = "()Ljava/lang/String;";
    static char kNeverRate[] = "doNeverRateGL";
    const JNINativeMethod methods[] = {
        {kInit, kInitSig, reinterpret_cast<void*>(&Java_com_zorblix_engine_QvUtil_nativeInitOnGL)},
        {kPause, kVoidSig,
         reinterpret_cast<void*>(&Java_com_zorblix_engine_QvUtil_nativePauseOnGL)},
        {kResume, kVoidSig,
         reinterpret_cast<void*>(&Java_com_zorblix_engine_QvUtil_nativeResumeOnGL)},
        {kCbId, kStringSig,
         reinterpret_cast<void*>(&Java_com_zorblix_engine_QvUtil_nativeGetCBAppIDOnUI)},
        {kCbSign, kStringSig,
         reinterpret_cast<void*>(&Java_com_zorblix_engine_QvUtil_nativeGetCBAppSignatureOnUI)},
        {kAdmob, kStringSig,
         reinterpret_cast<void*>(&Java_com_zorblix_engine_QvUtil_nativeGetAdmobIDUI)},
        {kNeverRate, kVoidSig,
         reinterpret_cast<void*>(&Java_com_zorblix_engine_QvUtil_doNeverRateGL)},
    };
    const jint count = static_cast<jint>(sizeof methods / sizeof methods[0]);
    if (env->RegisterNatives(hostClass, methods, count) != JNI_OK) {
        env->ExceptionClear();
        return false;
    }
    return true;
}
