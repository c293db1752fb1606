// The scene changes of the screen flow, stepped at fixed dt: after the panel the change comes
// 0.8 s after the hide began (replace, pop, or pop then replace), a second request while one
// is pending changes nothing more, and a change at once plays the click sound and hands on
// the running scene's transition kind.

#include "game/app/PageFlow.h"

#include <gtest/gtest.h>

#include <string>

#include "../GameResourcesFixture.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "game/screens/PageLevelBag.h"
#include "game/screens/PageOver.h"
#include "game/screens/PagePause.h"
#include "qvos/ui/QvPlayer.h"
#include "qvos/ui/QvScene.h"
#include "qvos/ui/qv_scene.h"
#include "qvos/ui/qv_screen.h"

namespace {

int gLevelBagsBuilt = 0;

QvScene* countedLevelBag() {
    ++gLevelBagsBuilt;
    return PageLevelBag::createScene();
}

enum class Change { Replace, Pop, PopThenReplace };

struct Case {
    const char* label;
    Change change;
    bool pushedOverRound;  // the screen is the pause screen pushed over a round
    const char* stackAfter;
};

class PageFlowTest : public GameResourcesFixture {
protected:
    void SetUp() override {
        GameResourcesFixture::SetUp();
        gLevelBagsBuilt = 0;
    }

    // The screen layer of the running scene, with a panel in it.
    engine::Node* showScreen(QvScene* scene, bool push) {
        if (push) {
            qv_scenePush(scene);
            harness().step();
        } else {
            harness().runScene(scene);
        }
        engine::Node* screen = scene->getChildren().front();
        panel_ = engine::Layer::create();
        panel_->setContentSize(engine::Size{400.f, 300.f});
        screen->addChild(panel_);
        return screen;
    }

    engine::Node* panel_ = nullptr;
};

TEST_F(PageFlowTest, AfterThePanelTheSceneChangesOnceAtEightTenthsOfASecond) {
    const Case cases[] = {
        {"replace", Change::Replace, false, "PageLevelBag"},
        {"pop", Change::Pop, true, "PageGame"},
        {"pop then replace", Change::PopThenReplace, true, "PageLevelBag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        gLevelBagsBuilt = 0;
        QvScene* round = nullptr;
        engine::Node* screen = nullptr;
        if (c.pushedOverRound) {
            round = QvScene::create();
            round->setSceneName("PageGame");
            harness().runScene(round);
            screen = showScreen(PagePause::createScene(), true);
        } else {
            screen = showScreen(PageOver::createScene(), false);
        }
        const std::string before = qv_sceneGetSceneStackString();

        for (int request = 0; request < 2; ++request) {  // a second tap on close
            switch (c.change) {
                case Change::Replace:
                    PageFlow::replaceAfterPanel(screen, panel_, &countedLevelBag);
                    break;
                case Change::Pop:
                    PageFlow::popAfterPanel(screen, panel_);
                    break;
                case Change::PopThenReplace:
                    PageFlow::popThenReplaceAfterPanel(screen, panel_, &countedLevelBag);
                    break;
            }
            harness().step();
        }
        EXPECT_TRUE(PageFlow::isChangePending(screen));

        // The panel is gone (shrunk to nothing, moved right) at 0.6 s, the scene stays until
        // 0.8 s.
        harness().step(45);  // 0.78 s
        EXPECT_FLOAT_EQ(panel_->getScale(), 0.f);
        EXPECT_FLOAT_EQ(panel_->getPosition().x, qv_vsX() + 200.f);
        EXPECT_EQ(qv_sceneGetSceneStackString(), before);
        EXPECT_EQ(gLevelBagsBuilt, 0) << "the next scene is built only when it is shown";

        harness().step(3);  // 0.83 s
        EXPECT_EQ(qv_sceneGetSceneStackString(), c.stackAfter);
        EXPECT_EQ(gLevelBagsBuilt, c.change == Change::Pop ? 0 : 1);
        if (round && c.change == Change::Pop) {
            EXPECT_EQ(engine::Director::getInstance().getRunningScene(), round);
        }
        harness().step(60);
        EXPECT_EQ(qv_sceneGetSceneStackString(), c.stackAfter) << "changed a second time";
    }
}

TEST_F(PageFlowTest, AChangeAtOncePlaysTheClickAndHandsOnTheTransitionKind) {
    QvPlayer::getInstance()->setSoundEnableFunc([] { return true; });
    QvScene* over = PageOver::createScene();
    over->setTransition(QvScene::SLIDE_IN_LEFT);
    harness().runScene(over);
    audio().clearCalls();

    PageFlow::replaceAtOnce(PageLevelBag::createScene());
    harness().step();

    auto* running = dynamic_cast<QvScene*>(engine::Director::getInstance().getRunningScene());
    ASSERT_NE(running, nullptr);
    EXPECT_STREQ(running->getSceneName(), "PageLevelBag");
    EXPECT_EQ(running->getTransition(), QvScene::SLIDE_IN_LEFT);
    EXPECT_EQ(qv_sceneGetSceneStackString(), "PageLevelBag");
    int clicks = 0;
    for (const engine::NullAudioBackend::Call& call : audio().calls()) {
        if (call.kind == engine::NullAudioBackend::Call::Kind::PlayEffect) {
            ++clicks;
            EXPECT_NE(call.path.find("music/menu.wav"), std::string::npos) << call.path;
        }
    }
    EXPECT_EQ(clicks, 1);
}

}  // namespace
