// Every screen's scene is built the one same way: a QvScene named after the class, holding one
// screen layer sized to the window, whose clone callback builds an equal new scene; the two
// menu screens carry the menu background behind everything; and the creation line names the
// scene only when the build knows a real creation site.

#include "game/app/PageScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../GameResourcesFixture.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "game/app/PageBackGround.h"
#include "game/screens/PageEnterGame.h"
#include "game/screens/PageHelp.h"
#include "game/screens/PageLevelBag.h"
#include "game/screens/PageMain.h"
#include "game/screens/PageOver.h"
#include "game/screens/PagePause.h"
#include "game/state/PageData.h"
#include "qvos/core/qv_platform_log.h"
#include "qvos/ui/QvScene.h"
#include "qvos/ui/qv_gate.h"

namespace {

struct Screen {
    const char* name;
    QvScene* (*createScene)();
    bool (*isScreen)(engine::Node*);
    QvScene* (*sceneOf)(engine::Node*);  // the layer's own getQvScene()
    // The picture behind everything: the menu background (the whole canvas) or, on the panel
    // screens, the still picture of the screen below read back at half the window's size.
    engine::Size background;
    size_t sceneChildren;  // the layer, plus the main menu's touch catcher below it
};

template <class Page>
bool is(engine::Node* node) {
    return dynamic_cast<Page*>(node) != nullptr;
}

template <class Page>
QvScene* sceneOf(engine::Node* node) {
    return static_cast<Page*>(node)->getQvScene();
}

constexpr engine::Size kCanvas{1280.f, 720.f};
constexpr engine::Size kStill{640.f, 360.f};
constexpr engine::Size kNone{0.f, 0.f};

const Screen kScreens[] = {
    {"PageMain", &PageMain::createScene, &is<PageMain>, &sceneOf<PageMain>, kCanvas, 2},
    {"PageLevelBag", &PageLevelBag::createScene, &is<PageLevelBag>, &sceneOf<PageLevelBag>, kCanvas,
     1},
    {"PageEnterGame", &PageEnterGame::createScene, &is<PageEnterGame>, &sceneOf<PageEnterGame>,
     kStill, 1},
    {"PageOver", &PageOver::createScene, &is<PageOver>, &sceneOf<PageOver>, kStill, 1},
    {"PagePause", &PagePause::createScene, &is<PagePause>, &sceneOf<PagePause>, kStill, 1},
    {"PageHelp", &PageHelp::createScene, &is<PageHelp>, &sceneOf<PageHelp>, kNone, 1},
};

class PageSceneTest : public GameResourcesFixture {
protected:
    void SetUp() override {
        GameResourcesFixture::SetUp();
        parseEverySheet();
        // The level selection of a new player opens the daily panel over itself; here only the
        // screen's own scene is looked at.
        PageData::getInstance()->dailyShown = true;
    }

    // Checks one scene of `screen` and returns its layer.
    static engine::Node* checkScene(const Screen& screen, QvScene* scene) {
        EXPECT_NE(scene, nullptr);
        if (!scene) {
            return nullptr;
        }
        EXPECT_STREQ(scene->getSceneName(), screen.name);
        EXPECT_EQ(scene->getTransition(), QvScene::NONE);
        EXPECT_EQ(scene->getChildrenCount(), screen.sceneChildren);
        if (scene->getChildrenCount() != screen.sceneChildren) {
            return nullptr;
        }
        // The screen layer is the child at z-order 0 (the touch catcher lies below it).
        engine::Node* layer = nullptr;
        for (engine::Node* child : scene->getChildren()) {
            layer = child->getLocalZOrder() == 0 ? child : layer;
        }
        EXPECT_NE(layer, nullptr);
        if (!layer) {
            return nullptr;
        }
        EXPECT_TRUE(screen.isScreen(layer));
        EXPECT_EQ(layer->getContentSize(), engine::Director::getInstance().getWinSize());
        EXPECT_EQ(screen.sceneOf(layer), scene);
        return layer;
    }
};

TEST_F(PageSceneTest, EveryScreenSceneHoldsOneWindowSizedLayerAndClonesToAnEqualScene) {
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        QvScene* scene = screen.createScene();
        engine::Node* layer = checkScene(screen, scene);
        ASSERT_NE(layer, nullptr);

        QvScene* clone = scene->cloneScene();
        ASSERT_NE(clone, scene);
        engine::Node* cloneLayer = checkScene(screen, clone);
        EXPECT_NE(cloneLayer, layer);

        int backgrounds = 0;
        for (engine::Node* child : layer->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite && child->getLocalZOrder() == PageBackGround::kBackgroundZOrder) {
                ++backgrounds;
                EXPECT_NE(sprite->getTexture(), nullptr);
                EXPECT_EQ(sprite->getContentSize(), screen.background);
            }
        }
        EXPECT_EQ(backgrounds, screen.background.width > 0.f ? 1 : 0);
        // Shown once, as every screen the game builds is, so the scenes end their lives
        // through the engine's exit and clean-up (held here across the frames that show them).
        clone->retain();
        harness().runScene(scene);
        harness().runScene(clone);
        clone->release();
    }
    EXPECT_TRUE(host_.calls.empty()) << "a picture or font could not be found";
}

TEST_F(PageSceneTest, ARunningScreenFindsItsSceneAndLosesItWhenTakenOut) {
    QvScene* scene = PageOver::createScene();
    harness().runScene(scene);
    auto* layer = static_cast<PageOver*>(scene->getChildren().front());
    EXPECT_EQ(layer->getQvScene(), engine::Director::getInstance().getRunningScene());
    layer->retain();
    layer->removeFromParent();
    EXPECT_EQ(layer->getQvScene(), nullptr);
    layer->release();
}

TEST_F(PageSceneTest, CreationLineNamesTheSceneOnlyForARealCreationSite) {
    std::vector<std::string> log;
    qv_platformLogSetSink([&log](int, const char*, const char* text) { log.push_back(text); });
    struct Case {
        const char* file;
        int line;
        std::string expected;  // as the system log receives it (UTF-8); empty: nothing
    };
    const Case cases[] = {
        {"game/screens/PageMain.cpp", 12, "game/screens/PageMain.cpp(12): ★创建场景★ PageMain\n"},
        {"game/screens/PageMain.cpp", 0, ""},
        {"", 0, ""},
        {"C:\\Program Files\\toolkit\\scene.h", 40, ""},
        {"c:\\program files (x86)\\toolkit\\scene.h", 41, ""},
    };
    for (const Case& c : cases) {
        log.clear();
        QvStackInfo site;
        site.file = c.file;
        site.line = c.line;
        logPageSceneCreation("PageMain", site);
        if (c.expected.empty()) {
            EXPECT_TRUE(log.empty()) << c.file << ":" << c.line << " wrote " << log.front();
        } else {
            EXPECT_EQ(log, std::vector<std::string>{c.expected}) << c.file;
        }
    }
    qv_platformLogSetSink(nullptr);
}

// The line names the code that asked for the screen, here the call below, not the screen's own
// createScene nor the shared builder it hands over to.
TEST_F(PageSceneTest, CreationLineNamesTheCodeThatAskedForTheScreen) {
    std::vector<std::string> log;
    qv_platformLogSetSink([&log](int, const char*, const char* text) { log.push_back(text); });
    for (const Screen& screen : kScreens) {
        log.clear();
        const int line = __LINE__ + 1;
        QvScene* scene = screen.createScene();
        ASSERT_NE(scene, nullptr);
        const std::string expected = std::string("PageScene_test.cpp(") + std::to_string(line) +
                                     "): ★创建场景★ " + screen.name + "\n";
        ASSERT_EQ(log.size(), 1u) << screen.name;
        EXPECT_NE(log.front().find(expected), std::string::npos) << log.front();
    }
    qv_platformLogSetSink(nullptr);
}

}  // namespace
