// What each screen decodes ahead for the screens that may follow, on the packed resources.

#include "game/app/ScreenPrefetch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../GameResourcesFixture.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "game/app/AppDelegate.h"
#include "qvos/ui/qv_gate.h"

namespace {

class ScreenPrefetchTest : public GameResourcesFixture {};

const char* const kScreens[] = {"PageMain", "PageHelp", "PageLevelBag", "PageEnterGame",
                                "PageGame", "PageOver"};

// A picture misnamed in the plan would silently prefetch nothing.
TEST_F(ScreenPrefetchTest, EveryPlannedPictureIsInAPackedSheetAndEveryFileIsThere) {
    parseEverySheet();
    for (bool won : {true, false}) {
        PageData::getInstance()->lastWin = won;
        for (const char* screen : kScreens) {
            const ScreenPrefetch::Plan plan = ScreenPrefetch::planAfter(screen);
            for (const ScreenPrefetch::Wanted* wanted : {&plan.ahead, &plan.later}) {
                for (const std::string& picture : wanted->pictures) {
                    const std::string sheet = qv_gateGetPlistForPng1(picture);
                    EXPECT_FALSE(sheet.empty()) << screen << ": " << picture;
                    EXPECT_NE(sheet, qv_gatePhysicalFileMarker()) << screen << ": " << picture;
                    EXPECT_FALSE(qv_gateGetTextureOfPlist(sheet).empty()) << sheet;
                }
                for (const std::string& file : wanted->files) {
                    EXPECT_FALSE(engine::FileUtils::getInstance()->fullPathForFilename(file).empty())
                        << screen << ": " << file;
                }
            }
        }
    }
    // While a round is played, the result's pictures wait decoded: they take no texture
    // memory before the round ends.
    const ScreenPrefetch::Plan round = ScreenPrefetch::planAfter("PageGame");
    for (const std::string& picture : round.ahead.pictures) {
        EXPECT_NE(qv_gateGetPlistForPng1(picture), qv_gateGetPlistForPng1("p13-01.png1"));
    }
    EXPECT_FALSE(round.later.pictures.empty());
}

// Once the main menu has settled, the level selection's pictures are on their way or up,
// before anything asks for them.
TEST_F(ScreenPrefetchTest, TheMainMenuDecodesTheLevelSelectionAhead) {
    AppDelegate app;
    ASSERT_TRUE(app.finishLaunching());
    harness().step(2);
    engine::TextureCache* cache = engine::Director::getInstance().getTextureCache();
    const std::string page =
        engine::FileUtils::getInstance()->fullPathForFilename(
            qv_gateGetTextureOfPlist(qv_gateGetPlistForPng1("p4-01.png1")));
    ASSERT_FALSE(page.empty());
    EXPECT_TRUE(cache->getPrefetcher().isPending(page) || cache->getTextureForKey(page))
        << page;
    EXPECT_FALSE(qv_gateIsPlistCompiled(qv_gateGetPlistForPng1("p4-01.png1")));
}

}  // namespace
