// The ad decision on a recording host with a fixed clock: the boot grace period and the
// interval between opportunities (defaults and server values), the rating question in place of
// the first opportunity, an interstitial already on screen, the choice between the networks by
// the clock-seeded coin, the promotion fallback, and the 6-hour heartbeat refresh also while
// the server has switched ads off.

#include "qvos/ui/qv_ad.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qvos/ui/qv_rate.h"
#include "tests/qvos/ui/AdTestSupport.h"

namespace {

using ad_test::AdFixture;
using ad_test::drawAfterSeedingFrom;

using QvAdDecision = AdFixture;

// Compares whole names, and a name that was never recorded gives 0, which the rows expecting no ad
// rely on.
int countOf(const std::vector<std::string>& methods, const std::string& name) {
    int n = 0;
    for (const std::string& m : methods) {
        n += m == name ? 1 : 0;
    }
    return n;
}

}  // namespace

TEST_F(QvAdDecision, GracePeriodAndIntervalPaceTheOpportunities) {
    struct Case {
        const char* what;
        int bootHappyTime;
        int secBetweenAd;
        std::vector<double> offsets;  // request times after the first request
        int ads;
    };
    const Case cases[] = {
        {"the first request only starts the clocks", 300, 40, {0}, 0},
        {"299.9 s after the first: still in the grace period", 300, 40, {0, 299.9}, 0},
        {"300 s after the first: an opportunity", 300, 40, {0, 300}, 1},
        {"requests in the grace period do not move the interval", 300, 40, {0, 100, 280, 300}, 1},
        {"39 s after an opportunity: nothing", 300, 40, {0, 300, 339}, 1},
        {"40 s after an opportunity: another", 300, 40, {0, 300, 340}, 2},
        {"a refused request does not restart the interval", 300, 40, {0, 300, 339, 340}, 2},
        {"server values: 10 s grace, 5 s apart", 10, 5, {0, 9.9, 10, 14.9, 15, 20}, 3},
        {"no grace and no interval: every request, the first included", 0, 0, {0, 0, 1}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The grace period runs from the first request of a process, so each row needs a new
        // process for its offset 0 to count as that first request.
        startProcess();
        host.calls.clear();
        host.admobReady = true;
        QV_AD_INFO::getInstance()->bootHappyTime = c.bootHappyTime;
        QV_AD_INFO::getInstance()->secBetweenAd = c.secBetweenAd;
        for (double offset : c.offsets) {
            // AdMob is the sole thing these requests may show, so neither the coin, the rating
            // question nor a promotion can disturb the count.
            adAt(offset, false, true, false, false);
        }
        EXPECT_EQ(countOf(host.methods(), "doShowAdmobGL"), c.ads);
        // The total must match as well, which proves that nothing besides the counted ads reached
        // the host.
        EXPECT_EQ(host.calls.size(), static_cast<size_t>(c.ads));
    }
}

// AdMob is ready throughout, so a single call at 300 s shows that the question takes the place of
// the ad and is not added to it.
TEST_F(QvAdDecision, RatingReplacesTheFirstOpportunityOfARoundRequestOnly) {
    host.admobReady = true;
    now = kStart;
    qv_adShowAd();
    now = kStart + 300;
    qv_adShowAd();
    // Stops the test here if nothing was recorded, since the next lines index the first call.
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].method, "doRateOnGL");
    EXPECT_EQ(host.calls[0].args, (std::vector<std::string>{"Zorblix", ad_test::kStoreLink}));
    // Considered once per process: the next opportunity is an ad even though no answer came.
    now = kStart + 340;
    qv_adShowAd();
    EXPECT_EQ(host.methods(), (std::vector<std::string>{"doRateOnGL", "doShowAdmobGL"}));
}

// A request that may not ask leaves the question pending: the ad at 300 s uses the first
// opportunity, yet the round request at 340 s still asks. What counts is the first opportunity of
// a request that is allowed to ask.
TEST_F(QvAdDecision, ForegroundRequestNeverAsksForARatingAndLeavesItForLater) {
    host.admobReady = true;
    adAt(0, false, true, true, true);
    adAt(300, false, true, true, true);  // as the foreground hook asks
    EXPECT_EQ(host.methods(), std::vector<std::string>{"doShowAdmobGL"});
    now = kStart + 340;
    qv_adShowAd();
    EXPECT_EQ(host.methods(), (std::vector<std::string>{"doShowAdmobGL", "doRateOnGL"}));
}

// Same times and readiness as in the rating test above, so the flag alone accounts for the ad at
// 300 s.
TEST_F(QvAdDecision, NeverRateFlagLetsTheFirstOpportunityShowAnAd) {
    host.admobReady = true;
    qv_setNeverRate();
    now = kStart;
    qv_adShowAd();
    now = kStart + 300;
    qv_adShowAd();
    EXPECT_EQ(host.methods(), std::vector<std::string>{"doShowAdmobGL"});
}

// The request at 300 s shows nothing but still counts as the opportunity, so the next one is due
// at 340 s, not at once when the screen is free again.
TEST_F(QvAdDecision, InterstitialOnScreenUsesUpTheInterval) {
    const struct {
        const char* what;
        bool admobShowing;
        bool chartboostShowing;
    } showing[] = {{"AdMob on screen", true, false}, {"Chartboost on screen", false, true}};
    for (const auto& c : showing) {
        SCOPED_TRACE(c.what);
        startProcess();
        host.calls.clear();
        // Both networks are ready and promotions are listed, so the silence at 300 s can come only
        // from the interstitial on screen.
        host.admobReady = host.chartboostReady = true;
        addPromoted("com.other.one", "One");
        addPromoted("com.other.two", "Two");
        host.admobShowing = c.admobShowing;
        host.chartboostShowing = c.chartboostShowing;
        EXPECT_FALSE(qv_canShowAd());
        adAt(0, false, true, true, true);
        adAt(300, false, true, true, true);
        EXPECT_TRUE(host.calls.empty());
        host.admobShowing = host.chartboostShowing = false;
        // Already true although a request at 339 s is still refused: this answer does not take the
        // interval into account.
        EXPECT_TRUE(qv_canShowAd());
        adAt(339, false, true, true, true);
        EXPECT_TRUE(host.calls.empty()) << "the interval was used up";
        adAt(340, false, true, true, true);
        // Checks just the number of calls, because with both networks ready the coin decides which
        // one shows.
        EXPECT_EQ(host.calls.size(), 1u);
    }
}

// The coin matters only when both networks are allowed and ready; heads is then Chartboost and
// tails AdMob. With one usable network both columns name it, and an empty name means that no call
// may be made.
TEST_F(QvAdDecision, NetworkChoiceFollowsTheCoinAndTheReadiness) {
    struct Case {
        const char* what;
        bool mayAdmob, mayChartboost, admobReady, chartboostReady;
        const char* onHeads;  // what shows when the coin is 1
        const char* onTails;  // ... and when it is 0
    };
    const Case cases[] = {
        {"both allowed and ready: the coin", true, true, true, true, "doShowCBGL", "doShowAdmobGL"},
        {"only Chartboost ready", true, true, false, true, "doShowCBGL", "doShowCBGL"},
        {"only AdMob ready", true, true, true, false, "doShowAdmobGL", "doShowAdmobGL"},
        {"only AdMob allowed", true, false, true, true, "doShowAdmobGL", "doShowAdmobGL"},
        {"only Chartboost allowed", false, true, true, true, "doShowCBGL", "doShowCBGL"},
        {"neither ready", true, true, false, false, "", ""},
        {"neither allowed", false, false, true, true, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startProcess();
        host.admobReady = c.admobReady;
        host.chartboostReady = c.chartboostReady;
        // Starts the clocks. Rating and promotion stay off here and in the loop, so whatever gets
        // recorded is a network's ad.
        adAt(0, false, c.mayAdmob, c.mayChartboost, false);
        int heads = 0;
        int tails = 0;
        for (int i = 0; i < 16; ++i) {
            host.calls.clear();
            // Steps of 40.125 s, so 300, 340.125, 380.25 and so on: each request is past the 40 s
            // interval, and each gives the coin a different clock value as seed.
            const double offset = 300 + 40.0 * i + 0.125 * i;
            adAt(offset, false, c.mayAdmob, c.mayChartboost, false);
            // Repeats the draw from the same clock value to learn which side came up. The
            // prediction holds only while the ad code seeds from the request's time and takes the
            // coin as its first draw.
            const bool coin = drawAfterSeedingFrom(kStart + offset, 0, 1) == 1;
            (coin ? heads : tails)++;
            const std::string expected = coin ? c.onHeads : c.onTails;
            if (expected.empty()) {
                EXPECT_TRUE(host.calls.empty()) << "at " << offset;
            } else {
                EXPECT_EQ(host.methods(), std::vector<std::string>{expected}) << "at " << offset;
            }
        }
        EXPECT_GT(heads, 0) << "the sample must flip the coin both ways";
        EXPECT_GT(tails, 0);
    }
}

TEST_F(QvAdDecision, PromotionOnlyWhenNoNetworkCouldShow) {
    addPromoted("com.other.one", "One");
    adAt(0, false, true, true, true);
    adAt(300, false, true, true, true);
    ASSERT_EQ(host.methods(), std::vector<std::string>{"doConfirmURLOnGL"});
    EXPECT_EQ(host.calls[0].args[0], "One");

    host.calls.clear();
    host.admobReady = true;
    adAt(340, false, true, true, true);
    EXPECT_EQ(host.methods(), std::vector<std::string>{"doShowAdmobGL"});

    host.calls.clear();
    host.admobReady = false;
    // 40 s after the ad at 340 s, so the interval is over and the withheld permission alone keeps
    // the promotion away.
    adAt(380, false, true, true, false);  // promotion not allowed for this request
    EXPECT_TRUE(host.calls.empty());
}

// The refresh needs strictly more than 21600 s since the last one. The first goes out at 21600.5,
// which restarts the count: 43200.5 is exactly 21600 s later and sends nothing, 43201 is 21600.5 s
// later and sends the second.
TEST_F(QvAdDecision, AdsSwitchedOffShowNothingButStillRefreshTheHeartbeat) {
    host.admobReady = host.chartboostReady = true;
    addPromoted("com.other.one", "One");
    QV_AD_INFO::getInstance()->adsEnabled = false;
    now = kStart;
    qv_adShowAd();  // first sight of the heartbeat: nothing is sent
    now = kStart + 21600;
    qv_adShowAd();
    EXPECT_EQ(heartBeats, 0) << "exactly 6 hours is not more than 6 hours";
    now = kStart + 21600.5;
    qv_adShowAd();
    EXPECT_EQ(heartBeats, 1);
    now = kStart + 21600.5 + 21600;
    qv_adShowAd();
    EXPECT_EQ(heartBeats, 1);
    now = kStart + 21601 + 21600;
    qv_adShowAd();
    EXPECT_EQ(heartBeats, 2);
    EXPECT_TRUE(host.calls.empty());
    // The rating question is still pending, as requests made with ads off do not use it up.
    EXPECT_TRUE(qv_isNeedRate());
}

TEST_F(QvAdDecision, PromotionCheckRunsOnlyWhenAnOpportunityReachesIt) {
    // Ads off: the request stops before the promotion check, whose own 5-minute refresh
    // therefore never fires.
    QV_AD_INFO::getInstance()->adsEnabled = false;
    // The requests are 400 s apart, longer than the 5 minutes, so the check would have refreshed
    // had it been reached. The whole test spans 1900.5 s, far too short for the 6-hour refresh to
    // add to the count.
    for (double offset : {0.0, 400.0, 800.0, 1200.0}) {
        adAt(offset, false, true, true, true);
    }
    EXPECT_EQ(heartBeats, 0);
    // Ads on, empty list, no network ready: each opportunity reaches the check.
    QV_AD_INFO::getInstance()->adsEnabled = true;
    adAt(1600, false, true, true, true);  // the check first sees the heartbeat
    // 300.5 s after the check first saw the heartbeat, just over its 5 minutes, so exactly one
    // refresh is due.
    adAt(1900.5, false, true, true, true);
    EXPECT_EQ(heartBeats, 1);
    EXPECT_TRUE(host.calls.empty());
}
