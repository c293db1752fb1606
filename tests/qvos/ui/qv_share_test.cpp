// Sharing a screenshot on the null renderer: the half-size JPEG written as "/_screen_.jpg"
// under the host's external storage and handed to the host with the share text; no external
// storage shows "Need SDCard"; a screenshot that cannot be taken or written is never shared.

#include "qvos/ui/qv_share.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/Image.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineHarness.h"
#include "qvos/core/qv_gbk_text.h"
#include "tests/qvos/ui/AdTestSupport.h"

namespace {

class QvShare : public ad_test::AdFixture {
protected:
    void SetUp() override {
        AdFixture::SetUp();
        harness_ = std::make_unique<engine::testing::EngineHarness>(engine::Size{1280, 720});
    }
    void TearDown() override {
        harness_.reset();
        AdFixture::TearDown();
    }
    void drawAFrame() { harness_->runScene(engine::Scene::create()); }

    std::string screenFile() const { return sdCard().string() + "/_screen_.jpg"; }

    std::unique_ptr<engine::testing::EngineHarness> harness_;
};

const std::string kShareText =
    std::string("Check out Zorblix on Google Play! ") + ad_test::kStoreLink;

}  // namespace

TEST_F(QvShare, ShareTextNamesTheAppAndItsStoreLink) {
    EXPECT_EQ(qv_shareGetText(), kShareText);
}

TEST_F(QvShare, WritesAHalfSizeJpegAndHandsItToTheHost) {
    drawAFrame();
    qv_shareScreen();
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0], (RecordingHost::Call{"doShareScreenGL", {kShareText, screenFile()}}));
    std::ifstream file(screenFile(), std::ios::binary);
    ASSERT_TRUE(file.good());
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), {});
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes[0], 0xFF);  // JPEG start-of-image marker
    EXPECT_EQ(bytes[1], 0xD8);
    engine::Image image;
    ASSERT_TRUE(image.initWithImageData(bytes.data(), static_cast<ssize_t>(bytes.size())));
    EXPECT_EQ(image.getWidth(), 640);
    EXPECT_EQ(image.getHeight(), 360);
}

TEST_F(QvShare, GivenTextIsHandedOverAsUtf8) {
    drawAFrame();
    qv_shareScreenText(QV_GBK("来玩糖果路"));
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].args[0], "来玩糖果路");
}

TEST_F(QvShare, NoExternalStorageShowsABoxAndSavesNothing) {
    drawAFrame();
    host.sdCard = false;
    qv_shareScreen();
    EXPECT_EQ(host.calls,
              (std::vector<RecordingHost::Call>{{"doMsgBoxOnGL", {"Need SDCard", "Need SDCard"}}}));
    EXPECT_FALSE(std::filesystem::exists(screenFile()));
}

TEST_F(QvShare, ScreenshotThatCannotBeTakenOrWrittenIsNotShared) {
    qv_shareScreen();  // no frame drawn yet
    EXPECT_TRUE(host.calls.empty());
    drawAFrame();
    host.sdCardPath = sdCard().string() + "/missing-folder";
    qv_shareScreen();
    EXPECT_TRUE(host.calls.empty());
}
