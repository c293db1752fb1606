package com.zorblix.engine;

import java.util.concurrent.ExecutionException;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Semaphore;

// Test stand-in for GLSurfaceView's GL thread: one Java thread that runs what the GL thread
// queue wakes it for (queueEvent), and that a test can hold still to see that nothing posted
// from another thread runs before the GL thread gets to it.
public final class TestGLThread implements GLThreadQueue.Waker {
    private final ExecutorService gl = Executors.newSingleThreadExecutor();
    private final Semaphore gate = new Semaphore(0);
    public final NativeCalls calls = new NativeCalls(new GLThreadQueue(this));
    private volatile long glThreadId;

    @Override public void wake(Runnable drain) { gl.execute(drain); }

    // Runs `call` on the GL thread and waits for it.
    public void onGL(Runnable call) throws InterruptedException, ExecutionException {
        gl.submit(() -> {
            glThreadId = Thread.currentThread().getId();
            call.run();
        }).get();
    }

    // The renderer's callbacks, as GLSurfaceView makes them on its thread.
    public void surfaceReady(int width, int height) throws Exception {
        onGL(calls::surfaceCreated);
        onGL(() -> calls.surfaceChanged(width, height));
    }
    public void drawFrame(long nanoTime) throws Exception { onGL(() -> calls.drawFrame(nanoTime)); }

    // The GL thread stops at its next task until release().
    public void hold() { gl.execute(gate::acquireUninterruptibly); }
    public void release() { gate.release(); }
    // Waits until the GL thread has run everything handed to it so far.
    public void sync() throws Exception { onGL(() -> {}); }
    public int pending() { return calls.queue().pendingCount(); }
    public long glThreadId() { return glThreadId; }

    public void stop() { gl.shutdownNow(); }

    // A touch as GameView hands it over, from the calling (UI) thread.
    public void touch(int action, int index, int id, float x, float y) {
        calls.touch(action, index, new int[] {id}, new float[] {x}, new float[] {y});
    }

    // A step that notes the thread it ran on.
    public static final class ThreadProbe implements Runnable {
        public volatile long ranOn = -1;
        @Override public void run() { ranOn = Thread.currentThread().getId(); }
    }
}
