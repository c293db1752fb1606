// A floating word: hidden until shown, red, 0.4 s up by 20 units, 0.4 s fade, then the label
// leaves and the emptied node stays; a second showing while the word is on its way is ignored.

#include "game/round/FlowWord.h"

#include <gtest/gtest.h>

#include "../GameResourcesFixture.h"
#include "engine/scene/Scene.h"
#include "qvos/ui/QvLabel.h"

namespace {

using engine::Vec2;

class FlowWordTest : public GameResourcesFixture {};

TEST_F(FlowWordTest, ShowsOnceRisingAndFadingThenLeavesItsNode) {
    engine::Scene* scene = engine::Scene::create();
    FlowWord* word = FlowWord::create();
    ASSERT_NE(word, nullptr);
    word->setPosition(100.f, 50.f);
    scene->addChild(word);
    harness().runScene(scene);

    QvLabel* label = word->getLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->isVisible());
    EXPECT_EQ(label->getColor(), (engine::Color3B{255, 0, 0}));

    word->showWord("+40", Vec2{10.f, 20.f});
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->getString(), "+40");
    EXPECT_EQ(label->getPosition(), (Vec2{10.f, 20.f}));
    harness().step(12);  // 0.2 s: half way up, still opaque
    word->showWord("+99", Vec2{300.f, 300.f});
    EXPECT_EQ(label->getString(), "+40") << "a second showing interrupted the first";
    EXPECT_NEAR(label->getPosition().y, 30.f, 0.5f);
    EXPECT_EQ(label->getOpacity(), 255);

    stepSeconds(0.2f);  // 0.4 s: at the top, the fade begins
    EXPECT_NEAR(label->getPosition().x, 10.f, 1e-3f);
    EXPECT_NEAR(label->getPosition().y, 40.f, 1e-3f);
    stepSeconds(0.2f);  // 0.6 s: half faded
    EXPECT_NEAR(label->getOpacity(), 127, 8);
    EXPECT_EQ(word->getLabel(), label);

    stepSeconds(0.25f);  // 0.85 s: gone from the node, which stays in the scene
    EXPECT_EQ(word->getLabel(), nullptr);
    EXPECT_EQ(word->getChildrenCount(), 0u);
    EXPECT_EQ(word->getParent(), scene);
    word->showWord("+1", Vec2::ZERO);  // nothing left to show with
    EXPECT_EQ(word->getChildrenCount(), 0u);
}

}  // namespace
