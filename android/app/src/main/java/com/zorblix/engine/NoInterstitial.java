package com.zorblix.engine;

import java.util.function.Consumer;

// The stand-in for a network whose SDK this build does not include: never showing, never
// able to show, and a show request only logs that it cannot show.
public final class NoInterstitial implements Interstitial {
    private final String network;
    private final Consumer<String> log;

    public NoInterstitial(String network, Consumer<String> log) {
        this.network = network;
        this.log = log;
    }

    @Override public boolean isShowing() { return false; }
    @Override public boolean canShow() { return false; }

    @Override public void show() {
        log.accept(network + ": cannot show, this build has no " + network + " SDK");
    }
}
