// The desktop window's answers to the host's dialogs: the player's Y or N goes to the oldest
// open dialog, a simulated interstitial closes by itself, message boxes wait for nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DesktopDialogs.h"
#include "hosts/common/QvDesktopHost.h"
#include "qvos/core/qv_platform_log.h"

namespace {

class DesktopDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        qv_platformLogSetSink([](int, const char*, const char*) {});
        host.setLinkOpener([this](const std::string& url) { opened.push_back(url); });
        dialogs.installIn(host);
    }
    void TearDown() override { qv_platformLogSetSink(nullptr); }

    QvDesktopHost host;
    DesktopDialogs dialogs;
    std::vector<std::string> opened;
};

TEST_F(DesktopDialogsTest, AnswersGoToTheOldestOpenDialog) {
    host.doMsgBoxOnGL("Title", "nothing to answer");
    EXPECT_EQ(dialogs.openDialogs(), 0u);
    EXPECT_FALSE(dialogs.answer(true));

    host.doConfirmURLOnGL("More games", "Have a look?", "https://example.com/first", "Yes", "No");
    host.doConfirmURLOnGL("More games", "And this?", "https://example.com/second", "Yes", "No");
    EXPECT_EQ(dialogs.openDialogs(), 2u);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(dialogs.answer(false));  // the first is declined
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(dialogs.answer(true));  // the second accepted
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/second"});
    EXPECT_EQ(dialogs.openDialogs(), 0u);
}

TEST_F(DesktopDialogsTest, AnInterstitialClosesAfterItsTimeOrWhenAnswered) {
    host.doShowCBGL();
    ASSERT_TRUE(host.isShowingCBGL());
    const int frames = static_cast<int>(DesktopDialogs::kInterstitialSeconds * 60.f);
    for (int frame = 1; frame < frames; ++frame) {
        dialogs.update(1.f / 60.f);
    }
    EXPECT_TRUE(host.isShowingCBGL()) << "closed before its time";
    dialogs.update(1.f / 60.f);
    dialogs.update(1.f / 60.f);  // float steps may need one more
    EXPECT_FALSE(host.isShowingCBGL());

    host.doShowAdmobGL();
    EXPECT_TRUE(host.isShowingAdmobGL());
    EXPECT_TRUE(dialogs.answer(false));
    EXPECT_FALSE(host.isShowingAdmobGL());
}

}  // namespace
