package com.zorblix.game;

import android.app.Activity;
import android.os.Bundle;
import android.view.View;
import android.view.WindowManager;

import com.zorblix.engine.AudioHost;
import com.zorblix.engine.GLThreadQueue;
import com.zorblix.engine.NativeCalls;
import com.zorblix.engine.QvUtil;

// The app's one activity: a full-screen GL surface view running the game. Every life-cycle
// call goes to native code through NativeCalls, so it runs on the GL thread. The game itself
// lives as long as the process (its framework starts once per process): an activity the
// system makes again hands the running game its new surface, host object and sound.
public class ZorblixActivity extends Activity {
    static {
        System.loadLibrary("zorblix");
    }

    private GameView view;
    private NativeCalls natives;
    private AudioHost audio;

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        getWindow().addFlags(WindowManager.LayoutParams.FLAG_KEEP_SCREEN_ON);
        view = new GameView(this);
        natives = new NativeCalls(new GLThreadQueue(view::queueEvent));
        view.start(natives);
        setContentView(view);
        audio = new AudioHost(getAssets());
        final QvUtil util = new QvUtil(this, natives);
        natives.start(util, getFilesDir().getAbsolutePath(),
                      getResources().getDisplayMetrics().densityDpi, getAssets(), audio,
                      () -> runOnUiThread(util::startInterstitials));
    }

    @Override
    protected void onPause() {
        super.onPause();
        natives.pause();
        view.onPause();
    }

    @Override
    protected void onResume() {
        super.onResume();
        view.onResume();
        natives.resume();
        hideSystemBars();
    }

    @Override
    public void onWindowFocusChanged(boolean hasFocus) {
        super.onWindowFocusChanged(hasFocus);
        natives.focusChanged(hasFocus);
        if (hasFocus) hideSystemBars();
    }

    // Nothing of the game is torn down: its store is written at every save, and the process
    // ends with the app.
    @Override
    protected void onDestroy() {
        audio.release();
        super.onDestroy();
    }

    @SuppressWarnings("deprecation")  // the flags work on every version from minSdk on
    private void hideSystemBars() {
        getWindow().getDecorView().setSystemUiVisibility(
                View.SYSTEM_UI_FLAG_FULLSCREEN | View.SYSTEM_UI_FLAG_HIDE_NAVIGATION
                | View.SYSTEM_UI_FLAG_IMMERSIVE_STICKY | View.SYSTEM_UI_FLAG_LAYOUT_STABLE);
    }
}
