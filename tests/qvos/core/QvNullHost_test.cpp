// The framework's fallback host: with no host installed, queries answer nothing, no ad can
// show, and every dialog, link and share is logged instead of acted on.

#include "qvos/core/QvHost.h"
#include "qvos/core/qv_log.h"
#include "qvos/core/qv_platform_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> gLogged;

}  // namespace

TEST(QvNullHost, WithoutAHostNothingHappensButTheLog) {
    qv_hostSet(nullptr);
    gLogged.clear();
    qv_platformLogSetSink([](int, const char*, const char* text) { gLogged.push_back(text); });
    QvHost& host = qv_hostGet();
    EXPECT_EQ(host.getAppID(), "");
    EXPECT_EQ(host.getDeviceID(), "");
    EXPECT_FALSE(host.hasSDCard());
    EXPECT_FALSE(host.canShowCBGL());
    EXPECT_FALSE(host.canShowAdmobGL());
    host.doShowCBGL();
    EXPECT_FALSE(host.isShowingCBGL());
    qv_msgBox("Title", "text %d", 7);
    host.doShowMoreAppsGL("https://example.com/more");
    host.doShareScreenGL("look", "/tmp/shot.jpg");
    qv_platformLogSetSink(nullptr);

    auto logged = [](const std::string& part) {
        for (const std::string& line : gLogged) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(logged("Chartboost"));
    EXPECT_TRUE(logged("[Title] text 7"));
    EXPECT_TRUE(logged("https://example.com/more"));
    EXPECT_TRUE(logged("/tmp/shot.jpg"));
}
