// Runs the engine's HTTP client tests (tests/engine/platform/HttpClientTest.cpp) with the
// Android network worker in place of the curl one: every request goes through the Java host
// HttpHost (HttpURLConnection) on a real JVM, so the phone's worker is held to the same
// contract as the desktop's.
#include <gtest/gtest.h>
#include <jni.h>

#include <cstdio>
#include <string>

#include "engine/platform/android/jni/JavaVmThread.h"

namespace {

class JavaHttpEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        std::string classPath = std::string("-Djava.class.path=") + ZORBLIX_JAVA_TEST_CLASSES;
        std::string reduceSignals = "-Xrs";
        JavaVMOption options[2];
        options[0].optionString = classPath.data();
        options[1].optionString = reduceSignals.data();
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        JavaVM* vm = nullptr;
        void* env = nullptr;
        ASSERT_EQ(JNI_CreateJavaVM(&vm, &env, &args), JNI_OK) << "no JVM";
        engine::JavaVmThread::setVm(vm);
    }
};

::testing::Environment* const kJvm = ::testing::AddGlobalTestEnvironment(new JavaHttpEnvironment);

}  // namespace
