// The publisher's pages: the lookup of the publisher from the package identifier (any case,
// the marker between two dots, first row in table order), the more-apps address built by the
// settings callback and opened unchanged, the privacy page, the message boxes for an unknown
// identifier, and the privacy-policy button placed above everything and opening the page when
// tapped through the GL view.

#include "qvos/ui/qv_publisher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineHarness.h"
#include "qvos/ui/QvMenuAndroidPrivacyPolicy.h"
#include "qvos/ui/qv_screen.h"
#include "tests/qvos/ui/AdTestSupport.h"

namespace {

using QvPublisherPages = ad_test::AdFixture;

std::string markerOf(const std::string& appId) {
    const QvPublisher* row = qv_publisherFind(appId);
    return row != nullptr ? row->marker : "";
}

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

TEST_F(QvPublisherPages, PublisherIsFoundByItsMarkerBetweenDots) {
    struct Case {
        const char* appId;
        const char* marker;
    };
    const Case cases[] = {
        {"com.zorblix.test", ".zorblix."},
        {"COM.QvGames.Candy", ".qvgames."},
        {"com.brightkit.zorblix.app", ".zorblix."},  // both occur: the earlier row wins
        {"com.zorblix", ""},                         // no dot after the word
        {"com.zorblixgames.x", ""},                  // a longer word is another publisher
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(markerOf(c.appId), c.marker) << c.appId;
    }
}

TEST_F(QvPublisherPages, TableRowsAreWellFormed) {
    // Every marker must be findable (lower case, dot-framed) and every address a web page the
    // host's link opener accepts.
    int rows = 0;
    for (const char* word : {"zorblix", "qvgames", "candylane", "sweetroad", "puzzlefox",
                             "happybyte", "mintpixel", "brightkit"}) {
        const QvPublisher* row = qv_publisherFind(std::string("com.") + word + ".app");
        ASSERT_NE(row, nullptr) << word;
        EXPECT_EQ(row->marker, std::string(".") + word + ".");
        EXPECT_TRUE(startsWith(row->developerPage, "https://play.google.com/store/apps/dev?id="));
        EXPECT_TRUE(startsWith(row->privacyPolicy, "https://")) << row->privacyPolicy;
        ++rows;
    }
    EXPECT_EQ(rows, 8);
}

TEST_F(QvPublisherPages, MoreAppsAddressIsBuiltOnceBySettingsAndOpenedUnchanged) {
    host.appId = "com.QVGAMES.candy";
    qv_adShowMoreApps();
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].args[0], "") << "not built before the settings are first needed";
    qv_call_callback();
    EXPECT_EQ(qv_osMoreAppsURL(), qv_publisherFind("com.qvgames.candy")->developerPage);
    qv_adShowMoreApps();
    ASSERT_EQ(host.calls.size(), 2u);
    EXPECT_EQ(host.calls[1], (RecordingHost::Call{"doShowMoreAppsGL", {qv_osMoreAppsURL()}}));
}

TEST_F(QvPublisherPages, UnknownIdentifierLeavesTheAddressEmptyWithOneBox) {
    qv_call_callback();
    ASSERT_FALSE(qv_osMoreAppsURL().empty());
    host.appId = "org.unknown.game";
    qv_osCreateMoreAppsURL();
    EXPECT_EQ(qv_osMoreAppsURL(), "");
    qv_osShowMoreApps();
    EXPECT_EQ(host.calls, (std::vector<RecordingHost::Call>{
                              {"doMsgBoxOnGL", {"error", "invalid app id, can't get moreapps url"}},
                              {"doShowMoreAppsGL", {""}}}));
}

TEST_F(QvPublisherPages, PrivacyPolicyOpensThePublishersPage) {
    qv_show_privacypolicy();
    host.appId = "org.unknown.game";
    qv_show_privacypolicy();
    EXPECT_EQ(host.calls, (std::vector<RecordingHost::Call>{
                              {"doShowMoreAppsGL", {qv_publisherFind(".zorblix.")->privacyPolicy}},
                              {"doMsgBoxOnGL", {"Invalid App ID", "Invalid App ID"}}}));
}

TEST_F(QvPublisherPages, PrivacyButtonSitsAboveEverythingAndOpensThePageWhenTapped) {
    engine::testing::EngineHarness harness;
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* layer = engine::Layer::create();
    scene->addChild(layer);
    // A full-screen menu added later on the same layer must not catch the tap.
    engine::Menu* cover = engine::Menu::create();
    engine::Node* coverLook = engine::Node::create();
    coverLook->setContentSize({1280, 720});
    int coverTaps = 0;
    engine::MenuItemSprite* coverItem = engine::MenuItemSprite::create(
        coverLook, nullptr, nullptr, [&coverTaps](engine::Ref*) { ++coverTaps; });
    cover->addChild(coverItem);
    coverItem->setPosition(0, 0);
    EXPECT_EQ(QvMenuAndroidPrivacyPolicy::Create(nullptr, 0.5f, 0.5f), nullptr);
    QvMenuAndroidPrivacyPolicy* panel = QvMenuAndroidPrivacyPolicy::Create(layer, 0.5f, 0.1f);
    ASSERT_NE(panel, nullptr);
    layer->addChild(cover, 1000);
    harness.runScene(scene);

    EXPECT_EQ(panel->getParent(), layer);
    EXPECT_EQ(panel->getLocalZOrder(), 999999999);
    const engine::Vec2 at = qv_vsAt(0.5f, 0.1f);
    EXPECT_FLOAT_EQ(panel->getPosition().x, at.x);
    EXPECT_FLOAT_EQ(panel->getPosition().y, at.y);
    auto* button = dynamic_cast<engine::MenuItemSprite*>(panel->getButton());
    ASSERT_NE(button, nullptr);
    // The picture drawn by the generator is 188 x 28; pressed, it moves 4 right and 4 down.
    EXPECT_FLOAT_EQ(button->getContentSize().width, 188.f);
    EXPECT_FLOAT_EQ(button->getContentSize().height, 28.f);
    EXPECT_FLOAT_EQ(button->getSelectedImage()->getPosition().x, 4.f);
    EXPECT_FLOAT_EQ(button->getSelectedImage()->getPosition().y, -4.f);

    harness.press(at);
    harness.step();
    EXPECT_TRUE(button->getSelectedImage()->isVisible());
    EXPECT_FALSE(button->getNormalImage()->isVisible());
    harness.release(at);
    harness.step();
    EXPECT_EQ(host.calls,
              (std::vector<RecordingHost::Call>{
                  {"doShowMoreAppsGL", {qv_publisherFind(".zorblix.")->privacyPolicy}}}));
    EXPECT_EQ(coverTaps, 0);

    harness.tap(at + engine::Vec2(0, 100));  // off the button: the cover menu gets it
    EXPECT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(coverTaps, 1);
}
