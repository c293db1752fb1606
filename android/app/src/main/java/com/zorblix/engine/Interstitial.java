package com.zorblix.engine;

// One interstitial ad network as QvUtil sees it. Each network's adapter lives in its own
// source set, compiled in with that network's SDK by a Gradle switch (android/README.md).
public interface Interstitial {
    // An ad of this network is on screen now.
    boolean isShowing();
    // An ad is loaded and could be shown now.
    boolean canShow();
    // Shows the loaded ad; called on the UI thread.
    void show();
}
