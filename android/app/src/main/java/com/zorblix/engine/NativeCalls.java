package com.zorblix.engine;

// Every call from Java into native code, each on the GL thread: the activity's and the
// dialogs' calls (UI thread) are posted through the GL thread queue; the renderer's own
// callbacks, already on the GL thread, first run what was queued before them. The three id
// natives of QvUtil are the only natives called elsewhere (they answer the ad SDKs on the UI
// thread). Android-free, so the thread rule is tested on a plain JVM.
public final class NativeCalls {
    private final GLThreadQueue queue;

    public NativeCalls(GLThreadQueue queue) {
        this.queue = queue;
    }

    public GLThreadQueue queue() {
        return queue;
    }

    // ---- from the UI thread: queued ----

    // Paths, assets and sound first, then the host object: nothing of the game runs before it.
    // `hostReady` runs on the GL thread once the framework has its host (the ad networks may
    // ask for their ids from then on).
    public void start(QvUtil util, String filesDir, int densityDpi, Object assetManager,
                      Object audioHost, Runnable hostReady) {
        queue.post(() -> {
            if (assetManager != null) {
                ZorblixNative.nativeSetAssetManager(assetManager);
            }
            ZorblixNative.nativeSetPaths(filesDir, densityDpi);
            ZorblixNative.nativeSetAudio(audioHost);
            QvUtil.nativeInitOnGL(util);
            hostReady.run();
        });
    }

    public void pause() {
        queue.post(() -> {
            QvUtil.nativePauseOnGL();
            ZorblixNative.nativeSetResumed(false);
        });
    }

    public void resume() {
        queue.post(() -> {
            ZorblixNative.nativeSetResumed(true);
            QvUtil.nativeResumeOnGL();
        });
    }

    public void focusChanged(boolean focused) {
        queue.post(() -> ZorblixNative.nativeSetFocused(focused));
    }

    // The arrays are the caller's own copies: they are read later, on the GL thread.
    public void touch(int action, int actionIndex, int[] ids, float[] xs, float[] ys) {
        queue.post(() -> ZorblixNative.nativeTouch(action, actionIndex, ids, xs, ys));
    }

    // The player chose never to be asked again (the rating dialog, UI thread): the flag is
    // written into the key-value store, which only the GL thread may touch.
    public void neverRate() {
        queue.post(QvUtil::doNeverRateGL);
    }

    // ---- from the renderer, on the GL thread ----

    public void surfaceCreated() {
        queue.attachGLThread();
        queue.drain();
        ZorblixNative.nativeSurfaceCreated();
    }

    public void surfaceChanged(int width, int height) {
        queue.drain();
        ZorblixNative.nativeSurfaceChanged(width, height);
    }

    // False once the game has ended: the host closes the app.
    public boolean drawFrame(long nanoTime) {
        queue.drain();
        return ZorblixNative.nativeDrawFrame(nanoTime);
    }
}
