#pragma once
// Starts one real JVM for the test process (JNI invocation API), loads the test build of the
// host class QvUtil, binds its natives and hands a fresh QvUtil object to nativeInitOnGL
// before each test, as the Android host does at start-up.

#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <vector>

class JvmTest : public ::testing::Test {
public:
    // One recorded host call: method name and its arguments, encoded by Java's own UTF-8
    // encoder.
    struct Call {
        std::string name;
        std::vector<std::string> utf8Args;
    };

protected:
    void SetUp() override;
    void TearDown() override;

    // The JNI environment of the test's main thread.
    JNIEnv* env() const { return env_; }
    jclass hostClass() const { return hostClass_; }
    // com.zorblix.engine.ZorblixNative, its natives bound to the engine's Android layer.
    jclass nativeClass() const { return nativeClass_; }

    // ---- the recorder of the test QvUtil ----
    std::vector<Call> calls();
    void clearCalls();
    // The answer a host query gives; the String is made by Java from these UTF-8 bytes.
    void setAnswerUtf8(const char* method, const std::string& utf8);
    void setBoolAnswer(const char* method, bool value);
    // Bytes from a Java byte[] (empty for null).
    std::string bytesOf(jbyteArray array);
    // Fails the test when a Java exception is pending.
    void expectNoException();

private:
    JNIEnv* env_ = nullptr;
    jclass hostClass_ = nullptr;
    jclass nativeClass_ = nullptr;
};
