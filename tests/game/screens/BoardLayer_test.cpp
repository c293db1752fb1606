// The currency bar on the real "p2-" pictures and font: where and when the two holders slide
// in, what they hold, the counters' blink and the coin's breathing, which picture reacts to a
// tap, and the floating word over a counter.

#include "game/screens/BoardLayer.h"

#include <gtest/gtest.h>

#include <string>

#include "../GameResourcesFixture.h"
#include "engine/scene/Scene.h"
#include "game/round/FlowWord.h"
#include "game/state/PageData.h"
#include "qvos/ui/QvLabel.h"
#include "qvos/ui/QvMenu.h"
#include "qvos/ui/qv_gate.h"
#include "qvos/ui/qv_scene.h"
#include "qvos/ui/qv_screen.h"

namespace {

using engine::Vec2;

// Index 0 is the coin's picture and index 1 the diamond's. The tests use the same index for
// holder() and getButton(), and a button's tag is that index plus one.
const char* const kPictures[2] = {"p2-02.png1", "p2-03.png1"};

class BoardLayerTest : public GameResourcesFixture {
protected:
    void SetUp() override {
        GameResourcesFixture::SetUp();
        // The expected places and sizes are looked up by picture name, so the sheet must be parsed
        // before a test asks for them or builds a bar.
        qv_gateParsePlist("p2.plist");
    }

    // A bar built for `curScreen`, in a running scene that is the newest one; the frame that
    // makes it enter has run.
    BoardLayer* showBar(int curScreen) {
        // The slide's timing depends on curScreen, so it is set before the bar is created.
        PageData::getInstance()->curScreen = curScreen;
        engine::Scene* scene = engine::Scene::create();
        BoardLayer* bar = BoardLayer::create();
        EXPECT_NE(bar, nullptr);
        scene->addChild(bar);
        qv_setNewestSceneForMenu(scene);
        harness().runScene(scene);
        return bar;
    }

    // Reaches the sliding node through the counter it carries: each label is a direct child of its
    // holder. Any k other than 0 gives the diamond's holder.
    static engine::Node* holder(BoardLayer* bar, int k) {
        return (k == 0 ? bar->coinLabel : bar->diamondLabel)->getParent();
    }
};

TEST_F(BoardLayerTest, HoldersSlideDownFromAboveTheScreenOnTime) {
    struct Case {
        int curScreen;
        int framesToPlace;  // 0.3 s on the level selection, 0.9 s elsewhere
    };
    const Case cases[] = {{1, 18}, {4, 54}, {5, 54}, {0, 54}};
    for (const Case& c : cases) {
        SCOPED_TRACE("curScreen " + std::to_string(c.curScreen));
        // The bar is built by hand here because showBar() already runs a frame, and the starting
        // place has to be read before that.
        PageData::getInstance()->curScreen = c.curScreen;
        BoardLayer* bar = BoardLayer::create();
        ASSERT_NE(bar, nullptr);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(bar);
        for (int k = 0; k < 2; ++k) {
            const Vec2 place = qv_gateGetPositionOfPng1InScreen(kPictures[k]);
            const float height = qv_gateGetSizeOfPng1(kPictures[k]).height;
            EXPECT_FLOAT_EQ(holder(bar, k)->getPosition().x, place.x);
            // Half the picture's height above the visible top edge: with its anchor in the centre,
            // the holder's lower edge just touches the screen and nothing of it shows.
            EXPECT_FLOAT_EQ(holder(bar, k)->getPosition().y,
                            qv_vsY() + qv_vsHeight() + height / 2.f);
        }
        harness().runScene(scene);
        // Brackets the arrival. With 18 frames to place, 15 steps must leave the holder more than
        // one unit above its place, and 4 further steps, 19 in all, must have brought it there.
        harness().step(c.framesToPlace - 3);
        for (int k = 0; k < 2; ++k) {
            EXPECT_GT(holder(bar, k)->getPosition().y,
                      qv_gateGetPositionOfPng1InScreen(kPictures[k]).y + 1.f)
                << "picture " << k << " arrived early";
        }
        harness().step(4);
        for (int k = 0; k < 2; ++k) {
            const Vec2 place = qv_gateGetPositionOfPng1InScreen(kPictures[k]);
            EXPECT_NEAR(holder(bar, k)->getPosition().x, place.x, 1e-3f);
            EXPECT_NEAR(holder(bar, k)->getPosition().y, place.y, 1e-3f);
        }
    }
    EXPECT_TRUE(host_.calls.empty()) << "a picture of the bar could not be found";
}

TEST_F(BoardLayerTest, EachHolderFramesItsPictureWithItsCounter) {
    PageData* data = PageData::getInstance();
    // The balances are set before the bar is built, since the labels are read without any later
    // refresh. Zero must appear as "0", not as an empty counter.
    data->coins = 0;
    data->diamonds = 1234;
    BoardLayer* bar = showBar(1);
    ASSERT_NE(bar->coinLabel, nullptr);
    ASSERT_NE(bar->diamondLabel, nullptr);
    EXPECT_EQ(bar->coinLabel->getString(), "0");
    EXPECT_EQ(bar->diamondLabel->getString(), "1234");

    struct Expected {
        QvLabel* label;
        Vec2 offset;  // label position minus the picture's centre in the holder
        Vec2 anchor;
        bool enabled;
    };
    // The coin's counter is centred on its point, while the diamond's is pinned by its left edge,
    // so a longer number grows to the right from 15 units left of the picture's centre.
    const Expected expected[2] = {{bar->coinLabel, {10.f, 3.f}, {0.5f, 0.5f}, true},
                                  {bar->diamondLabel, {-15.f, 0.f}, {0.f, 0.5f}, false}};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(kPictures[k]);
        QvMenu* button = bar->getButton(k);
        ASSERT_NE(button, nullptr);
        engine::Node* frame = holder(bar, k);
        EXPECT_EQ(button->getParent(), frame);
        EXPECT_EQ(frame->getParent(), bar);
        // Tags start at 1; the tap test subtracts one to get back to the picture's index.
        EXPECT_EQ(button->getTag(), k + 1);
        EXPECT_EQ(button->isEnabled(), expected[k].enabled);
        EXPECT_FLOAT_EQ(button->getEffectScale(), 0.9f);
        EXPECT_EQ(button->getEffectOffset(), Vec2::ZERO);

        const engine::Size size = qv_gateGetSizeOfPng1(kPictures[k]);
        EXPECT_EQ(button->getContentSize(), size);
        // The holder is exactly as large as its picture, so the picture's centre is the same point
        // in both and the label offsets can be measured from it.
        EXPECT_EQ(frame->getContentSize(), size);
        EXPECT_EQ(frame->getAnchorPoint(), (Vec2{0.5f, 0.5f}));
        // With this flag set, the position would place the holder's lower left corner instead of
        // its centre, and the slide would end half a picture away.
        EXPECT_FALSE(frame->isIgnoreAnchorPointForPosition());
        const Vec2 centre{size.width / 2.f, size.height / 2.f};
        EXPECT_EQ(button->getPosition(), centre);

        QvLabel* label = expected[k].label;
        EXPECT_EQ(label->getLocalZOrder(), 1);
        EXPECT_EQ(label->getAnchorPoint(), expected[k].anchor);
        EXPECT_EQ(label->getPosition(), (centre + expected[k].offset));
    }
}

TEST_F(BoardLayerTest, CountersBlinkInAndTheCoinBreathes) {
    BoardLayer* bar = showBar(1);  // no slide delay: the blink starts at 0.4 s
    QvMenu* coin = bar->getButton(0);
    QvMenu* diamond = bar->getButton(1);
    // Since the first frame advances nothing, frame f shows the state at (f - 1) / 60 s: frame 34
    // is 33 / 60 = 0.55 s and frame 43 is 42 / 60 = 0.70 s.
    struct Probe {
        int frame;   // frames run; the first (entering the scene) advances no action
        bool shown;  // counters fully visible (else fully transparent)
    };
    // In at 0.55 s, out at 0.70 s, in again at 0.85 s.
    const Probe probes[] = {{1, false}, {24, false}, {34, true}, {43, false}, {52, true}};
    // showBar() has already run the entering frame, so counting starts at 1 and the first probe
    // steps zero frames.
    int frame = 1;
    for (const Probe& p : probes) {
        harness().step(p.frame - frame);
        frame = p.frame;
        for (QvLabel* label : {bar->coinLabel, bar->diamondLabel}) {
            if (p.shown) {
                // The margin of five leaves room for a fade that ends a rounding step away from
                // full or zero opacity.
                EXPECT_GE(label->getOpacity(), 250) << "frame " << p.frame;
            } else {
                EXPECT_LE(label->getOpacity(), 5) << "frame " << p.frame;
            }
        }
    }

    // Breathing from 0.4 s: squashed to (1.07, 0.93) at 1.4 s, back to 1 at 2.4 s, and again.
    harness().step(85 - frame);  // 1.4 s
    EXPECT_NEAR(coin->getScaleX(), 1.07f, 2e-3f);
    EXPECT_NEAR(coin->getScaleY(), 0.93f, 2e-3f);
    harness().step(60);  // 2.4 s
    // One breath lasts two seconds, so the coin is at rest here and at its extreme again a second
    // later.
    EXPECT_NEAR(coin->getScaleX(), 1.f, 2e-3f);
    EXPECT_NEAR(coin->getScaleY(), 1.f, 2e-3f);
    harness().step(60);  // 3.4 s
    EXPECT_NEAR(coin->getScaleX(), 1.07f, 2e-3f);
    // Read while the coin is fully squashed: a diamond sharing the breathing could not pass by
    // being between two breaths.
    EXPECT_FLOAT_EQ(diamond->getScaleX(), 1.f);
    EXPECT_FLOAT_EQ(diamond->getScaleY(), 1.f);
}

TEST_F(BoardLayerTest, OnlyTheCoinPictureReactsToATap) {
    BoardLayer* bar = showBar(1);
    // 30 frames are 0.5 s, longer than the 0.3 s slide, so the taps at the pictures' final places
    // hit them.
    harness().step(30);
    int taps[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        // Both buttons get a callback, so a count of zero for the diamond comes from its disabled
        // button and not from having nothing to call.
        bar->getButton(k)->setMenuCallback(
            [&taps](QvMenu* button) { ++taps[button->getTag() - 1]; });
    }
    for (int k = 0; k < 2; ++k) {
        const Vec2 place = qv_gateGetPositionOfPng1InScreen(kPictures[k]);
        harness().tap(place);
        harness().step();
    }
    EXPECT_EQ(taps[0], 1);
    EXPECT_EQ(taps[1], 0);
}

TEST_F(BoardLayerTest, FlowWordRisesFromTheCounterAndLeavesItsNodeBehind) {
    BoardLayer* bar = showBar(1);
    harness().step(30);  // in place
    QvLabel* counter = bar->diamondLabel;
    // The counter's position is relative to its holder, so the holder converts it to world
    // coordinates.
    const Vec2 onScreen = counter->getParent()->convertToWorldSpace(counter->getPosition());
    // The diamond counter is anchored at its left edge; half its width is added to reach the
    // middle, where the word has to start.
    const Vec2 start{onScreen.x + counter->getContentSize().width / 2.f, onScreen.y};
    const size_t childrenBefore = bar->getChildrenCount();

    bar->setFlowWord(counter, "-3");
    ASSERT_EQ(bar->getChildrenCount(), childrenBefore + 1);
    FlowWord* word = nullptr;
    // The word is found by its type among the bar's children, the count above having shown that
    // exactly one child was added.
    for (engine::Node* child : bar->getChildren()) {
        if (auto* candidate = dynamic_cast<FlowWord*>(child)) {
            word = candidate;
        }
    }
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->getLocalZOrder(), BoardLayer::kFlowWordZOrder);
    QvLabel* text = word->getLabel();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "-3");
    // The text moves inside the FlowWord node, so its place on screen is worked out through that
    // node.
    const Vec2 shown = word->convertToWorldSpace(text->getPosition());
    EXPECT_NEAR(shown.x, start.x, 1e-3f);
    EXPECT_NEAR(shown.y, start.y, 1e-3f);

    stepSeconds(0.4f);
    EXPECT_NEAR(word->convertToWorldSpace(text->getPosition()).y, start.y + 20.f, 1e-3f);
    // 0.85 s after the call the text is gone and getLabel() is null, but the node is still a child
    // of the bar, which is why `word` may still be read here.
    stepSeconds(0.45f);
    EXPECT_EQ(word->getLabel(), nullptr) << "the word did not leave";
    EXPECT_EQ(word->getParent(), bar);
}

}  // namespace
