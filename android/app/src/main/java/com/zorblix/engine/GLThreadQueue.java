package com.zorblix.engine;

import java.util.ArrayDeque;

// The one door from the app's other threads to the GL thread, on which the engine, the
// framework and the game live (director, key-value store, touches). A call posted from any
// other thread is queued and runs on the GL thread, never where it was posted; a call posted
// on the GL thread runs at once, after whatever was queued before it. Android-free, so it is
// tested on a plain JVM.
public final class GLThreadQueue {
    // Asks the GL thread to run `drain` soon (GLSurfaceView.queueEvent on Android). `drain`
    // must run on the GL thread; it makes the thread it runs on the GL thread if none is known.
    public interface Waker {
        void wake(Runnable drain);
    }

    private final ArrayDeque<Runnable> pending = new ArrayDeque<>();
    private final Waker waker;
    private volatile Thread glThread;

    public GLThreadQueue(Waker waker) {
        this.waker = waker;
    }

    // Called on the GL thread when its surface is made (and by the waker's drain).
    public void attachGLThread() {
        glThread = Thread.currentThread();
    }

    public boolean isGLThread() {
        return glThread == Thread.currentThread();
    }

    public void post(Runnable call) {
        if (isGLThread()) {
            drain();
            call.run();
            return;
        }
        synchronized (pending) {
            pending.addLast(call);
        }
        waker.wake(() -> {
            if (glThread == null) {
                attachGLThread();
            }
            drain();
        });
    }

    // Runs every queued call in the order posted; returns how many ran. Only the GL thread may
    // drain: on any other thread this throws and runs nothing.
    public int drain() {
        if (!isGLThread()) {
            throw new IllegalStateException("GLThreadQueue drained off the GL thread");
        }
        int ran = 0;
        for (;;) {
            Runnable next;
            synchronized (pending) {
                next = pending.pollFirst();
            }
            if (next == null) {
                return ran;
            }
            next.run();
            ++ran;
        }
    }

    public int pendingCount() {
        synchronized (pending) {
            return pending.size();
        }
    }
}
