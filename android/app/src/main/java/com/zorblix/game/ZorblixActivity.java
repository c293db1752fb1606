package com.zorblix.game;

import android.app.Activity;
import android.os.Bundle;

import com.zorblix.engine.QvUtil;

// The app's one activity: loads the native library and hands the host object to it.
public class ZorblixActivity extends Activity {
    static {
        System.loadLibrary("zorblix");
    }

    private QvUtil util;

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        util = new QvUtil(this);
        // TODO: create the GL surface view; its renderer calls this on the GL thread.
        QvUtil.nativeInitOnGL(util);
    }

    @Override
    protected void onPause() {
        super.onPause();
        QvUtil.nativePauseOnGL();
    }

    @Override
    protected void onResume() {
        super.onResume();
        QvUtil.nativeResumeOnGL();
    }
}
