// Text, position and scale of the framework's label. GBK and UTF-8 byte values are those of
// the published code page 936 and of the Unicode standard, written out here by hand.

#include "qvos/ui/QvLabel.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/actions/ActionMove.h"
#include "engine/actions/ActionScale.h"
#include "engine/render/font/FontAtlasCache.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineHarness.h"

namespace {

class QvLabelTest : public ::testing::Test {
protected:
    // The font cache outlives the director; a system font loaded here must not stay behind.
    void TearDown() override { engine::FontAtlasCache::purge(); }
    // No font is needed for the text logic: the label keeps its text and draws nothing.
    QvLabel* label() { return QvLabel::createWithBMFont("fonts/none.fnt", ""); }
    // What the engine label underneath holds.
    static const std::string& engineText(QvLabel* label) {
        return label->engine::Label::getString();
    }

    engine::testing::EngineHarness harness_;
};

struct TextCase {
    const char* name;
    std::string gbk;
    std::string utf8;
    std::wstring wide;
};
const TextCase kTexts[] = {
    {"plain ASCII", "Score 42", "Score 42", L"Score 42"},
    {"two Chinese characters", "\xD6\xD0\xCE\xC4", "\xE4\xB8\xAD\xE6\x96\x87", L"\u4E2D\u6587"},
    {"mixed", "Lv.\xB9\xD8\xBF\xA8 3", "Lv.\xE5\x85\xB3\xE5\x8D\xA1 3", L"Lv.\u5173\u5361 3"},
    {"first two-byte code", "\x81\x40", "\xE4\xB8\x82", L"\u4E02"},
    {"euro sign byte", "\x80", "\xE2\x82\xAC", L"\u20AC"},
};

TEST_F(QvLabelTest, GbkTextReachesTheEngineAsUtf8AndReadsBackAsWideText) {
    for (const TextCase& c : kTexts) {
        QvLabel* l = label();
        l->setString(c.gbk);
        EXPECT_EQ(engineText(l), c.utf8) << c.name;
        EXPECT_EQ(l->getString(), c.gbk) << c.name;
        EXPECT_EQ(l->getWString(), c.wide) << c.name;
    }
}

TEST_F(QvLabelTest, WideTextReachesTheEngineAsUtf8AndReadsBackAsGbk) {
    for (const TextCase& c : kTexts) {
        QvLabel* l = label();
        l->setWString(c.wide);
        EXPECT_EQ(engineText(l), c.utf8) << c.name;
        EXPECT_EQ(l->getString(), c.gbk) << c.name;
        EXPECT_EQ(l->getWString(), c.wide) << c.name;
    }
}

TEST_F(QvLabelTest, CreationTakesTheText) {
    QvLabel* bm = QvLabel::createWithBMFont("fonts/none.fnt", "\xD6\xD0");
    EXPECT_EQ(engineText(bm), "\xE4\xB8\xAD");
    QvLabel* system = QvLabel::createWithSystemFont("\xD6\xD0", 24.f, "Arial");
    EXPECT_EQ(engineText(system), "\xE4\xB8\xAD");
    EXPECT_EQ(system->getSystemFontName(), "Arial");
    EXPECT_FLOAT_EQ(system->getSystemFontSize(), 24.f);
}

// Each form is kept as it was set, not rebuilt from the other: a text that does not survive
// the trip through the other encoding still reads back unchanged in its own form.
TEST_F(QvLabelTest, TheFormThatWasSetIsNeverRebuilt) {
    QvLabel* l = label();
    l->setWString(L"\u0E01");  // Thai ko kai: not in code page 936
    EXPECT_EQ(l->getString(), "?");
    EXPECT_EQ(l->getWString(), L"\u0E01");
    EXPECT_EQ(l->getString(), "?");

    l->setString(
        "\x81\x7F"
        "A");  // 0x7F is no trail byte
    EXPECT_EQ(l->getWString(), L"?A");
    EXPECT_EQ(l->getString(),
              "\x81\x7F"
              "A");

    // A new text of either form replaces the other form too.
    l->setString("\xD6\xD0");
    EXPECT_EQ(l->getWString(), L"\u4E2D");
    l->setWString(L"\u6587");
    EXPECT_EQ(l->getString(), "\xCE\xC4");
}

TEST_F(QvLabelTest, StartsAtTheCentreAndReportsExactlyWhatWasSet) {
    QvLabel* l = label();
    EXPECT_EQ(l->getPosition(), (engine::Vec2{640.f, 360.f}));

    l->setPosition(12.25f, -3.5f);
    EXPECT_EQ(l->getPosition(), (engine::Vec2{12.25f, -3.5f}));
    EXPECT_EQ(l->engine::Node::getPosition(), (engine::Vec2{12.25f, -3.5f}));
    l->setPositionX(100.f);
    l->setPositionY(200.f);
    float x = 0.f;
    float y = 0.f;
    l->getPosition(&x, &y);
    EXPECT_EQ(x, 100.f);
    EXPECT_EQ(y, 200.f);
    EXPECT_EQ(l->getPositionX(), 100.f);
    EXPECT_EQ(l->getPositionY(), 200.f);
    l->setPosition3D(engine::Vec3{7.f, 8.f, 9.f});
    EXPECT_EQ(l->getPosition3D(), (engine::Vec3{7.f, 8.f, 9.f}));
    EXPECT_EQ(l->getPosition(), (engine::Vec2{7.f, 8.f}));
    EXPECT_EQ(l->engine::Node::getPositionZ(), 9.f);

    l->setScale(2.f, 3.f);
    EXPECT_EQ(l->getScale(), 2.f);
    EXPECT_EQ(l->getScaleX(), 2.f);
    EXPECT_EQ(l->getScaleY(), 3.f);
    EXPECT_EQ(l->engine::Node::getScaleY(), 3.f);
    l->setScale(0.5f);
    EXPECT_EQ(l->getScaleX(), 0.5f);
    EXPECT_EQ(l->getScaleY(), 0.5f);
}

// Actions reach the label through the engine node's interface; the label's own accessors
// must follow.
TEST_F(QvLabelTest, ActionsMoveAndScaleTheLogicalValues) {
    engine::Scene* scene = engine::Scene::create();
    QvLabel* l = label();
    scene->addChild(l);
    harness_.runScene(scene);
    l->setPosition(0.f, 0.f);
    l->runAction(engine::MoveTo::create(0.5f, engine::Vec2{60.f, 30.f}));
    l->runAction(engine::ScaleTo::create(0.5f, 3.f));
    harness_.step(30);
    EXPECT_FLOAT_EQ(l->getPositionX(), 60.f);
    EXPECT_FLOAT_EQ(l->getPositionY(), 30.f);
    EXPECT_FLOAT_EQ(l->getScaleX(), 3.f);
    EXPECT_FLOAT_EQ(l->getScaleY(), 3.f);
}

}  // namespace
