#pragma once

#include <jni.h>

namespace engine {

// The engine's hold on the Java VM of an Android process: remembers the VM once and gives any
// thread its JNI environment, attaching a thread the VM does not know yet (and detaching it
// again when the thread ends). The framework's host bridge keeps its own; the engine may not
// depend on it.
class JavaVmThread {
public:
    static void setVm(JavaVM* vm);
    static JavaVM* vm();
    // The calling thread's environment; nullptr before setVm or when attaching fails.
    static JNIEnv* env();
    // Clears a pending Java exception, logging it; true when there was one.
    static bool clearException(JNIEnv* env, const char* what);
};

}  // namespace engine
