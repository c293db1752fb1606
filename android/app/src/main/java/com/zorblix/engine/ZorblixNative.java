package com.zorblix.engine;

// The native methods of the engine's Android layer (engine/platform/android): paths, assets
// and sound, the GL surface's callbacks, the activity's life cycle and the view's touches.
// Every one runs on the GL thread: the surface callbacks come there by themselves, the rest
// only through NativeCalls. The native side refuses any call made on another thread. The game
// lives as long as the process; a new activity reattaches to it.
public final class ZorblixNative {
    private ZorblixNative() {}

    // The app's private files folder (key-value store) and the screen's dots per inch.
    static native void nativeSetPaths(String filesDir, int densityDpi);
    // The APK's android.content.res.AssetManager: the resources.
    static native void nativeSetAssetManager(Object assetManager);
    // The AudioHost that plays effects and music; null keeps the game silent.
    static native void nativeSetAudio(Object audioHost);
    static native void nativeSurfaceCreated();
    static native void nativeSurfaceChanged(int width, int height);
    // False once the game has ended: the host closes the app.
    static native boolean nativeDrawFrame(long nanoTime);
    static native void nativeSetResumed(boolean resumed);
    static native void nativeSetFocused(boolean focused);
    // One MotionEvent: masked action, action index and every pointer's id and position in
    // surface pixels (origin top-left).
    static native void nativeTouch(int action, int actionIndex, int[] ids, float[] xs, float[] ys);
}
