// Cross-promotion on a recording host with a fixed clock: when a promotion could be shown, the
// check's own heartbeat refresh (5 minutes without a list, 60 with one), and the dialogs: one
// app at a time chosen by the clock-seeded draw, every other app once per cycle, never this
// app, texts handed over as UTF-8.

#include "qvos/ui/qv_promote.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "qvos/core/qv_gbk_text.h"
#include "tests/qvos/ui/AdTestSupport.h"

namespace {

using ad_test::AdFixture;
using ad_test::drawAfterSeedingFrom;

using QvPromote = AdFixture;

}  // namespace

// The rows together show the rule: a single entry has to name an app other than this one, while
// two or more pass without a look at their ids. Switching ads off overrules even a list with two
// other apps.
TEST_F(QvPromote, CanShowWhenTheListNamesAnotherApp) {
    struct Case {
        const char* what;
        std::vector<std::string> appids;
        bool adsEnabled;
        bool expected;
    };
    const Case cases[] = {
        {"empty list", {}, true, false},
        {"only this app", {"com.zorblix.test"}, true, false},
        {"one other app", {"com.other.one"}, true, true},
        {"this app and another", {"com.zorblix.test", "com.other.one"}, true, true},
        {"two entries count whatever they name",
         {"com.zorblix.test", "com.zorblix.test"},
         true,
         true},
        {"ads switched off", {"com.other.one", "com.other.two"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startProcess();
        for (const std::string& id : c.appids) {
            addPromoted(id, id);
        }
        // Set in every row, so a value from an earlier row cannot decide this one.
        QV_AD_INFO::getInstance()->adsEnabled = c.adsEnabled;
        EXPECT_EQ(qv_osCanShowPromote(), c.expected);
    }
}

// The refresh is a side effect of asking, so the test moves the clock and ignores the answers. For
// the 300 s rows the calls come at 0, 300, 300.5, 600.5 and 601.5 s after kStart, and only the
// third and the last send a heartbeat.
TEST_F(QvPromote, CheckRefreshesTheHeartbeatSoonerWithoutAList) {
    struct Case {
        const char* what;
        bool withList;
        bool adsEnabled;
        double refresh;
    };
    const Case cases[] = {
        {"empty list: 5 minutes", false, true, 300},
        {"a list: 60 minutes", true, true, 3600},
        {"ads off make no difference", false, false, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startProcess();
        heartBeats = 0;
        if (c.withList) {
            addPromoted("com.other.one", "One");
        }
        QV_AD_INFO::getInstance()->adsEnabled = c.adsEnabled;
        now = kStart;
        qv_osCanShowPromote();  // first sight: nothing sent
        // Exactly the refresh time has passed, which is not enough: the comparison is strict.
        now = kStart + c.refresh;
        qv_osCanShowPromote();
        EXPECT_EQ(heartBeats, 0) << "not later than the refresh time yet";
        now = kStart + c.refresh + 0.5;
        qv_osCanShowPromote();
        EXPECT_EQ(heartBeats, 1);
        // Again exactly one refresh time, now since the send at 300.5 s. A schedule fixed to
        // kStart would already be due at 600 s and would send here.
        now += c.refresh;
        qv_osCanShowPromote();
        EXPECT_EQ(heartBeats, 1) << "counted from the last send";
        now += 1;
        qv_osCanShowPromote();
        EXPECT_EQ(heartBeats, 2);
    }
}

TEST_F(QvPromote, EveryOtherAppOnceBeforeANewCycle) {
    addPromoted("com.other.one", "One");
    addPromoted("com.zorblix.test", "Self");
    addPromoted("com.other.two", "Two");
    addPromoted("com.other.three", "Three");
    std::vector<std::string> titles;
    for (int i = 0; i < 3; ++i) {
        // The draw is seeded from the clock, so each round gets a different time: 0, 17.25 and
        // 34.5 s after kStart.
        now = kStart + 17.25 * i;
        qv_osShowPromote();
        // One dialog per request; it also guards the back() below, which needs a non-empty list.
        ASSERT_EQ(host.calls.size(), static_cast<size_t>(i + 1));
        titles.push_back(host.calls.back().args[0]);
    }
    // The draw decides the order, so sets are compared. Three collected titles that form a set of
    // three leave no room for a repeat or for Self.
    EXPECT_EQ(std::set<std::string>(titles.begin(), titles.end()),
              (std::set<std::string>{"One", "Two", "Three"}));
    // The fourth starts again: only the app it offers is marked afterwards.
    now = kStart + 100;
    // All three other apps are marked by now, so this call has to clear the marks before it can
    // pick. Without that, the count below would be 3 instead of 1.
    qv_osShowPromote();
    ASSERT_EQ(host.calls.size(), 4u);
    EXPECT_NE(host.calls.back().args[0], "Self");
    int marked = 0;
    for (const QvManagerInfo& info : qv_adPromoteInfos()) {
        marked += info.shown ? 1 : 0;
        if (info.shown) {
            EXPECT_EQ(info.title, host.calls.back().args[0]);
        }
    }
    EXPECT_EQ(marked, 1);
}

TEST_F(QvPromote, TheClockSeededDrawPicksAmongTheCandidatesInListOrder) {
    const char* titles[] = {"One", "Two", "Three", "Four", "Five"};
    for (double offset : {0.0, 1.5, 2.75, 40.125, 333.0, 1000.5}) {
        SCOPED_TRACE(offset);
        startProcess();
        host.calls.clear();
        for (const char* title : titles) {
            addPromoted(std::string("com.other.") + title, title);
        }
        // Index 1 is Two only because each pass starts from an empty list.
        qv_adPromoteInfos()[1].shown = true;  // candidates: One, Three, Four, Five
        now = kStart + offset;
        qv_osShowPromote();
        const char* candidates[] = {"One", "Three", "Four", "Five"};
        // Repeats the draw from the same clock value, so no fixed random sequence is assumed. The
        // index counts unmarked entries, not list positions: a draw of 1 means Three, since Two is
        // skipped.
        const int k = drawAfterSeedingFrom(now, 0, 3);
        ASSERT_EQ(host.calls.size(), 1u);
        EXPECT_EQ(host.calls[0].args[0], candidates[k]);
    }
}

TEST_F(QvPromote, DialogCarriesTheEntryAsUtf8) {
    QvManagerInfo info;
    info.appid = "com.other.candy";
    info.title = QV_GBK("糖果之路");
    info.text = QV_GBK("免费下载？");
    info.url = "https://play.google.com/store/apps/details?id=com.other.candy";
    info.yesbtn = QV_GBK("好");
    info.nobtn = QV_GBK("不");
    // Pushed directly, because addPromoted takes only an id and a title and this test needs every
    // text field.
    qv_adPromoteInfos().push_back(info);
    qv_osShowPromote();
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0],
              (RecordingHost::Call{
                  "doConfirmURLOnGL",
                  {"糖果之路", "免费下载？",
                   "https://play.google.com/store/apps/details?id=com.other.candy", "好", "不"}}));
    // The mark is what keeps the entry out of later draws in the same cycle.
    EXPECT_TRUE(qv_adPromoteInfos()[0].shown);
}

TEST_F(QvPromote, NothingToOffer) {
    struct Case {
        const char* what;
        std::vector<std::string> appids;
        bool adsEnabled;
    };
    const Case cases[] = {
        {"empty list", {}, true},
        {"only this app, however often asked", {"com.zorblix.test"}, true},
        {"ads switched off", {"com.other.one"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startProcess();
        host.calls.clear();
        for (const std::string& id : c.appids) {
            addPromoted(id, id);
        }
        QV_AD_INFO::getInstance()->adsEnabled = c.adsEnabled;
        // Asking repeatedly matters for the list holding only this app: starting a new cycle must
        // not make it a candidate.
        for (int i = 0; i < 3; ++i) {
            qv_osShowPromote();
        }
        EXPECT_TRUE(host.calls.empty());
        // An entry that was not offered must not lose its turn, so no mark may be left behind.
        for (const QvManagerInfo& info : qv_adPromoteInfos()) {
            EXPECT_FALSE(info.shown);
        }
    }
}
