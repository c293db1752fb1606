// The phone build's creation sites: this executable compiles QvStackInfo and QvRectHint as the
// device does (ANDROID defined) and links them ahead of the UI kit, so the widgets below use
// them. Records are empty, no hint is made, and a touch with hints enabled logs nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/testing/EngineHarness.h"
#include "qvos/core/qv_platform_log.h"
#include "qvos/ui/QvLabel.h"
#include "qvos/ui/QvMenu.h"
#include "qvos/ui/QvRectHint.h"
#include "qvos/ui/QvScene.h"
#include "qvos/ui/QvStackInfo.h"
#include "qvos/ui/qv_scene.h"
#include "qvos/ui/qv_screen.h"

static_assert(QV_CREATION_SITES == 0, "a build for the phone records no creation sites");

namespace {

TEST(PhoneBuildHintsTest, RecordsAreEmptyAndNoHintIsMade) {
    for (int level : {0, 1, 2}) {
        const QvStackInfo site = QvStackInfo::getInfoByStackLevel(level);
        EXPECT_EQ(site.file, "") << level;
        EXPECT_EQ(site.line, 0) << level;
    }
    int here = 0;
    EXPECT_EQ(QvStackInfo::getInfoByAddr(&here).line, 0);

    engine::testing::EngineHarness harness;
    engine::Node* node = engine::Node::create();
    EXPECT_EQ(QvRectHint::create("QvMenu", node, "a.cpp", 3), nullptr);
    EXPECT_EQ(QvRectHint::create(std::string("QvMenu"), node, std::string("a.cpp"), 3), nullptr);
}

TEST(PhoneBuildHintsTest, WidgetsStayQuietWhenTouchedWithHintsEnabled) {
    engine::testing::EngineHarness harness;
    qv_setNewestSceneForMenu(nullptr);
    QvScene* scene = QvScene::create();
    EXPECT_STREQ(scene->getCreationFile(), "");
    EXPECT_EQ(scene->getCreationLine(), 0);
    auto look = [] {
        engine::Node* node = engine::Node::create();
        node->setContentSize({120, 50});
        return node;
    };
    QvMenu* button = QvMenu::createWithNode(look(), look(), look());
    button->assignFileLine("screens/Shop.cpp", 41);
    scene->addChild(button);
    QvLabel* label = QvLabel::createWithSystemFont("Play", 20.f, "Arial");
    label->setPosition(qv_vsCenter());
    scene->addChild(label);
    harness.runScene(scene);

    std::vector<std::string> log;
    qv_platformLogSetSink([&log](int, const char*, const char* text) { log.push_back(text); });
    QvRectHint::setGlobalEnabled(true);
    harness.tap(qv_vsCenter());
    harness.step(30);
    QvRectHint::setGlobalEnabled(false);
    qv_platformLogSetSink(nullptr);
    EXPECT_TRUE(log.empty()) << log.front();
    qv_setNewestSceneForMenu(nullptr);
}

}  // namespace
