#pragma once
// A host whose ad, storage and app answers a test sets, a fixed ad clock, a recorded heartbeat,
// and a key-value store in a scratch folder: the world the ad, promotion, rating and sharing
// rules run in.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/UserDefault.h"
#include "qvos/core/QV_AD_INFO.h"
#include "qvos/core/QvManagerInfo.h"
#include "qvos/core/qv_app_settings.h"
#include "qvos/core/qv_rand.h"
#include "qvos/ui/qv_ad.h"
#include "qvos/ui/qv_heartbeat.h"
#include "tests/qvos/core/RecordingHost.h"

namespace ad_test {

class AdHost : public RecordingHost {
public:
    std::string appId = "com.zorblix.test";
    std::string version = "1.0";
    std::string sdCardPath;
    bool sdCard = true;
    bool admobReady = false;
    bool chartboostReady = false;
    bool admobShowing = false;
    bool chartboostShowing = false;

    std::string getAppID() override { return appId; }
    std::string getAppVersionName() override { return version; }
    std::string getSDCardPath() override { return sdCardPath; }
    bool hasSDCard() override { return sdCard; }
    bool canShowAdmobGL() override { return admobReady; }
    bool canShowCBGL() override { return chartboostReady; }
    bool isShowingAdmobGL() override { return admobShowing; }
    bool isShowingCBGL() override { return chartboostShowing; }

    std::vector<std::string> methods() const {
        std::vector<std::string> names;
        for (const Call& call : calls) {
            names.push_back(call.method);
        }
        return names;
    }
};

constexpr const char kAppName[] = "Zorblix";
constexpr const char kStoreLink[] =
    "https://play.google.com/store/apps/details?id=com.zorblix.test";

// Each test starts as a fresh process would: timers unset, default server settings, no
// promoted apps, an empty store, the app settings given by the game.
class AdFixture : public ::testing::Test {
protected:
    static constexpr double kStart = 1.7e9;  // the fixed clock's first reading

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "qvads-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        sdCard_ = dir_ / "sdcard";
        std::filesystem::create_directories(sdCard_);
        host.sdCardPath = sdCard_.string();
        engine::UserDefault::setStoreFilePath((dir_ / "store.sqlite").string());
        startProcess();
        qv_set_android_admob("id", "sign");
        qv_set_share_url_android(kAppName, kStoreLink);
    }
    void TearDown() override {
        forgetProcessState();
        engine::UserDefault::setStoreFilePath("");
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    // As at the start of a new process, with the fixed clock and the heartbeat recorder.
    void startProcess() {
        forgetProcessState();
        qv_adSetEnvironment({[this] { return now; }, [this] { ++heartBeats; }});
    }
    static void forgetProcessState() {
        qv_adResetForTests();
        QV_AD_INFO::destroyInstance();
        qv_adPromoteInfos().clear();
        qv_appSettingsReset();
    }

    // Requests an ad `offset` seconds after kStart.
    void adAt(double offset, bool mayRate, bool mayAdmob, bool mayChartboost, bool mayPromote) {
        now = kStart + offset;
        qv_adShowAdEx(false, mayRate, mayAdmob, mayChartboost, mayPromote);
    }

    static void addPromoted(const std::string& appid, const std::string& title) {
        QvManagerInfo info;
        info.appid = appid;
        info.title = title;
        info.text = "text of " + title;
        info.url = "https://play.google.com/store/apps/details?id=" + appid;
        info.yesbtn = "Yes";
        info.nobtn = "No";
        qv_adPromoteInfos().push_back(info);
    }

    const std::filesystem::path& sdCard() const { return sdCard_; }

    AdHost host;
    double now = kStart;
    int heartBeats = 0;

private:
    std::filesystem::path dir_;
    std::filesystem::path sdCard_;
};

// What a draw of qv_randInt(lo, hi) gives right after the generator is seeded from the clock
// reading `time`: the seed is the sum of the two 32-bit halves of the double's bits.
inline int drawAfterSeedingFrom(double time, int lo, int hi) {
    uint64_t bits;
    std::memcpy(&bits, &time, sizeof bits);
    QvRand generator;
    generator.seed((static_cast<uint32_t>(bits) + static_cast<uint32_t>(bits >> 32)) & 0x7FFFFFFFu);
    return generator.randInt(lo, hi);
}

}  // namespace ad_test
