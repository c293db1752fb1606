#pragma once
// The native half of the Android host bridge: keeps the Java VM and a global reference to the
// host object (class QvUtil), attaches the calling thread when needed, converts strings
// exactly in both directions, and calls the host's methods by name. The native methods QvUtil
// declares are exported under their JNI names and can also be registered explicitly.

#include <jni.h>

#include <string>
#include <vector>

// The Java host class, as JNI names it.
constexpr const char* QV_JNI_QVUTIL_CLASS = "com/zorblix/engine/QvUtil";

// ---- signatures ----

// JNI type letters; None contributes nothing to a signature.
enum class QvJniType { None, Z, B, C, S, I, J, F, D, L, V };

// One type of a signature: the letter, the number of array levels, and for L the class name
// (dots or slashes: "java.lang.String").
struct QvJniSigType {
    QvJniType type = QvJniType::None;
    int arrayDepth = 0;
    const char* className = nullptr;
};

// "(" + argument types + ")" + result type, e.g. "(Ljava/lang/String;I)V". A class type
// without a name is a programming error: it shows "需要类型名称" and ends the process.
std::string qv_jniGetSig(const std::vector<QvJniSigType>& arguments, const QvJniSigType& result);

// ---- VM and host object ----

// What nativeInitOnGL does: keeps the VM and a global reference to util (replacing an earlier
// one) and makes the JNI-backed host the framework's host. Must come before any call below.
void qv_jniInit(JNIEnv* env, jobject util);
// Drops the global reference and returns the framework to its default host (tests, shutdown).
void qv_jniReset(JNIEnv* env);
JavaVM* qv_jniGetJavaVM();
jobject qv_jniGetQvUtil();
// The calling thread's environment, attaching the thread to the VM when it is not attached
// yet (it is detached again when the thread ends). nullptr before qv_jniInit.
JNIEnv* qv_jniGetEnv();

// ---- strings (exact for every Unicode character, emoji included) ----

// Java strings are UTF-16 inside; JNI's own *UTF functions use a modified UTF-8 that writes
// characters above U+FFFF as two 3-byte halves, so both directions go through UTF-16 here.
// Malformed UTF-8 and lone surrogates become U+FFFD.
std::string qv_jniStringToUtf8(JNIEnv* env, jstring text);
jstring qv_jniNewStringUtf8(JNIEnv* env, const std::string& utf8);  // a new local reference

// ---- calling the host ----

// One argument of a host call. Only int and object arguments can be passed; any other type
// makes the call show "出错" / "jni出错" and do nothing.
struct QvJniArg {
    QvJniSigType sigType;
    jint intValue = 0;
    jobject objectValue = nullptr;
    // For String(): the UTF-8 text turned into a java.lang.String during the call.
    std::string text;
    bool isText = false;

    static QvJniArg Int(jint value);
    static QvJniArg Object(jobject value, const char* className);
    static QvJniArg String(const std::string& utf8);
};

// Calls the host's instance method `name` with a signature built from the argument types.
// A missing method or a Java exception is reported (log and message box) and answered with
// nothing / an empty string / false.
void qv_jniCallQvUtilVoidMethod(const char* name, const std::vector<QvJniArg>& arguments = {});
std::wstring qv_jniCallQvUtilStringMethod(const char* name,
                                          const std::vector<QvJniArg>& arguments = {});
std::string qv_jniCallQvUtilStringMethodUtf8(const char* name,
                                             const std::vector<QvJniArg>& arguments = {});
bool qv_jniCallQvUtilBoolMethod(const char* name);

// Binds the native methods of QvUtil to `hostClass` explicitly (for hosts that load the
// library in a way that hides the exported JNI names). Returns whether JNI accepted them.
bool qv_jniRegisterNatives(JNIEnv* env, jclass hostClass);
