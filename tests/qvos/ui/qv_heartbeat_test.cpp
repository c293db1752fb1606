#include "qvos/ui/qv_heartbeat.h"

#include <iconv.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/director/Director.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/UserDefault.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/testing/EngineHarness.h"
#include "engine/testing/ScriptServer.h"
#include "qvos/core/QV_AD_INFO.h"
#include "qvos/core/QvManagerInfo.h"
#include "qvos/core/qv_base64.h"
#include "qvos/core/qv_data.h"
#include "qvos/ui/QvHttpClient.h"
#include "tests/qvos/core/AdRecordBytes.h"
#include "tests/qvos/core/RecordingHost.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The stand-in for the publisher's server; after its port it prints one line per heartbeat
// body it checked.
class HeartbeatServer : public engine::testing::ScriptServer {
public:
    HeartbeatServer()
        : ScriptServer(std::string(ZORBLIX_SOURCE_DIR) +
                       "/tests/qvos/data/heartbeat_test_server.py") {}
    // The address of a route in the framework's scrambled text form, as doPost takes it.
    std::string address(const std::string& path) const { return qv_base64EncodeString(url(path)); }
};

// The device the test server expects: the same texts as its DEVICE table.
class DeviceHost : public RecordingHost {
public:
    // Several of these texts hold characters with a meaning in a form body, such as the space,
    // "&", "+" and non-ASCII bytes. An "&" sent unescaped would split the manufacturer in two, and
    // a bare "+" in the time zone would be read as a space.
    std::string getAppID() override { return "com.zorblix.candy"; }
    std::string getDeviceID() override { return "a1b2-c3d4 e5"; }
    std::string getManufacturer() override { return "Candy & Co."; }
    std::string getAndroidModelType() override { return "Pixel 8 (test)"; }
    std::string getExeFile() override { return "/data/app/base.apk"; }
    std::string getAppTitle() override { return "\xE7\xB3\x96\xE6\x9E\x9C Zorblix!"; }
    std::string getAppVersionName() override { return "2.0.1"; }
    std::string getAndroidOSType() override { return "Android"; }
    std::string getAndroidOSVersion() override { return "14"; }
    std::string getLanguage() override { return "zh"; }
    std::string getCountry() override { return "CN"; }
    std::string getTimezoneInMinute() override { return "+480"; }
    std::string getLocaleDate() override { return "2026-12-23"; }
    std::string getLocaleTime() override { return "08:30:00"; }
    std::string getLocaleWeekDay() override { return "\xE6\x98\x9F\xE6\x9C\x9F\xE4\xB8\x89"; }
};

// What one completion saw.
struct Completion {
    // Counted instead of flagged, so that a completion reported twice is noticed.
    int calls = 0;
    std::string tag;
    std::string address;
    bool success = false;
    // Starts at −1 because 0 is a real outcome: the code reported when no HTTP answer came at all.
    long code = -1;
    float elapsed = -1;
    QvHttpFields request;
    QvHttpFields response;
};

// The settings of the server's answers: sec_between_ad, promote_alert, the four network
// values, boothappytime.
const std::vector<int32_t> kServerValues{55, 2, 300, 0, 700, 1, 120};

// Each test gets its own fixture object, and with it its own server process and store directory,
// so neither printed lines nor saved records carry over to the next test.
class QvHeartbeatTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable string;
        // the finished path is read from it afterwards.
        std::string pattern = (fs::temp_directory_path() / "qvheartbeat-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // The store path is set before the harness and the tests use the store, so records go to
        // the temporary file.
        engine::UserDefault::setStoreFilePath((dir_ / "store.sqlite").string());
        forgetSingletons();
        harness_ = std::make_unique<engine::testing::EngineHarness>();
        // Port 0 means the script never announced a port. Stopping here avoids a series of
        // misleading connection failures.
        ASSERT_NE(server_.port(), 0) << "the heartbeat test server did not start";
    }
    void TearDown() override {
        // The singletons go while the engine still runs, since a test may leave a halt scheduled
        // with the client as its target.
        forgetSingletons();
        harness_.reset();
        qv_httpSetHeartBeatAddress("");
        engine::UserDefault::setStoreFilePath("");
        std::error_code ec;
        // The error code overload keeps a failed cleanup from throwing out of TearDown.
        fs::remove_all(dir_, ec);
    }
    // Drops the engine's client, both framework clients and the settings. The list of promoted
    // apps is a plain global without an instance to destroy, so it is emptied instead.
    static void forgetSingletons() {
        engine::HttpClient::destroyInstance();
        QvHttpClient::destroyInstance();
        QvHttpClientImpl::destroyInstance();
        QV_AD_INFO::destroyInstance();
        qv_adPromoteInfos().clear();
    }

    // Steps frames until every request has completed.
    bool stepUntilAnswered() {
        // An upper bound for a request that never completes; the normal way out is the pending
        // count reaching zero.
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        while (Clock::now() < deadline) {
            // Stepping comes before the check because completions are delivered within a frame. A
            // zero count afterwards means the callbacks have run.
            harness_->step();
            if (engine::HttpClient::getInstance()->getPendingRequestCount() == 0) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    // Posts, waits and returns what the completion saw. With asHeartBeat the completion is also
    // passed to the real heartbeat handler, which lets a test feed it answers from an address of
    // its own choosing.
    std::shared_ptr<Completion> post(const std::string& tag, const std::string& address,
                                     const QvHttpFields& fields, bool asHeartBeat = false) {
        // Shared with the callback, because after a time-out this function returns while the
        // request may still complete later. The callback replaces the whole struct but carries the
        // old count over plus one.
        auto seen = std::make_shared<Completion>();
        QvHttpClient::getInstance()->doPost(
            tag, address, fields,
            [seen, asHeartBeat](const std::string& t, const std::string& a, bool success, long code,
                                float elapsed, const QvHttpFields& request,
                                const QvHttpFields& response) {
                *seen = {seen->calls + 1, t, a, success, code, elapsed, request, response};
                if (asHeartBeat) {
                    qv_httpOnHeartBeat(t, a, success, code, elapsed, request, response);
                }
            });
        EXPECT_TRUE(stepUntilAnswered()) << tag;
        return seen;
    }

    void sendHeartBeat(const std::string& path) {
        qv_httpSetHeartBeatAddress(server_.address(path));
        qv_httpSendHeartBeat();
        // On failure this leaves only the helper, not the test that called it; it does keep
        // readLine from waiting for a report that may never come.
        ASSERT_TRUE(stepUntilAnswered()) << path;
        // The server prints this once it has found the body in order, so the line confirms the
        // sent fields as well as the route.
        EXPECT_EQ(server_.readLine(), "OK " + path);
    }

    // Loads the saved settings into a 64-byte buffer and cuts it to the length the load returns.
    // An empty result therefore means that nothing was saved.
    static std::vector<unsigned char> storedRecord() {
        std::vector<unsigned char> bytes(64);
        bytes.resize(static_cast<size_t>(
            qv_dataLoad(QV_AD_INFO::kRecordKey, bytes.data(), static_cast<int>(bytes.size()))));
        return bytes;
    }

    // Settings no answer sends, to see whether an answer replaced them.
    static void presetSettings() {
        // These differ from what the server sends: 77 against 55 seconds between ads, 1 against
        // 120 for the boot time, and an app id of its own. They are set in memory only, so the
        // store stays empty until an answer saves something.
        QV_AD_INFO* info = QV_AD_INFO::getInstance();
        info->secBetweenAd = 77;
        info->bootHappyTime = 1;
        qv_adPromoteInfos().assign(1, QvManagerInfo{"old", "y", "n", "t", "x", "u", false});
    }
    static void expectPresetSettings() {
        const QV_AD_INFO* info = QV_AD_INFO::getInstance();
        EXPECT_TRUE(info->adsEnabled);
        EXPECT_EQ(info->secBetweenAd, 77);
        EXPECT_EQ(info->bootHappyTime, 1);
        ASSERT_EQ(qv_adPromoteInfos().size(), 1u);
        EXPECT_EQ(qv_adPromoteInfos()[0].appid, "old");
    }

    fs::path dir_;
    DeviceHost host_;
    HeartbeatServer server_;
    std::unique_ptr<engine::testing::EngineHarness> harness_;
};

TEST_F(QvHeartbeatTest, CreatingTheClientSetsTheEngineTimeOuts) {
    engine::HttpClient* engineClient = engine::HttpClient::getInstance();
    ASSERT_NE(engineClient->getTimeoutForConnect(), 30);
    QvHttpClient::getInstance();
    EXPECT_EQ(engineClient->getTimeoutForConnect(), 30);
    EXPECT_EQ(engineClient->getTimeoutForRead(), 60);
    // Every request has an overall deadline, and it leaves room for both time-outs.
    EXPECT_GT(engineClient->getTimeoutForRequest(), 30 + 60);
}

TEST_F(QvHeartbeatTest, AZeroUnitInAHostValueGoesOutAsAQuestionMark) {
    // The host's text "a", a zero unit, then U+4E2D: every unit is converted, the zero one to
    // "?" like any unit GBK cannot hold.
    class ZeroHost : public DeviceHost {
    public:
        std::string getAppTitle() override { return std::string("a\0\xE4\xB8\xAD", 5); }
    } zeroHost;
    std::string gbkOfU4E2D(2, '\0');
    {
        iconv_t cd = iconv_open("CP936", "UTF-8");
        ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
        char utf8[] = "\xE4\xB8\xAD";
        char* in = utf8;
        size_t inLeft = 3;
        char* out = gbkOfU4E2D.data();
        size_t outLeft = gbkOfU4E2D.size();
        ASSERT_NE(iconv(cd, &in, &inLeft, &out, &outLeft), static_cast<size_t>(-1));
        iconv_close(cd);
        ASSERT_EQ(outLeft, 0u);
    }
    QvHttpFields fields = qv_httpHeartBeatFields();
    EXPECT_EQ(fields["app_title"], "a?" + gbkOfU4E2D);

    // On the wire: "?" escaped, U+4E2D as its UTF-8 bytes.
    auto seen = post("ZERO", server_.address("/echo"), fields);
    ASSERT_TRUE(seen->success);
    EXPECT_NE(seen->response["body"].find("&app_title=a%3F%E4%B8%AD&"), std::string::npos)
        << seen->response["body"];
}

TEST_F(QvHeartbeatTest, HeartbeatSendsTheDeviceAndKeepsTheServerSettings) {
    sendHeartBeat("/hb/promo");

    const QV_AD_INFO* info = QV_AD_INFO::getInstance();
    EXPECT_TRUE(info->adsEnabled);
    EXPECT_EQ((std::vector<int32_t>{info->secBetweenAd, info->promoteAlert, info->chartboostPercent,
                                    info->chartboostEnable, info->admobPercent, info->admobEnable,
                                    info->bootHappyTime}),
              kServerValues);
    // Two apps announced, the second without its "no" caption: only the first is listed.
    ASSERT_EQ(qv_adPromoteInfos().size(), 1u);
    const QvManagerInfo& app = qv_adPromoteInfos()[0];
    EXPECT_EQ(app.appid, "com.zorblix.racer");
    EXPECT_EQ(app.yesbtn, "\xBA\xC3\xB5\xC4");  // GBK
    EXPECT_EQ(app.nobtn, "No");
    EXPECT_EQ(app.title, "\xD0\xC2\xD3\xCE\xCF\xB7");
    EXPECT_EQ(app.text, "Try Racer");
    EXPECT_EQ(app.url, "https://example.com/racer");
    EXPECT_FALSE(app.shown);

    // Saved and flushed: a fresh store connection reads the record back.
    engine::UserDefault::destroyInstance();
    // The full byte sequence is compared, so a change in field order or width of the saved record
    // fails here even if loading and saving still agree with each other.
    EXPECT_EQ(storedRecord(), adRecordBytes(1, kServerValues));
}

TEST_F(QvHeartbeatTest, PostReportsWhatWasSentAndTheAnswer) {
    // Chosen for the encoding: the space must become %20 and not "+", "&" and "=" inside a value
    // must be escaped, "~" is escaped too, and the two GBK bytes must arrive as three UTF-8 ones.
    // The keys are given out of order to show the sorting.
    const QvHttpFields fields{{"b", "x y"}, {"a", "\xD6\xD0"}, {"~", "&="}};
    const std::string address = server_.address("/echo");
    // Taken around the whole call, so the reported time cannot exceed it apart from the 0.01 s
    // allowed for rounding.
    const auto before = Clock::now();
    auto seen = post("MY_TAG", address, fields);
    const float waited = std::chrono::duration<float>(Clock::now() - before).count();

    EXPECT_EQ(seen->calls, 1);
    EXPECT_EQ(seen->tag, "MY_TAG");
    EXPECT_EQ(seen->address, address);
    EXPECT_TRUE(seen->success);
    EXPECT_EQ(seen->code, 200);
    EXPECT_GE(seen->elapsed, 0.f);
    EXPECT_LE(seen->elapsed, waited + 0.01f);
    // The completion gets the fields as the caller gave them, not in their converted and escaped
    // form.
    EXPECT_EQ(seen->request, fields);
    // Keys in byte order, GBK turned into percent-encoded UTF-8.
    EXPECT_EQ(seen->response, (QvHttpFields{{"body", "a=%E4%B8%AD&b=x%20y&%7E=%26%3D"}}));

    // Without a response the engine reports nothing, and neither does the client.
    QvHttpClientImpl::Post nothing;
    int calls = 0;
    nothing.callback = [&calls](const std::string&, const std::string&, bool, long, float,
                                const QvHttpFields&, const QvHttpFields&) { ++calls; };
    // A callback is set, so the zero count shows that the missing response stopped the call, not
    // the lack of someone to tell.
    QvHttpClientImpl::getInstance()->onHttpRequestCompleted(nullptr, nullptr, nothing);
    EXPECT_EQ(calls, 0);
}

TEST_F(QvHeartbeatTest, FailedAnswersChangeNothing) {
    struct Case {
        const char* what;
        std::string address;
        long code;
        const char* errorMentions;
    };
    const Case cases[] = {
        {"server error", server_.address("/500"), 500, ""},
        // Cut off by the engine at the answer limit, not read whole and refused afterwards.
        {"answer over the size limit", server_.address("/big"), 200, "larger than 262144"},
        {"nobody listening", qv_base64EncodeString("http://127.0.0.1:1/hb"), 0, ""},
        {"not an http address", qv_base64EncodeString("file:///etc/hostname"), 0, ""},
        // A byte every quarter second never trips the read time-out; the deadline ends it.
        {"answer trickling in", server_.address("/trickle"), 200, "time-out"},
    };
    QvHttpClient::getInstance();
    engine::HttpClient::getInstance()->setTimeoutForRequest(2);
    for (const Case& c : cases) {
        presetSettings();
        const auto before = Clock::now();
        auto seen = post(QV_HEARTBEAT_TAG, c.address, qv_httpHeartBeatFields(), true);
        EXPECT_LT(Clock::now() - before, std::chrono::seconds(10)) << c.what;
        EXPECT_EQ(seen->calls, 1) << c.what;
        EXPECT_FALSE(seen->success) << c.what;
        EXPECT_EQ(seen->code, c.code) << c.what;
        ASSERT_EQ(seen->response.size(), 1u) << c.what;
        EXPECT_FALSE(seen->response["error"].empty()) << c.what;
        EXPECT_NE(seen->response["error"].find(c.errorMentions), std::string::npos)
            << c.what << ": " << seen->response["error"];
        expectPresetSettings();
        EXPECT_TRUE(storedRecord().empty()) << c.what;
    }
}

TEST_F(QvHeartbeatTest, HaltOrderClosesTheAppFiveToTenSecondsLaterAndAppliesNothing) {
    presetSettings();
    sendHeartBeat("/hb/halt");
    EXPECT_TRUE(engine::Director::getInstance().getScheduler()->isScheduled(
        QV_HEARTBEAT_HALT_SCHEDULE_KEY, QvHttpClient::getInstance()));
    // The halt answer is not applied even in part: the preset values stay and no record is saved.
    expectPresetSettings();
    EXPECT_TRUE(storedRecord().empty());

    // The two steps add up: 294 frames at 60 per second are 4.9 s, and 312 more make 606 frames,
    // or 10.1 s. The halt may fall anywhere between, so only the two ends are checked.
    harness_->step(294);  // 4.9 s
    EXPECT_FALSE(engine::Director::getInstance().hasEnded());
    harness_->step(312);  // 10.1 s
    EXPECT_TRUE(engine::Director::getInstance().hasEnded());
}

TEST_F(QvHeartbeatTest, TheNoHaltValueLetsTheAnswerApply) {
    presetSettings();
    sendHeartBeat("/hb/nohalt");
    EXPECT_FALSE(engine::Director::getInstance().getScheduler()->isScheduled(
        QV_HEARTBEAT_HALT_SCHEDULE_KEY, QvHttpClient::getInstance()));
    // The preset 77 has given way to the server's 55, so this answer was applied in full, unlike
    // the halting one.
    EXPECT_EQ(QV_AD_INFO::getInstance()->secBetweenAd, 55);
    ASSERT_EQ(qv_adPromoteInfos().size(), 1u);
    EXPECT_EQ(qv_adPromoteInfos()[0].appid, "com.zorblix.racer");
    EXPECT_EQ(storedRecord(), adRecordBytes(1, kServerValues));
    // 700 frames are about 11.7 s, beyond the latest moment at which a scheduled halt would have
    // ended the app.
    harness_->step(700);
    EXPECT_FALSE(engine::Director::getInstance().hasEnded());
}

}  // namespace
