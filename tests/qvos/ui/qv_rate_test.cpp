// The rating prompt and the never-rate flag in a real key-value store: absent means ask, set by
// the host's callback and flushed so it outlives the process, bound to the app version; the
// prompt gets the app settings' name and store link as UTF-8.

#include "qvos/ui/qv_rate.h"

#include <gtest/gtest.h>

#include "engine/platform/UserDefault.h"
#include "qvos/core/qv_gbk_text.h"
#include "tests/qvos/ui/AdTestSupport.h"

namespace {

using QvRate = ad_test::AdFixture;

}  // namespace

TEST_F(QvRate, NeverRateFlagOutlivesTheProcessForThisVersionOnly) {
    EXPECT_EQ(qv_rateNeverRateKey(), "1.0NeverRate");
    EXPECT_TRUE(qv_isNeedRate());
    qv_setNeverRate();
    EXPECT_FALSE(qv_isNeedRate());
    // A new process reads the store file again.
    engine::UserDefault::destroyInstance();
    EXPECT_FALSE(qv_isNeedRate());
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("1.0NeverRate", false));
    host.version = "1.1";
    EXPECT_TRUE(qv_isNeedRate()) << "a new app version asks again";
}

TEST_F(QvRate, PromptGetsTheAppNameAndStoreLinkAsUtf8) {
    qv_appSettingsReset();
    qv_set_android_admob("id", "sign");
    qv_set_share_url_android(QV_GBKC("糖果路"), ad_test::kStoreLink);
    qv_osShowRate();
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0], (RecordingHost::Call{"doRateOnGL", {"糖果路", ad_test::kStoreLink}}));
}
