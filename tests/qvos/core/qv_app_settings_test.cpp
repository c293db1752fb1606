// The application settings store and the run-once settings callback.

#include "qvos/core/qv_app_settings.h"

#include "RecordingHost.h"
#include "qvos/core/qv_base64.h"
#include "qvos/core/qv_gbk_text.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// What this test executable's qv_callback does; set by each test.
std::function<void()> gGameCallback;
// Counts entries into qv_callback, so a test can tell a callback that never ran from one that ran
// and set nothing.
int gCallbackRuns = 0;

// The settings outlive a single test, so the fixture resets them before and after each one. The
// callback then counts as not yet run, whatever test came before.
class AppSettings : public ::testing::Test {
protected:
    void SetUp() override {
        qv_appSettingsReset();
        gCallbackRuns = 0;
        gGameCallback = nullptr;
    }
    void TearDown() override {
        gGameCallback = nullptr;
        qv_appSettingsReset();
    }
    // As a fixture member it is constructed before SetUp and destroyed after TearDown, so it is
    // present during both resets.
    RecordingHost host;
};

}  // namespace

// The game's settings callback, as a game defines it.
void qv_callback() {
    // Counted before the check for an installed function, so a run with nothing to do still counts
    // as a run.
    ++gCallbackRuns;
    if (gGameCallback)
        gGameCallback();
}

TEST_F(AppSettings, CallbackRunsOnceAndOnlyWhenFirstNeeded) {
    gGameCallback = [] {
        qv_set_share_url_android("Zorblix", "https://play.google.com/store/apps/details?id=com.z");
        qv_set_android_admob("id", "sign");
        // A getter called from inside the callback returns at once instead of recursing.
        EXPECT_EQ(qv_get_cb_key(), "id");
    };
    // Installing the function runs nothing; the first getter below triggers it.
    EXPECT_EQ(gCallbackRuns, 0);
    EXPECT_EQ(qv_get_app_name(), "Zorblix");
    EXPECT_EQ(qv_get_app_url(), "https://play.google.com/store/apps/details?id=com.z");
    EXPECT_EQ(qv_get_cb_key(), "id");
    EXPECT_EQ(qv_get_cb_sign(), "sign");
    // An explicit request after the getters must not run the callback again, so the count below
    // stays at 1.
    qv_call_callback();
    EXPECT_EQ(gCallbackRuns, 1);
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(AppSettings, LinkWithoutStoreIdIsRefusedWithABox) {
    gGameCallback = [] {
        qv_set_share_url_android("Zorblix", "https://example.com/zorblix");
        qv_set_android_admob("id", "sign");
    };
    // The refused link takes the name with it: both getters give their GBK placeholders although
    // "Zorblix" was passed.
    EXPECT_EQ(qv_get_app_name(), QV_GBK("游戏名称"));
    EXPECT_EQ(qv_get_app_url(), QV_GBK("游戏网址"));
    const std::vector<RecordingHost::Call> expected = {
        {"doMsgBoxOnGL",
         {"ERROR", "Need Google Play URL. Invalid URL: https://example.com/zorblix"}},
    };
    // The whole list is compared, so two getter calls must produce one box between them, not one
    // each.
    EXPECT_EQ(host.calls, expected);
}

TEST_F(AppSettings, MissingInterstitialIdShowsTheCallbackBox) {
    EXPECT_EQ(qv_get_cb_key(), "");
    EXPECT_EQ(qv_get_cb_sign(), "");
    const std::vector<RecordingHost::Call> expected = {
        {"doMsgBoxOnGL",
         {"需要创建有内容的qv_callback()函数 4", "需要创建有内容的qv_callback()函数"}},
    };
    EXPECT_EQ(host.calls, expected);
    // The callback ran but set nothing, and the second getter did not run it again.
    EXPECT_EQ(gCallbackRuns, 1);
}

TEST_F(AppSettings, PlatformSettersOfOtherSystemsStoreNothing) {
    gGameCallback = [] {
        qv_set_share_url_iphone("Other", "https://apps.example/details?id=x");
        qv_set_iphone_admob("other-id", "other-sign");
    };
    EXPECT_EQ(qv_get_app_name(), QV_GBK("游戏名称"));
    EXPECT_EQ(qv_get_cb_key(), "");
}

TEST_F(AppSettings, BannerKeyIsTheScrambledTestAppId) {
    // Compared after decoding, so the expected text does not depend on the scramble constants.
    EXPECT_EQ(qv_base64DecodeString(qv_get_admob_key()), "ca-app-pub-3940256099942544~3347511713");
}
