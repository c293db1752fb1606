package com.zorblix.game;

import android.annotation.SuppressLint;
import android.app.Activity;
import android.opengl.GLSurfaceView;
import android.view.MotionEvent;

import com.zorblix.engine.NativeCalls;

import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

// The GL surface the game draws on: an OpenGL ES 2.0 context kept across pauses where the
// device allows (otherwise the engine rebuilds its textures on the next surface), a renderer
// that drives the engine's frame loop on the GL thread, and the view's touches copied and
// queued onto that thread.
public final class GameView extends GLSurfaceView {
    private final Activity activity;
    private NativeCalls natives;
    private boolean ended;  // GL thread

    public GameView(Activity activity) {
        super(activity);
        this.activity = activity;
        setEGLContextClientVersion(2);
        setEGLConfigChooser(8, 8, 8, 8, 16, 8);
        setPreserveEGLContextOnPause(true);
    }

    void start(NativeCalls natives) {
        this.natives = natives;
        setRenderer(new Renderer() {
            @Override public void onSurfaceCreated(GL10 unused, EGLConfig config) {
                natives.surfaceCreated();
            }
            @Override public void onSurfaceChanged(GL10 unused, int width, int height) {
                natives.surfaceChanged(width, height);
            }
            @Override public void onDrawFrame(GL10 unused) {
                if (!natives.drawFrame(System.nanoTime()) && !ended) {
                    // The game ended its director (a version mismatch): the app closes. The
                    // framework starts once per process, so the process goes too.
                    ended = true;
                    activity.runOnUiThread(() -> {
                        activity.finish();
                        System.exit(0);
                    });
                }
            }
        });
        setRenderMode(RENDERMODE_CONTINUOUSLY);
    }

    // The view is the surface: its pixels are the frame's pixels.
    @SuppressLint("ClickableViewAccessibility")  // the game has no click to perform
    @Override
    public boolean onTouchEvent(MotionEvent event) {
        final int count = event.getPointerCount();
        final int[] ids = new int[count];
        final float[] xs = new float[count];
        final float[] ys = new float[count];
        for (int i = 0; i < count; ++i) {
            ids[i] = event.getPointerId(i);
            xs[i] = event.getX(i);
            ys[i] = event.getY(i);
        }
        natives.touch(event.getActionMasked(), event.getActionIndex(), ids, xs, ys);
        return true;
    }
}
