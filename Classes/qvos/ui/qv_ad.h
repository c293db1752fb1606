#pragma once
// When the game interrupts the player: the ad decision that picks, for one ad opportunity, the
// rating question, an interstitial of one of the two networks, or a cross-promotion dialog.
// Pacing follows the server's settings (QV_AD_INFO): nothing during the boot grace period after
// the first request of the process, then at most one opportunity per interval. The showing
// itself is the host's. Main thread only.

#include <functional>

// The ad opportunity of a round screen: the decision with rating, both networks and promotion.
void qv_adShowAd();
// The ad decision. `first` has no effect; the other flags allow the rating question, AdMob,
// Chartboost and the promotion dialog for this request.
void qv_adShowAdEx(bool first, bool mayRate, bool mayAdmob, bool mayChartboost, bool mayPromote);
// True while the host shows neither a Chartboost nor an AdMob interstitial.
bool qv_canShowAd();

// What the ad and promotion rules take from outside: the clock (seconds, as qv_timeNowSec) and
// the heartbeat post. By default qv_timeNowSec and qv_httpSendHeartBeat; tests put a fixed
// clock and a recorder in their place.
struct QvAdEnvironment {
    std::function<double()> now;
    std::function<void()> sendHeartBeat;
};
void qv_adSetEnvironment(const QvAdEnvironment& environment);
double qv_adNow();
void qv_adSendHeartBeat();
// Seeds the process-wide generator from the ad clock, folding its bits the way qv_randSeedNow
// folds the time of day, so a fixed clock gives a fixed draw.
void qv_adSeedRandomFromClock();

// Back to process start: every timer unset, the rating not yet considered, no more-apps
// address, the default environment. Tests only.
void qv_adResetForTests();
