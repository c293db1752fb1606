/*
 * Keeps one JVM for the whole test process and connects each test to it. The first SetUp starts
 * the VM, loads the host and engine classes and binds their natives; later ones reuse the result.
 * SetUp then empties the call recorder and passes a new host object through nativeInitOnGL, and
 * TearDown resets the bridge while the VM stays up. The helpers reach the recorder through static
 * Java methods, so they need the environment and class that SetUp stores, and must run on the
 * thread that started the VM.
 */
#include "JvmFixture.h"

#include "engine/platform/android/jni/SurfaceNatives.h"
#include "qvos/android/qv_jni.h"

#include <cstdio>

namespace {

// A member left null marks the start-up step that did not succeed; SetUp turns each into its own
// failure message.
struct Jvm {
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jclass hostClass = nullptr;    // global reference
    jclass nativeClass = nullptr;  // ZorblixNative, global reference
};

// One JVM per process: the invocation API cannot start a second one after the first ends.
Jvm& jvm() {
    // Runs once, in the first test's SetUp. A failed start is kept as well, so later tests fail at
    // the same assertion instead of trying to create a VM again. The stored env is valid only on
    // the thread that ran this.
    static Jvm instance = [] {
        Jvm started;
        // The options hold bare pointers into these strings, so both strings must live until
        // JNI_CreateJavaVM returns.
        std::string classPath = std::string("-Djava.class.path=") + ZORBLIX_QVUTIL_TEST_CLASSES;
        JavaVMOption options[2];
        options[0].optionString = classPath.data();
        // No optional signal handlers beyond what the VM needs; keeps it quiet under sanitizers.
        std::string reduceSignals = "-Xrs";
        options[1].optionString = reduceSignals.data();
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        // An option the VM does not know makes creation fail instead of being skipped.
        args.ignoreUnrecognized = JNI_FALSE;
        void* env = nullptr;
        if (JNI_CreateJavaVM(&started.vm, &env, &args) != JNI_OK) {
            std::fprintf(stderr, "JNI_CreateJavaVM failed\n");
            return started;
        }
        started.env = static_cast<JNIEnv*>(env);
        jclass local = started.env->FindClass(QV_JNI_QVUTIL_CLASS);
        if (local == nullptr) {
            // A failed FindClass leaves a Java exception pending, and few JNI calls are allowed
            // until it is cleared.
            started.env->ExceptionDescribe();
            started.env->ExceptionClear();
            return started;
        }
        // A local reference belongs to the current thread and frame; the global one stays valid
        // for every later test.
        started.hostClass = static_cast<jclass>(started.env->NewGlobalRef(local));
        started.env->DeleteLocalRef(local);
        // Clearing the class on a failed binding lets one null check in SetUp cover both "not
        // loaded" and "not bound".
        if (!qv_jniRegisterNatives(started.env, started.hostClass))
            started.hostClass = nullptr;
        // The engine's Android layer: every native of ZorblixNative but the asset manager's,
        // which needs the NDK.
        local = started.env->FindClass(engine::SurfaceNatives::kClassName);
        if (local != nullptr) {
            started.nativeClass = static_cast<jclass>(started.env->NewGlobalRef(local));
            started.env->DeleteLocalRef(local);
            if (!engine::SurfaceNatives::registerNatives(started.env, started.nativeClass))
                started.nativeClass = nullptr;
        } else {
            started.env->ExceptionDescribe();
            started.env->ExceptionClear();
        }
        return started;
    }();
    return instance;
}

}  // namespace

void JvmTest::SetUp() {
    // A failed ASSERT leaves only this function, so a derived SetUp has to test HasFatalFailure()
    // before it uses env().
    Jvm& started = jvm();
    ASSERT_NE(started.vm, nullptr) << "no JVM";
    ASSERT_NE(started.hostClass, nullptr) << "QvUtil test class not loaded or natives not bound";
    ASSERT_NE(started.nativeClass, nullptr) << "ZorblixNative not loaded or natives not bound";
    // Set only after the three checks: if the VM or a class is absent, env_ stays null and
    // TearDown skips the reset.
    env_ = started.env;
    hostClass_ = started.hostClass;
    nativeClass_ = started.nativeClass;
    clearCalls();
    // As the Android host does: create the host object and pass it to nativeInitOnGL.
    jmethodID constructor = env_->GetMethodID(hostClass_, "<init>", "()V");
    ASSERT_NE(constructor, nullptr);
    jobject util = env_->NewObject(hostClass_, constructor);
    jmethodID init =
        env_->GetStaticMethodID(hostClass_, "nativeInitOnGL", "(Lcom/zorblix/engine/QvUtil;)V");
    ASSERT_NE(init, nullptr);
    env_->CallStaticVoidMethod(hostClass_, init, util);
    expectNoException();
    // This thread never returns to Java, so local references are not released by themselves and
    // would pile up with each test.
    env_->DeleteLocalRef(util);
}

void JvmTest::TearDown() {
    if (env_ != nullptr)
        qv_jniReset(env_);
}

void JvmTest::expectNoException() {
    // Clearing after the report lets the test go on making JNI calls. The failure is non-fatal, so
    // the caller continues.
    if (env_->ExceptionCheck()) {
        env_->ExceptionDescribe();
        env_->ExceptionClear();
        ADD_FAILURE() << "Java exception pending";
    }
}

std::string JvmTest::bytesOf(jbyteArray array) {
    if (array == nullptr)
        return std::string();
    const jsize length = env_->GetArrayLength(array);
    std::string bytes(static_cast<size_t>(length), '\0');
    if (length > 0) {
        // Copies into the string's own buffer, so there are no array elements to release
        // afterwards.
        env_->GetByteArrayRegion(array, 0, length, reinterpret_cast<jbyte*>(bytes.data()));
    }
    return bytes;
}

std::vector<JvmTest::Call> JvmTest::calls() {
    std::vector<Call> result;
    jmethodID count = env_->GetStaticMethodID(hostClass_, "callCount", "()I");
    jmethodID name = env_->GetStaticMethodID(hostClass_, "callName", "(I)Ljava/lang/String;");
    jmethodID argCount = env_->GetStaticMethodID(hostClass_, "callArgCount", "(I)I");
    // Takes call index and argument index: (0, 1) is the second argument of the first call. It
    // gives bytes because GetStringUTFChars returns modified UTF-8, where an emoji takes six bytes
    // instead of four.
    jmethodID arg = env_->GetStaticMethodID(hostClass_, "callArgUtf8", "(II)[B");
    const jint n = env_->CallStaticIntMethod(hostClass_, count);
    for (jint i = 0; i < n; ++i) {
        Call call;
        auto javaName = static_cast<jstring>(env_->CallStaticObjectMethod(hostClass_, name, i));
        const char* chars = env_->GetStringUTFChars(javaName, nullptr);  // method names are ASCII
        call.name = chars;
        env_->ReleaseStringUTFChars(javaName, chars);
        env_->DeleteLocalRef(javaName);
        const jint k = env_->CallStaticIntMethod(hostClass_, argCount, i);
        for (jint j = 0; j < k; ++j) {
            auto bytes =
                static_cast<jbyteArray>(env_->CallStaticObjectMethod(hostClass_, arg, i, j));
            call.utf8Args.push_back(bytesOf(bytes));
            env_->DeleteLocalRef(bytes);
        }
        result.push_back(call);
    }
    expectNoException();
    return result;
}

void JvmTest::clearCalls() {
    jmethodID clear = env_->GetStaticMethodID(hostClass_, "clearCalls", "()V");
    env_->CallStaticVoidMethod(hostClass_, clear);
}

void JvmTest::setAnswerUtf8(const char* method, const std::string& utf8) {
    jmethodID set = env_->GetStaticMethodID(hostClass_, "setAnswerUtf8", "(Ljava/lang/String;[B)V");
    jstring javaMethod = env_->NewStringUTF(method);  // ASCII method names
    // Crosses as raw bytes because NewStringUTF expects modified UTF-8, in which the four-byte
    // form of an emoji is not valid. The size counts bytes, not characters, and an empty answer
    // becomes a zero-length array.
    jbyteArray bytes = env_->NewByteArray(static_cast<jsize>(utf8.size()));
    env_->SetByteArrayRegion(bytes, 0, static_cast<jsize>(utf8.size()),
                             reinterpret_cast<const jbyte*>(utf8.data()));
    env_->CallStaticVoidMethod(hostClass_, set, javaMethod, bytes);
    env_->DeleteLocalRef(bytes);
    env_->DeleteLocalRef(javaMethod);
    expectNoException();
}

void JvmTest::setBoolAnswer(const char* method, bool value) {
    jmethodID set = env_->GetStaticMethodID(hostClass_, "setBoolAnswer", "(Ljava/lang/String;Z)V");
    jstring javaMethod = env_->NewStringUTF(method);
    env_->CallStaticVoidMethod(hostClass_, set, javaMethod, value ? JNI_TRUE : JNI_FALSE);
    env_->DeleteLocalRef(javaMethod);
    expectNoException();
}
