#pragma once
// When the game interrupts the player: the ad decision that picks, for one ad opportunity, the
// rating question, an interstitial of one of the two networks, or a cross-promotion dialog.
// Pacing follows the server's settings (QV_AD_INFO): nothing during the boot grace period after
// the first request of the process, then at most one opportunity per interval. The showing
// itself is the host's. Main thread only.

// The ad opportunity of a round screen: the decision with rating, both networks and promotion.
void qv_adShowAd();
// The ad decision. `first` has no effect; the other flags allow the rating question, AdMob,
// Chartboost and the promotion dialog for this request.
void qv_adShowAdEx(bool first, bool mayRate, bool mayAdmob, bool mayChartboost, bool mayPromote);
// True while the host shows neither a Chartboost nor an AdMob interstitial.
bool qv_canShowAd();

// Back to process start: every timer unset, the rating not yet considered, no more-apps
// address, the default environment (qv_heartbeat.h). Tests only.
void qv_adResetForTests();
