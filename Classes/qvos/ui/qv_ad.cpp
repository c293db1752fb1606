#include "qvos/ui/qv_ad.h"

#include "qvos/core/QV_AD_INFO.h"
#include "qvos/core/QvHost.h"
#include "qvos/core/qv_rand.h"
#include "qvos/ui/qv_heartbeat.h"
#include "qvos/ui/qv_promote.h"
#include "qvos/ui/qv_publisher.h"
#include "qvos/ui/qv_rate.h"

namespace {

// A timer that has not been set yet.
constexpr double kUnset = -9999.0;
// The ad check sends the heartbeat again after this long.
constexpr double kHeartBeatRefreshSec = 21600.0;

struct AdTimers {
    double heartBeatAt = kUnset;  // when the ad check last sent (or first saw) the heartbeat
    double pacingStart = kUnset;  // the first request of the process; the grace period starts
    double lastAdAt = kUnset;     // the last request that passed the pacing tests
    bool rateAsked = false;       // the rating question is considered once per process
};

AdTimers& timers() {
    static AdTimers instance;
    return instance;
}

void refreshHeartBeat(double now) {
    AdTimers& t = timers();
    if (t.heartBeatAt < 0) {
        t.heartBeatAt = now;
    } else if (now - t.heartBeatAt > kHeartBeatRefreshSec) {
        t.heartBeatAt = now;
        qv_adSendHeartBeat();
    }
}

// Shows one interstitial when a network allowed here is ready; true when one was shown. With
// both allowed and ready, a coin decides between them.
bool showInterstitial(bool mayAdmob, bool mayChartboost) {
    if (!mayAdmob && !mayChartboost) {
        return false;
    }
    QvHost& host = qv_hostGet();
    qv_adSeedRandomFromClock();
    const int coin = qv_randInt(0, 1);
    if (coin == 1 && mayChartboost && host.canShowCBGL()) {
        host.doShowCBGL();
        return true;
    }
    if (mayAdmob && host.canShowAdmobGL()) {
        host.doShowAdmobGL();
        return true;
    }
    if (mayChartboost && host.canShowCBGL()) {
        host.doShowCBGL();
        return true;
    }
    return false;
}

}  // namespace

void qv_adShowAd() {
    qv_adShowAdEx(false, true, true, true, true);
}

void qv_adShowAdEx(bool /*first*/, bool mayRate, bool mayAdmob, bool mayChartboost,
                   bool mayPromote) {
    const double now = qv_adNow();
    AdTimers& t = timers();
    refreshHeartBeat(now);
    if (t.lastAdAt <= 0) {
        t.pacingStart = now;
        t.lastAdAt = now;
    }
    const QV_AD_INFO* info = QV_AD_INFO::getInstance();
    if (!info->adsEnabled) {
        return;
    }
    if (now - t.pacingStart < info->bootHappyTime) {
        return;
    }
    if (now - t.lastAdAt < info->secBetweenAd) {
        return;
    }
    // From here on the request has used up the interval, whether or not anything appears.
    t.lastAdAt = now;
    if (!t.rateAsked && mayRate) {
        t.rateAsked = true;
        if (qv_isNeedRate()) {
            qv_osShowRate();
            return;
        }
    }
    if (!qv_canShowAd()) {
        return;
    }
    if (showInterstitial(mayAdmob, mayChartboost)) {
        return;
    }
    if (mayPromote && qv_osCanShowPromote()) {
        qv_osShowPromote();
    }
}

bool qv_canShowAd() {
    QvHost& host = qv_hostGet();
    return !host.isShowingCBGL() && !host.isShowingAdmobGL();
}

void qv_adResetForTests() {
    timers() = AdTimers();
    qv_adResetEnvironmentForTests();
    qv_osResetPromoteForTests();
    qv_osResetMoreAppsForTests();
}
