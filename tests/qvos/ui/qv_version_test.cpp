// The framework version check: the matching version passes silently; any other stops the app
// with a box naming the library's version first and the headers' second.

#include "qvos/ui/qv_version.h"

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineHarness.h"
#include "tests/qvos/core/RecordingHost.h"

namespace {

TEST(QvCheckVersion, OnlyTheLibrarysOwnVersionPasses) {
    struct Case {
        int major, minor;
        const char* text;  // the box's text; null: no box and the app runs on
    };
    const Case cases[] = {
        {3, 406, nullptr},
        {3, 405, "头文件和库文件不匹配；库 = v3.406, 头文件 = v3.405"},
        {4, 406, "头文件和库文件不匹配；库 = v3.406, 头文件 = v4.406"},
    };
    for (const Case& c : cases) {
        engine::testing::EngineHarness harness;
        harness.runScene(engine::Scene::create());
        RecordingHost host;
        qv_checkVersion(c.major, c.minor);
        harness.step();
        if (c.text == nullptr) {
            EXPECT_TRUE(host.calls.empty());
            EXPECT_NE(engine::Director::getInstance().getRunningScene(), nullptr);
        } else {
            const std::vector<RecordingHost::Call> expected = {
                {"doMsgBoxOnGL", {"头文件和库文件不匹配", c.text}}};
            EXPECT_EQ(host.calls, expected);
            EXPECT_EQ(engine::Director::getInstance().getRunningScene(), nullptr)
                << "the director ended";
        }
    }
}

}  // namespace
