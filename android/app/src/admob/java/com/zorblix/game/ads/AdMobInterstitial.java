package com.zorblix.game.ads;

import android.app.Activity;

import com.google.android.gms.ads.AdError;
import com.google.android.gms.ads.AdRequest;
import com.google.android.gms.ads.FullScreenContentCallback;
import com.google.android.gms.ads.LoadAdError;
import com.google.android.gms.ads.MobileAds;
import com.google.android.gms.ads.interstitial.InterstitialAd;
import com.google.android.gms.ads.interstitial.InterstitialAdLoadCallback;
import com.zorblix.engine.Interstitial;
import com.zorblix.engine.QvUtil;

// AdMob's interstitial behind the host's Interstitial: one ad loaded ahead, shown on request,
// the next loaded when it closes. Compiled in only by the Gradle switch zorblix.admob=true,
// with the Google Mobile Ads SDK. The ad unit comes from the framework (nativeGetAdmobIDUI).
public final class AdMobInterstitial implements Interstitial {
    private final Activity activity;
    private final String unitId;
    private volatile InterstitialAd loaded;
    private volatile boolean showing;

    public AdMobInterstitial(Activity activity) {
        this.activity = activity;
        this.unitId = QvUtil.nativeGetAdmobIDUI();
        activity.runOnUiThread(() -> MobileAds.initialize(activity, status -> load()));
    }

    private void load() {
        InterstitialAd.load(activity, unitId, new AdRequest.Builder().build(),
                new InterstitialAdLoadCallback() {
                    @Override public void onAdLoaded(InterstitialAd ad) {
                        ad.setFullScreenContentCallback(new FullScreenContentCallback() {
                            @Override public void onAdShowedFullScreenContent() { showing = true; }
                            @Override public void onAdDismissedFullScreenContent() {
                                showing = false;
                                load();
                            }
                            @Override public void onAdFailedToShowFullScreenContent(AdError e) {
                                showing = false;
                                load();
                            }
                        });
                        loaded = ad;
                    }
                    @Override public void onAdFailedToLoad(LoadAdError error) { loaded = null; }
                });
    }

    @Override public boolean isShowing() { return showing; }
    @Override public boolean canShow() { return loaded != null && !showing; }

    @Override public void show() {
        InterstitialAd ad = loaded;
        if (ad == null) return;
        loaded = null;
        ad.show(activity);
    }
}
