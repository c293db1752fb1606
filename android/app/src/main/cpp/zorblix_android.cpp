// Entry of the app's native library. The JNI natives of the host class come from qvos_android
// (linked whole); the game and the engine's Android glue join here as they are written.
#include <jni.h>

// TODO: start the engine's application and the game's launch handler from the activity's
// surface callbacks once the engine has an Android view.
