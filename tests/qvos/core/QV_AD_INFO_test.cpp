/*
 * Checks how ad settings pass between the saved record, the fields of QV_AD_INFO and a server's
 * answer. The store, the settings instance and the promotion list are shared by the process, so
 * the fixture gives each of its tests a new store file, no instance and an empty list. Dropping
 * the instance is how a test makes the next getInstance read the store again. Expected values are
 * plain lists in the order fieldsOf returns, which is also the order of the integers in the
 * record. The halt order of the heartbeat is tested last and needs no fixture.
 */
#include "qvos/core/QV_AD_INFO.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "AdRecordBytes.h"
#include "engine/platform/UserDefault.h"
#include "qvos/core/QvManagerInfo.h"
#include "qvos/core/qv_data.h"
#include "qvos/core/qv_heartbeat_halt.h"

namespace {

namespace fs = std::filesystem;
using engine::UserDefault;

// In the order of fieldsOf: 40 is secBetweenAd and 300 is bootHappyTime. These values must appear
// whenever no valid record or answer is present.
const std::vector<int32_t> kDefaults{40, 1, 1000, 1, 1000, 1, 300};

// adsEnabled is left out because the record keeps it as a byte ahead of the integers, so tests
// check it separately. A new field has to be added here at its place in the record.
std::vector<int32_t> fieldsOf(const QV_AD_INFO& info) {
    return {info.secBetweenAd, info.promoteAlert, info.chartboostPercent, info.chartboostEnable,
            info.admobPercent, info.admobEnable,  info.bootHappyTime};
}

class QvAdInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters inside the string itself, so the folder's name is
        // known only after the call.
        std::string pattern = (fs::temp_directory_path() / "qvadinfo-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // The path is switched before a test can ask for the instance, so its first getInstance
        // reads the new, empty store.
        UserDefault::setStoreFilePath((dir_ / "store.sqlite").string());
        QV_AD_INFO::destroyInstance();
        qv_adPromoteInfos().clear();
    }
    void TearDown() override {
        QV_AD_INFO::destroyInstance();
        qv_adPromoteInfos().clear();
        // The store is pointed away from the folder before the folder is deleted. The error code
        // overload keeps a failed removal from throwing out of the teardown.
        UserDefault::setStoreFilePath("");
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

TEST_F(QvAdInfoTest, LoadsOnlyARecordOfExactly32Bytes) {
    // Every value differs from its counterpart in kDefaults, so a record that was loaded only in
    // part cannot pass for either outcome.
    const std::vector<int32_t> saved{7, 2, 30, 0, 40, 0, -5};
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        bool loaded;
    };
    // Four leading bytes and seven integers of four bytes make 32. One byte more and one byte less
    // give the two lengths nearest to it.
    std::vector<unsigned char> longer = adRecordBytes(0, saved);
    longer.push_back(9);
    std::vector<unsigned char> shorter = adRecordBytes(0, saved);
    shorter.pop_back();
    const Case cases[] = {
        {"32 bytes", adRecordBytes(0, saved), true},
        {"33 bytes", longer, false},
        {"31 bytes", shorter, false},
        {"nothing", {}, false},
    };
    for (const Case& c : cases) {
        // The record is stored first and the instance dropped after it, so the getInstance that
        // follows has to read this case's bytes.
        qv_dataSave(QV_AD_INFO::kRecordKey, c.bytes.data(), static_cast<int>(c.bytes.size()));
        QV_AD_INFO::destroyInstance();
        const QV_AD_INFO* info = QV_AD_INFO::getInstance();
        // The saved records carry 0 in the enabled byte while the default is enabled, so the flag
        // is false exactly when the record was taken.
        EXPECT_EQ(info->adsEnabled, !c.loaded) << c.what;
        EXPECT_EQ(fieldsOf(*info), c.loaded ? saved : kDefaults) << c.what;
    }
}

TEST_F(QvAdInfoTest, SavedFormIsLittleEndianAndSurvivesARestart) {
    QV_AD_INFO* info = QV_AD_INFO::getInstance();
    EXPECT_EQ(info->toRecord(), adRecordBytes(1, kDefaults));
    info->adsEnabled = false;
    // Four different bytes make the order visible: the record must hold 04 03 02 01. The -2 below
    // does the same for the sign and must be stored as FE FF FF FF.
    info->secBetweenAd = 0x01020304;
    info->bootHappyTime = -2;
    info->save();
    const std::vector<int32_t> expected{0x01020304, 1, 1000, 1, 1000, 1, -2};
    EXPECT_EQ(info->toRecord(), adRecordBytes(0, expected));

    // A new process: the store is opened again from its file.
    UserDefault::destroyInstance();
    QV_AD_INFO::destroyInstance();
    // Larger than a record, so that the 32 returned below is the length of the stored data and not
    // the limit of the buffer.
    unsigned char stored[40] = {};
    ASSERT_EQ(qv_dataLoad(QV_AD_INFO::kRecordKey, stored, sizeof stored), 32);
    EXPECT_EQ(std::vector<unsigned char>(stored, stored + 32), adRecordBytes(0, expected));
    EXPECT_EQ(fieldsOf(*QV_AD_INFO::getInstance()), expected);

    // Filler bytes read from a saved form are written back as they were.
    const std::vector<unsigned char> withFiller = adRecordBytes(1, kDefaults, 0xAB);
    info = QV_AD_INFO::getInstance();
    EXPECT_TRUE(info->fromRecord(withFiller.data(), 32));
    EXPECT_EQ(info->toRecord(), withFiller);
}

const QvHttpFields kSettings{
    {"server_ad", "true"},           {"promote_alert", "3"},        {"sec_between_ad", "25"},
    {"v2_chartboost_percent", "10"}, {"v2_chartboost_enable", "0"}, {"v2_admob_percent", "20"},
    {"v2_admob_enable", "0"},        {"boothappytime", "60"},
};
// kSettings in the order of fieldsOf. None of these equals its default, so a setting that was not
// read shows up.
const std::vector<int32_t> kSettingValues{25, 3, 10, 0, 20, 0, 60};

// On a key present in both, the entry from more wins. The first map is taken by value, so
// kSettings stays as it is for the next case.
QvHttpFields with(QvHttpFields fields, const QvHttpFields& more) {
    for (const auto& f : more) {
        fields[f.first] = f.second;
    }
    return fields;
}

// Builds a complete promoted app whose texts derive from its id, such as "a_url". The field named
// in skip is still sent, but empty, which makes the app incomplete.
QvHttpFields app(int index, const std::string& id, const std::string& skip = "") {
    QvHttpFields fields;
    const std::string prefix = "promote_" + std::to_string(index);
    for (const char* name : {"_appid", "_yesbtn", "_nobtn", "_title", "_text", "_url"}) {
        fields[prefix + name] = name == skip ? "" : id + name;
    }
    // The loop has just written "a_appid" under this key. The id itself must be the bare "a",
    // since listedIds appends the suffixes to it again.
    fields[prefix + "_appid"] = skip == "_appid" ? "" : id;
    return fields;
}

// Also checks, while collecting, that each app's link and button text belong to its own id, so
// fields mixed up between two apps are caught.
std::vector<std::string> listedIds() {
    std::vector<std::string> ids;
    for (const QvManagerInfo& info : qv_adPromoteInfos()) {
        ids.push_back(info.appid);
        EXPECT_EQ(info.url, info.appid + "_url");
        EXPECT_EQ(info.nobtn, info.appid + "_nobtn");
        EXPECT_FALSE(info.shown);
    }
    return ids;
}

TEST_F(QvAdInfoTest, ServerAnswerSetsTheRecordAndThePromotionList) {
    struct Case {
        const char* what;
        QvHttpFields answer;
        bool keep;
        bool enabled;
        std::vector<int32_t> values;
        std::vector<std::string> ids;
    };
    // keep is the expected return value. It follows the announced count, not the list: the last
    // case announces one app, lists none and still returns true. An accepted answer reads an
    // absent number as 0, not as its default, while a refused answer puts kDefaults back. Numbers
    // too large for an int stop at its limits.
    const Case cases[] = {
        {"no promoted apps",
         with(kSettings, {{"promote_infos_size", "0"}}),
         false,
         true,
         kSettingValues,
         {}},
        {"two announced, one complete",
         with(with(with(kSettings, {{"promote_infos_size", "2"}}), app(0, "a")),
              app(1, "b", "_nobtn")),
         true,
         true,
         kSettingValues,
         {"a"}},
        {"in index order, padded and out-of-range indices ignored",
         with(with(with(with(with(kSettings, {{"promote_infos_size", "3"}}), app(2, "c")),
                        app(0, "a")),
                   app(3, "d")),
              {{"promote_01_appid", "x"},
               {"promote_01_yesbtn", "x"},
               {"promote_01_nobtn", "x"},
               {"promote_01_title", "x"},
               {"promote_01_text", "x"},
               {"promote_01_url", "x"}}),
         true,
         true,
         kSettingValues,
         {"a", "c"}},
        {"a huge count is only as long as the answer",
         with(with(kSettings, {{"promote_infos_size", "2147483647"}}), app(123456, "far")),
         true,
         true,
         kSettingValues,
         {"far"}},
        {"TRUE in capitals", with(kSettings, {{"server_ad", "TRUE"}}), false, false, kDefaults, {}},
        {"true with a carriage return",
         with(kSettings, {{"server_ad", "true\r"}}),
         false,
         false,
         kDefaults,
         {}},
        {"server_ad missing", {{"sec_between_ad", "5"}}, false, false, kDefaults, {}},
        {"numbers read as atoi does",
         {{"server_ad", "true"},
          {"sec_between_ad", " 12abc"},
          {"promote_alert", "-7"},
          {"v2_chartboost_percent", "99999999999"},
          {"v2_admob_percent", "-99999999999"},
          {"boothappytime", "x"},
          {"promote_infos_size", "1"}},
         true,
         true,
         {12, -7, INT32_MAX, 0, INT32_MIN, 0, 0},
         {}},
    };
    for (const Case& c : cases) {
        // Each answer starts from other settings and a listed app, which it must replace.
        QV_AD_INFO* info = QV_AD_INFO::getInstance();
        info->secBetweenAd = 999;
        // Starts from the opposite of the expected flag, so an answer that left it untouched would
        // fail.
        info->adsEnabled = !c.enabled;
        qv_adPromoteInfos().assign(1, QvManagerInfo{"old", "y", "n", "t", "x", "u", true});

        EXPECT_EQ(info->applyServerAnswer(c.answer), c.keep) << c.what;
        EXPECT_EQ(info->adsEnabled, c.enabled) << c.what;
        EXPECT_EQ(fieldsOf(*info), c.values) << c.what;
        EXPECT_EQ(listedIds(), c.ids) << c.what;
    }
}

TEST(QvHeartbeatHalt, OnlyTheHaltKeyWithAnotherValueOrdersTheClose) {
    const std::string& key = qv_heartbeatHaltKey();
    const std::string& noHalt = qv_heartbeatNoHaltValue();
    ASSERT_FALSE(key.empty());
    EXPECT_NE(key, noHalt);
    EXPECT_FALSE(qv_heartbeatIsHaltOrder({}));
    EXPECT_FALSE(qv_heartbeatIsHaltOrder({{"server_ad", "true"}, {key, noHalt}}));
    EXPECT_TRUE(qv_heartbeatIsHaltOrder({{key, ""}}));
    // The value is compared exactly: one trailing carriage return already makes it another value,
    // and so an order. The key is as strict in the other direction, since a key with a carriage
    // return added is not the halt key.
    EXPECT_TRUE(qv_heartbeatIsHaltOrder({{key, noHalt + "\r"}}));
    EXPECT_FALSE(qv_heartbeatIsHaltOrder({{key + "\r", "bye"}}));
}

}  // namespace
