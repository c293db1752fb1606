package com.zorblix.game.ads;

import android.app.Activity;

import com.chartboost.sdk.Chartboost;
import com.chartboost.sdk.ads.Interstitial;
import com.chartboost.sdk.callbacks.InterstitialCallback;
import com.chartboost.sdk.events.CacheError;
import com.chartboost.sdk.events.CacheEvent;
import com.chartboost.sdk.events.ClickError;
import com.chartboost.sdk.events.ClickEvent;
import com.chartboost.sdk.events.DismissEvent;
import com.chartboost.sdk.events.ImpressionEvent;
import com.chartboost.sdk.events.ShowError;
import com.chartboost.sdk.events.ShowEvent;
import com.zorblix.engine.QvUtil;

// Chartboost's interstitial behind the host's Interstitial: started with the app id and
// signature the framework hands over (the two id natives), one ad cached ahead and cached
// again after each show. Compiled in only by the Gradle switch zorblix.chartboost=true, with
// the Chartboost SDK.
public final class ChartboostInterstitial implements com.zorblix.engine.Interstitial {
    private volatile boolean cached;
    private volatile boolean showing;
    private Interstitial ad;

    public ChartboostInterstitial(Activity activity) {
        final String appId = QvUtil.nativeGetCBAppIDOnUI();
        final String signature = QvUtil.nativeGetCBAppSignatureOnUI();
        activity.runOnUiThread(() -> Chartboost.startWithAppId(activity, appId, signature, error -> {
            if (error != null) return;
            ad = new Interstitial("Default", new InterstitialCallback() {
                @Override public void onAdLoaded(CacheEvent event, CacheError e) { cached = e == null; }
                @Override public void onAdRequestedToShow(ShowEvent event) {}
                @Override public void onAdShown(ShowEvent event, ShowError e) { showing = e == null; }
                @Override public void onAdClicked(ClickEvent event, ClickError e) {}
                @Override public void onImpressionRecorded(ImpressionEvent event) {}
                @Override public void onAdDismiss(DismissEvent event) {
                    showing = false;
                    ad.cache();
                }
            }, null);
            ad.cache();
        }));
    }

    @Override public boolean isShowing() { return showing; }
    @Override public boolean canShow() { return cached && !showing; }

    @Override public void show() {
        if (ad == null || !cached) return;
        cached = false;
        ad.show();
    }
}
