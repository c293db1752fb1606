// The button driven by touches through the GL view at a fixed dt: the menu's press, move-off,
// release and cancel rules with the callbacks in order, the press effect and its timings,
// disabled and hidden buttons, buttons inside a scroll view (clipped presses, the hand-over of
// drags longer than 60 units), the newest-scene guard, construction from pictures, nodes and
// labels, and sizing. Expected numbers are the widget's own constants worked out by hand.
//
// Index of this file:
//   Construction and sizing
//   Touch rules and callbacks
//   Press effect
//   Buttons inside a scroll view
//   Newest scene

#include "qvos/ui/QvMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/render/font/FontAtlasCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/testing/EngineHarness.h"
#include "qvos/ui/QvLabel.h"
#include "qvos/ui/QvScene.h"
#include "qvos/ui/QvScissorBox.h"
#include "qvos/ui/QvScrollView.h"
#include "qvos/ui/QvSprite.h"
#include "qvos/ui/qv_gate.h"
#include "qvos/ui/qv_scene.h"
#include "qvos/ui/qv_screen.h"
#include "tests/qvos/ui/SheetFixture.h"
#include "tests/qvos/ui/UiTestSupport.h"

namespace {

using engine::Size;
using engine::Vec2;
using engine::testing::EngineHarness;

// Wide enough for the rounding that builds up over stepped frames, yet far below one frame of the
// default press effect, which changes the scale by 0.2 / 9, about 0.022.
constexpr float kTolerance = 1e-3f;

// Content size is what a button measures its looks by, so a bare node will do. Each call gives a
// new node, which lets a test tell the looks apart and watch them move separately.
engine::Node* box(Size size) {
    engine::Node* node = engine::Node::create();
    node->setContentSize(size);
    return node;
}

// A 120 × 50 button of three plain nodes.
QvMenu* plainButton() {
    // The three looks share one size, so the item's centre is (60, 25) and the resting position of
    // a look is the same whichever one is showing. The button has no parent yet; unless a test
    // moves it, it stands at the centre of the visible area.
    return QvMenu::createWithNode(box({120, 50}), box({120, 50}), box({120, 50}));
}

void expectVec(const Vec2& got, const Vec2& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, kTolerance) << what;
    EXPECT_NEAR(got.y, want.y, kTolerance) << what;
}

// The position is in the item's coordinates, not on screen, so a plain button's look at rest is
// expected at scale 1 and (60, 25). Both scale axes are checked because the effect scales evenly.
void expectLook(const engine::Node* look, float scale, const Vec2& position,
                const std::string& what) {
    EXPECT_NEAR(look->getScaleX(), scale, kTolerance) << what;
    EXPECT_NEAR(look->getScaleY(), scale, kTolerance) << what;
    expectVec(look->getPosition(), position, what);
}

// Finds the effect by its tag, so it tells whether an action is attached, not how far it has got.
// Tests that need the progress check scale and position as well.
bool effectRunsOn(const engine::Node* look) {
    return look->getActionByTag(QvMenu::kEffectActionTag) != nullptr;
}

// Writes down what a button reports, in order, and checks that each callback gets the button.
struct Recorder {
    // The callbacks hold a pointer to this recorder, so it must stay in place for as long as the
    // button can be touched. They replace callbacks set earlier, and a test that wants its own
    // must set it after attaching. The name is copied into each callback and keeps several buttons
    // apart in one log.
    void attach(QvMenu* button, const std::string& name = "") {
        button->setSelectedCallback([this, button, name](QvMenu* sender) {
            EXPECT_EQ(sender, button);
            log += name + "selected ";
        });
        button->setUnselectedCallback([this, button, name](QvMenu* sender) {
            EXPECT_EQ(sender, button);
            log += name + "unselected ";
        });
        button->setMenuCallback([this, button, name](QvMenu* sender) {
            EXPECT_EQ(sender, button);
            log += name + "click ";
        });
    }
    // Words end in a space so that a sequence can be compared as one string. Nothing here empties
    // the log: tests that loop over cases and compare it clear it themselves.
    std::string log;
};

// A layer under everything that claims any touch it hears, to see what falls through.
struct Floor {
    explicit Floor(engine::Node* parent) : layer(engine::Layer::create()) {
        // The negative order puts the layer beneath its siblings, so with scene graph priority it
        // hears a touch after the nodes above it have had their chance to claim it.
        parent->addChild(layer, -10);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        // Returning true claims the touch. The listener points back to this object, which must
        // therefore outlive any touch sent to the scene.
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++began;
            return true;
        };
        engine::Director::getInstance()
            .getEventDispatcher()
            ->addEventListenerWithSceneGraphPriority(listener, layer);
    }
    engine::Layer* layer;
    // Counts presses that nothing above claimed; moves and releases do not change it.
    int began = 0;
};

class QvMenuTest : public ::testing::Test {
protected:
    // The newest scene is kept outside the fixture. It is cleared before and after each test,
    // because a scene left over from another test could make a button refuse its click.
    void SetUp() override { qv_setNewestSceneForMenu(nullptr); }
    void TearDown() override {
        qv_setNewestSceneForMenu(nullptr);
        // The scissor box is a shared instance too, so one made during a test is not carried into
        // the next.
        QvScissorBox::destroyInstance();
    }
    // A scene of its own holding a plain button at the centre (x 580..700, y 335..385).
    QvMenu* startWithPlainButton() {
        // Scenes here are run by the director directly, not through the framework's scene
        // operations, so the newest scene is reset with each.
        qv_setNewestSceneForMenu(nullptr);
        // In a loop over cases a finished tap has made the previous scene the newest. With that
        // still in force, this scene's button could show its press and yet not click.
        scene_ = QvScene::create();
        QvMenu* button = plainButton();
        scene_->addChild(button);
        recorder_.attach(button);
        // The button is in the scene and has its callbacks before the scene runs, so the first
        // touch a test sends is already recorded.
        harness_.runScene(scene_);
        return button;
    }

    EngineHarness harness_;
    QvScene* scene_ = nullptr;
    Recorder recorder_;
};

// [SECTION] Construction and sizing

TEST_F(QvMenuTest, TheButtonIsAsLargeAsItsLargestLookAndStandsAtTheCentre) {
    // No single look is 120 × 50: the width must come from the pressed look and the height from
    // the disabled one. This shows that the largest value is taken for each axis on its own.
    engine::Node* normal = box({100, 40});
    engine::Node* selected = box({120, 30});
    engine::Node* disabled = box({80, 50});
    QvMenu* button = QvMenu::createWithNode(normal, selected, disabled);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getContentSize(), (Size{120, 50}));
    expectVec(button->getPosition(), qv_vsAt(0.5f, 0.5f), "centre of the visible area");
    expectVec(button->getAnchorPoint(), {0.5f, 0.5f}, "button anchor");
    EXPECT_FALSE(button->isIgnoreAnchorPointForPosition());
    EXPECT_FALSE(button->isLabel());

    QvMenuItem* item = button->getMenuItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(button->getChildrenCount(), 1u);
    EXPECT_EQ(item->getParent(), button);
    EXPECT_EQ(item->getContentSize(), (Size{120, 50}));
    expectVec(item->getPosition(), {60, 25}, "item at the button's centre");
    EXPECT_EQ(button->getNormalNode(), normal);
    EXPECT_EQ(button->getSelectedNode(), selected);
    EXPECT_EQ(button->getDisabledNode(), disabled);
    // Looks of different sizes share one centre. With the anchor in the middle, scaling grows them
    // evenly about that point, and swapping one look for another does not shift the button.
    for (engine::Node* look : {normal, selected, disabled}) {
        expectVec(look->getPosition(), {60, 25}, "look centred in the item");
        expectVec(look->getAnchorPoint(), {0.5f, 0.5f}, "look anchor");
        EXPECT_FALSE(look->isIgnoreAnchorPointForPosition());
    }
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(selected->isVisible());
    EXPECT_FALSE(disabled->isVisible());

    // The defaults of the press effect.
    EXPECT_TRUE(button->isEffectEnable());
    // The test of the two effect halves runs on these defaults without setting them, so its worked
    // numbers change if these do.
    EXPECT_FLOAT_EQ(button->getEffectScale(), 1.2f);
    expectVec(button->getEffectOffset(), {4, -4}, "effect offset");
    EXPECT_FLOAT_EQ(button->getEffectDuration(), 0.15f);

    // A look that grows later resizes the button on request.
    selected->setContentSize({150, 20});
    button->updateContentSize();
    EXPECT_EQ(button->getContentSize(), (Size{150, 50}));
    expectVec(item->getPosition(), {75, 25}, "item recentred");
    expectVec(normal->getPosition(), {75, 25}, "look recentred");
}

TEST_F(QvMenuTest, EveryLookIsRequired) {
    struct Case {
        const char* name;
        bool normal, selected, disabled;
    };
    const Case cases[] = {
        {"no normal look", false, true, true},
        {"no selected look", true, false, true},
        {"no disabled look", true, true, false},
    };
    // Each row leaves out exactly one look, so a missing check for any one of them shows up under
    // its own name.
    for (const Case& c : cases) {
        EXPECT_EQ(QvMenu::createWithNode(c.normal ? box({10, 10}) : nullptr,
                                         c.selected ? box({10, 10}) : nullptr,
                                         c.disabled ? box({10, 10}) : nullptr),
                  nullptr)
            << c.name;
    }
}

// Frames "t-01.png" (canvas 1280 × 720, trimmed to 200 × 100 with its centre offset (−100, 50)
// from the canvas centre, so its png1 picture sits at (540, 410) on the canvas) and "t-02.png"
// (trimmed to 60 × 140).
const std::vector<sheet_fixture::Frame> kFrames = {
    {"t-01.png", 0, 0, 200, 100, -100, 50, 1280, 720},
    {"t-02.png", 0, 100, 60, 140, 0, 0, 1280, 720},
};

// These registries are shared by the whole process. The picture test resets them at its start as
// well as its end, because a failing ASSERT leaves the test at once and skips the closing call.
void resetPictureRegistries() {
    qv_gateResetForTests();
    qv_screenResetForTests();
    engine::SpriteFrameCache::destroyInstance();
}

TEST_F(QvMenuTest, PictureButtonsLoadTheirSheetAndPng1ButtonsGoToTheDesignPosition) {
    resetPictureRegistries();
    // Declared for the whole test, since the buttons made further down load their pictures from
    // these files.
    ui_test::ScratchFolder folder;
    folder.write("sheet.plist", sheet_fixture::plistText(kFrames, 2, "sheet.png"));
    folder.writePng("sheet.png", 256, 256);
    folder.writePng("solo.png", 30, 20);
    qv_gateParsePlist("sheet.plist");

    struct Case {
        const char* name;
        const char* normal;
        const char* selected;
        const char* disabled;
        // A png1 name gives the trimmed picture, 200 × 100 for the first frame, while the plain
        // frame name gives the full 1280 × 720 canvas.
        Size normalSize, selectedSize, disabledSize;
        // For png1 pictures x follows the gate, but y stays 410 because the gate is as high as the
        // frame: 720 / 720 = 1. The other cases expect the centre, (640, 360).
        Vec2 position;
    };
    // On a 1280 × 720 frame the whole design is visible, and the gate (960 × 720 at (160, 0))
    // maps x = 540 to trunc((540 − 160) · 1280 / 960) = 506.
    const Case cases[] = {
        {"one png1 picture for every look",
         "t-01.png1",
         "",
         "",
         {200, 100},
         {200, 100},
         {200, 100},
         {506, 410}},
        {"png1 with its own pressed look",
         "t-01.png1",
         "t-02.png1",
         "",
         {200, 100},
         {60, 140},
         {200, 100},
         {506, 410}},
        {"a frame name is no png1 picture",
         "t-01.png",
         "",
         "",
         {1280, 720},
         {1280, 720},
         {1280, 720},
         {640, 360}},
        {"a stand-alone file",
         "solo.png",
         "",
         "t-02.png1",
         {30, 20},
         {30, 20},
         {60, 140},
         {640, 360}},
    };
    for (const Case& c : cases) {
        QvMenu* button = QvMenu::createWithImage(c.normal, c.selected, c.disabled);
        ASSERT_NE(button, nullptr) << c.name;
        // The test itself only parses the plist; that the sheet counts as compiled is checked
        // after a button has asked for its pictures.
        EXPECT_TRUE(qv_gateIsPlistCompiled("sheet.plist")) << c.name;
        engine::Node* looks[] = {button->getNormalNode(), button->getSelectedNode(),
                                 button->getDisabledNode()};
        const Size sizes[] = {c.normalSize, c.selectedSize, c.disabledSize};
        Size largest;
        for (int i = 0; i < 3; ++i) {
            auto* sprite = dynamic_cast<QvSprite*>(looks[i]);
            ASSERT_NE(sprite, nullptr) << c.name;
            EXPECT_NE(sprite->getTexture(), nullptr) << c.name;
            EXPECT_EQ(sprite->getContentSize(), sizes[i]) << c.name << " look " << i;
            // Worked out per axis, as the button does it: looks of 200 × 100 and 60 × 140 make a
            // button of 200 × 140, larger than either.
            largest.width = std::max(largest.width, sizes[i].width);
            largest.height = std::max(largest.height, sizes[i].height);
        }
        // Looks that show the same picture still need separate nodes, because they are shown,
        // hidden, scaled and moved independently.
        EXPECT_NE(looks[0], looks[1]) << c.name << ": each look is its own sprite";
        EXPECT_EQ(button->getContentSize(), largest) << c.name;
        // The normal picture decides the place. The last case has a png1 picture as its disabled
        // look, yet the button stays at the centre because its normal picture is a plain file.
        expectVec(button->getPosition(), c.position, c.name);

        // Text operations belong to label buttons.
        button->setString("ignored");
        EXPECT_EQ(button->getString(), "") << c.name;
        EXPECT_EQ(button->getWString(), L"") << c.name;
        EXPECT_EQ(button->getContentSize(), largest) << c.name;
    }
    resetPictureRegistries();
}

// Line height 20; "A" advances 10 and "B" 11.
const char* const kFont =
    "info face=\"Button Test\" size=20 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 "
    "smooth=1 aa=1 padding=0,0,0,0 spacing=1,1 outline=0\n"
    "common lineHeight=20 base=16 scaleW=64 scaleH=32 pages=1 packed=0 alphaChnl=0\n"
    "page id=0 file=\"t.png\"\n"
    "chars count=2\n"
    "char id=65 x=0 y=0 width=8 height=10 xoffset=1 yoffset=4 xadvance=10 page=0 chnl=15\n"
    "char id=66 x=8 y=0 width=9 height=12 xoffset=0 yoffset=2 xadvance=11 page=0 chnl=15\n";

TEST_F(QvMenuTest, LabelButtonsKeepTheirThreeTextsTogetherAndResizeWithThem) {
    ui_test::ScratchFolder folder;
    folder.write("fonts/t.fnt", kFont);
    // The font description names its page without a folder, so the picture is written beside it.
    // Its 64 × 32 pixels match the scaleW and scaleH given there.
    folder.writePng("fonts/t.png", 64, 32);
    struct Case {
        const char* name;
        // A plain function pointer is enough since the lambdas in the table capture nothing. It
        // delays making each button until its own turn in the loop.
        QvMenu* (*make)();
    };
    const Case cases[] = {
        {"bitmap font", [] { return QvMenu::createWithBMFont("fonts/t.fnt", "A"); }},
        {"system font", [] { return QvMenu::createWithSystemFont("A", 24.f, "Arial"); }},
    };
    for (const Case& c : cases) {
        QvMenu* button = c.make();
        ASSERT_NE(button, nullptr) << c.name;
        EXPECT_TRUE(button->isLabel()) << c.name;
        // The cast gives null for a look that is not a label, and the ASSERT in the next loop
        // stops the test before such a pointer is used.
        QvLabel* labels[] = {dynamic_cast<QvLabel*>(button->getNormalNode()),
                             dynamic_cast<QvLabel*>(button->getSelectedNode()),
                             dynamic_cast<QvLabel*>(button->getDisabledNode())};
        for (QvLabel* label : labels) {
            ASSERT_NE(label, nullptr) << c.name;
            EXPECT_EQ(label->getString(), "A") << c.name;
        }
        EXPECT_EQ(labels[0]->getColor(), (engine::Color3B{255, 255, 255})) << c.name;
        EXPECT_EQ(labels[1]->getColor(), (engine::Color3B{255, 255, 255})) << c.name;
        // The disabled label is told apart by colour alone: half grey, 127 of 255, against white
        // for the other two.
        EXPECT_EQ(labels[2]->getColor(), (engine::Color3B{127, 127, 127})) << c.name;
        EXPECT_EQ(button->getString(), "A") << c.name;
        EXPECT_EQ(button->getContentSize(), labels[0]->getContentSize()) << c.name;

        // One call on the button must reach the three labels and also resize the button; the test
        // does not call updateContentSize itself.
        button->setString("ABBA");
        for (QvLabel* label : labels) {
            EXPECT_EQ(label->getString(), "ABBA") << c.name;
        }
        EXPECT_EQ(button->getContentSize(), labels[0]->getContentSize()) << c.name;
        // The expected centre is taken from the measured size, because a system font's metrics are
        // not fixed numbers that could be written into the test.
        const Size& size = button->getContentSize();
        expectVec(button->getMenuItem()->getPosition(), {size.width / 2, size.height / 2}, c.name);

        // The narrow string comes back in GBK, where this character is the two bytes D6 D0; in
        // UTF-8 it would be the three bytes E4 B8 AD.
        button->setWString(L"\u4E2D");
        EXPECT_EQ(button->getWString(), L"\u4E2D") << c.name;
        EXPECT_EQ(button->getString(), "\xD6\xD0") << c.name;
        EXPECT_EQ(labels[2]->getWString(), L"\u4E2D") << c.name;
    }
    // The bitmap font really laid the text out, so resizing was seen at work.
    QvMenu* wide = QvMenu::createWithBMFont("fonts/t.fnt", "AAAA");
    QvMenu* narrow = QvMenu::createWithBMFont("fonts/t.fnt", "A");
    EXPECT_GT(wide->getContentSize().width, narrow->getContentSize().width);
    EXPECT_GT(narrow->getContentSize().height, 0.f);
    // Changing the text later must give exactly the size that building the button with that text
    // gives.
    narrow->setString("AAAA");
    EXPECT_EQ(narrow->getContentSize(), wide->getContentSize());
    // The cached atlas comes from files in the scratch folder, so it is dropped rather than left
    // for later tests.
    engine::FontAtlasCache::purge();
}

// [SECTION] Touch rules and callbacks

TEST_F(QvMenuTest, PressMoveReleaseAndCancelFollowTheMenuRules) {
    enum Kind { PRESS, MOVE, RELEASE, CANCEL, FRAME };
    struct Step {
        Kind kind;
        Vec2 at;
        // Keeps touches apart. In the last case finger 1 goes down and up on the button while
        // finger 0 holds it, and neither event may reach the log; the click belongs to finger 0.
        intptr_t finger;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        // Moving off reports the unselected callback straight away, so a release off the button
        // adds nothing. Releasing on the button reports unselected first and then the click;
        // moving off and back therefore gives two pairs but one click.
        std::string log;
    };
    // The button covers x 580..700 and y 335..385. The second point is 50 right of and 20 above
    // the centre, still inside; the third is 35 units above the top edge.
    const Vec2 centre{640, 360};
    const Vec2 inside{690, 380};
    const Vec2 off{640, 420};
    const Case cases[] = {
        {"tap",
         {{PRESS, centre, 0}, {FRAME, {}, 0}, {RELEASE, centre, 0}},
         "selected unselected click "},
        {"moving about on the button",
         {{PRESS, centre, 0}, {MOVE, inside, 0}, {RELEASE, inside, 0}},
         "selected unselected click "},
        {"press beside the button, release on it", {{PRESS, off, 0}, {RELEASE, centre, 0}}, ""},
        {"moved off and released off",
         {{PRESS, centre, 0}, {MOVE, off, 0}, {RELEASE, off, 0}},
         "selected unselected "},
        {"moved off and back",
         {{PRESS, centre, 0}, {MOVE, off, 0}, {MOVE, inside, 0}, {RELEASE, inside, 0}},
         "selected unselected selected unselected click "},
        {"cancelled", {{PRESS, centre, 0}, {CANCEL, centre, 0}}, "selected unselected "},
        {"a second finger is refused while one is down",
         {{PRESS, centre, 0}, {PRESS, inside, 1}, {RELEASE, inside, 1}, {RELEASE, centre, 0}},
         "selected unselected click "},
    };
    for (const Case& c : cases) {
        QvMenu* button = startWithPlainButton();
        for (const Step& s : c.steps) {
            switch (s.kind) {
                case PRESS:
                    harness_.press(s.at, s.finger);
                    break;
                case MOVE:
                    harness_.move(s.at, s.finger);
                    break;
                case RELEASE:
                    harness_.release(s.at, s.finger);
                    break;
                case CANCEL:
                    harness_.cancel(s.at, s.finger);
                    break;
                case FRAME:
                    harness_.step();
                    break;
            }
        }
        EXPECT_EQ(recorder_.log, c.log) << c.name;
        // Whatever the steps were, the button must end ready for a new touch with its normal look
        // showing, also after a cancel or a refused finger.
        EXPECT_EQ(button->getState(), engine::Menu::State::Waiting) << c.name;
        EXPECT_TRUE(button->getNormalNode()->isVisible()) << c.name;
        EXPECT_FALSE(button->getSelectedNode()->isVisible()) << c.name;
        recorder_.log.clear();
    }
}

TEST_F(QvMenuTest, ReleasingCallsTheUnselectedCallbackThenTheLatestMenuCallback) {
    QvMenu* button = startWithPlainButton();
    // Starts with the unselected callback because the selected one still belongs to the recorder
    // and writes to the recorder's log.
    std::string log;
    button->setUnselectedCallback([&](QvMenu*) { log += "unselected "; });
    button->setMenuCallback([&](QvMenu*) { log += "first "; });
    // A second callback replaces the first instead of joining it, so "first" must not appear.
    button->setMenuCallback([&](QvMenu*) { log += "second "; });
    harness_.press({640, 360});
    harness_.step();
    harness_.release({640, 360});
    // Both within the handling of the touch's end, before any further frame.
    EXPECT_EQ(log, "unselected second ");
}

TEST_F(QvMenuTest, DisabledOrHiddenButtonsLetTouchesFallThrough) {
    struct Case {
        const char* name;
        // The case gets the holder as well as the button, so that it can hide a parent and leave
        // the button's own flags untouched.
        void (*prepare)(QvMenu* button, engine::Node* holder);
    };
    const Case cases[] = {
        {"disabled", [](QvMenu* b, engine::Node*) { b->setEnabled(false); }},
        {"hidden", [](QvMenu* b, engine::Node*) { b->setVisible(false); }},
        {"inside a hidden layer", [](QvMenu*, engine::Node* holder) { holder->setVisible(false); }},
    };
    for (const Case& c : cases) {
        qv_setNewestSceneForMenu(nullptr);
        scene_ = QvScene::create();
        // Lives for one pass of the loop, and its listener points to it. No touch is sent between
        // the end of a pass and the start of the next scene.
        Floor floor(scene_);
        engine::Layer* holder = engine::Layer::create();
        scene_->addChild(holder);
        QvMenu* button = plainButton();
        holder->addChild(button);
        recorder_.attach(button);
        c.prepare(button, holder);
        harness_.runScene(scene_);

        harness_.press({640, 360});
        // Far longer than the 9 frames of the effect. An effect started by mistake might have
        // finished by now and no longer be found by its tag, but it would have left its look at
        // scale 1.2 and (64, 21), which the look check catches.
        harness_.step(20);
        for (engine::Node* look :
             {button->getNormalNode(), button->getSelectedNode(), button->getDisabledNode()}) {
            EXPECT_FALSE(effectRunsOn(look)) << c.name;
            expectLook(look, 1.f, {60, 25}, c.name);
        }
        harness_.release({640, 360});
        EXPECT_EQ(recorder_.log, "") << c.name;
        // Exactly one press reached the floor, so the button neither reacted to the touch nor
        // claimed it.
        EXPECT_EQ(floor.began, 1) << c.name;
        recorder_.log.clear();
    }

    // A disabled button shows only its disabled look, and works again once re-enabled.
    QvMenu* button = startWithPlainButton();
    button->setEnabled(false);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(button->getMenuItem()->isEnabled());
    EXPECT_FALSE(button->getNormalNode()->isVisible());
    EXPECT_FALSE(button->getSelectedNode()->isVisible());
    EXPECT_TRUE(button->getDisabledNode()->isVisible());
    button->setEnabled(true);
    EXPECT_TRUE(button->getNormalNode()->isVisible());
    EXPECT_FALSE(button->getDisabledNode()->isVisible());
    // A full tap shows that enabling restores the touch handling and not just the look.
    harness_.tap({640, 360});
    EXPECT_EQ(recorder_.log, "selected unselected click ");
}

// [SECTION] Press effect

TEST_F(QvMenuTest, HoldingGrowsAndShiftsThePressedLookOverTheEffectDuration) {
    struct Case {
        const char* name;
        bool enabled;
        float scale;
        Vec2 offset;
        float duration;
        // A frame is 1/60 s, so the default 0.15 s takes 9 frames and 0.3 s takes 18.
        int frames;  // held this long
        // Progress is linear: 1 + (scale − 1) · frames / total, held at the end value. Four of 9
        // frames give 1 + 0.2 · 4 / 9, about 1.089, with the look near (61.78, 23.22). Nine of 18
        // frames give 1.1 and (62, 23).
        float expectScale;
        Vec2 expectPosition;  // of the pressed look, in the item (centre (60, 25))
    };
    const Case cases[] = {
        {"defaults, at rest after 0.15 s", true, 1.2f, {4, -4}, 0.15f, 9, 1.2f, {64, 21}},
        {"defaults, 4 of 9 frames in",
         true,
         1.2f,
         {4, -4},
         0.15f,
         4,
         1.2f - 0.2f * 5 / 9,
         {60 + 4.f * 4 / 9, 25 - 4.f * 4 / 9}},
        {"defaults, long after", true, 1.2f, {4, -4}, 0.15f, 60, 1.2f, {64, 21}},
        {"a gentle press without shift", true, 1.05f, {0, 0}, 0.15f, 9, 1.05f, {60, 25}},
        {"a slower press, half way", true, 1.2f, {4, -4}, 0.3f, 9, 1.1f, {62, 23}},
        {"effect switched off", false, 1.2f, {4, -4}, 0.15f, 9, 1.f, {60, 25}},
    };
    for (const Case& c : cases) {
        QvMenu* button = startWithPlainButton();
        // The settings are made before the press, since the press is what starts the effect.
        button->setEffectEnable(c.enabled);
        button->setEffectScale(c.scale);
        button->setEffectOffset(c.offset);
        button->setEffectDuration(c.duration);
        harness_.press({640, 360});
        engine::Node* pressed = button->getSelectedNode();
        EXPECT_TRUE(pressed->isVisible()) << c.name;
        EXPECT_FALSE(button->getNormalNode()->isVisible()) << c.name;
        // Checked before any frame has passed: the effect starts while the press is being handled.
        // With the effect switched off, the looks still swap but no action is started.
        EXPECT_EQ(effectRunsOn(pressed), c.enabled) << c.name;
        harness_.step(c.frames);
        expectLook(pressed, c.expectScale, c.expectPosition, c.name);
        EXPECT_FALSE(effectRunsOn(button->getNormalNode())) << c.name;
        harness_.release({640, 360});
    }
}

TEST_F(QvMenuTest, EachHalfOfTheEffectStartsWhereTheOtherLookStands) {
    QvMenu* button = startWithPlainButton();
    engine::Node* normal = button->getNormalNode();
    engine::Node* pressed = button->getSelectedNode();

    // Released 3 of 9 frames into the press: the normal look takes over the pressed one's
    // place and springs back from there, to the centre in 0.15 s.
    harness_.press({640, 360});
    harness_.step(3);
    // Three of 9 frames is a third of the way: scale about 1.067, and a shift of a third of (4,
    // −4), which puts the look near (61.33, 23.67).
    const float scaleAtRelease = 1.f + 0.2f / 3;
    const Vec2 placeAtRelease{60 + 4.f / 3, 25 - 4.f / 3};
    expectLook(pressed, scaleAtRelease, placeAtRelease, "pressed look at release");
    // No frame runs between the release and the checks below, so the swap of looks and the
    // hand-over of scale and place must happen while the release is handled.
    harness_.release({640, 360});
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(pressed->isVisible());
    EXPECT_FALSE(effectRunsOn(pressed)) << "the press half stops at once";
    EXPECT_TRUE(effectRunsOn(normal));
    expectLook(normal, scaleAtRelease, placeAtRelease, "normal look takes over without a jump");
    // The way back takes the full 9 frames even though the press had covered only a third of its
    // distance; the duration is not shortened to match.
    harness_.step(8);
    EXPECT_TRUE(effectRunsOn(normal)) << "not yet back after 8 frames";
    harness_.step(1);
    expectLook(normal, 1.f, {60, 25}, "back at rest after 0.15 s");
    // One frame more before the action is expected to be gone, separate from the check that the
    // look has arrived.
    harness_.step(1);
    EXPECT_FALSE(effectRunsOn(normal));

    // Pressed again while the release is under way: the pressed look starts from there.
    harness_.press({640, 360});
    harness_.step(9);
    harness_.release({640, 360});
    harness_.step(3);
    // After a full press, a third of the return has passed: 1.2 − 0.0667 is about 1.133, and the
    // place has gone from (64, 21) to about (62.67, 22.33).
    const float scaleMidReturn = 1.2f - 0.2f / 3;
    const Vec2 placeMidReturn{64 - 4.f / 3, 21 + 4.f / 3};
    expectLook(normal, scaleMidReturn, placeMidReturn, "normal look on its way back");
    harness_.press({640, 360});
    EXPECT_FALSE(effectRunsOn(normal));
    expectLook(pressed, scaleMidReturn, placeMidReturn, "pressed look starts mid-way");
    // This press also gets its full 9 frames, although it starts at about 1.133 and has little
    // left to grow.
    harness_.step(9);
    expectLook(pressed, 1.2f, {64, 21}, "pressed look at rest");
    harness_.release({640, 360});
    // Three full clicks: a press that interrupts a running return counts like any other.
    EXPECT_EQ(recorder_.log,
              "selected unselected click selected unselected click "
              "selected unselected click ");
}

// [SECTION] Buttons inside a scroll view

// A 400 × 300 vertical view at (100, 100) over 400 × 1200 of content showing its top
// (offset (0, −900)). Button `inner` stands at (200, 1050) of the content, (300, 250) on
// screen; button `edge` at (200, 900), (300, 100) on screen, half of it clipped away below
// the view.
class QvMenuInScrollViewTest : public QvMenuTest {
protected:
    void SetUp() override {
        QvMenuTest::SetUp();
        scene_ = QvScene::create();
        // Created here rather than with the fixture because it needs the scene as its parent.
        floor_ = std::make_unique<Floor>(scene_);
        view_ = QvScrollView::create({400, 300});
        view_->setPosition(100, 100);
        view_->setDirection(QvScrollView::Direction::VERTICAL);
        view_->setInnerContentSize({400, 1200});
        scene_->addChild(view_);
        inner_ = plainButton();
        inner_->setPosition(200, 1050);
        view_->addChild(inner_);
        recorder_.attach(inner_);
        edge_ = plainButton();
        // On screen y is 100 + 900 − 900 = 100, so the button spans 75..125 and its lower 25 units
        // lie outside the view, which begins at 100.
        edge_->setPosition(200, 900);
        view_->addChild(edge_);
        recorder_.attach(edge_, "edge ");
        // Runs last, so that the buttons are already inside the view when they enter the scene;
        // that is when they look for their scroll view.
        harness_.runScene(scene_);
    }
    // Showing the top of the content means 300 − 1200 = −900. The value grows as a finger drags
    // the content upwards.
    float offsetY() const { return view_->getInnerContentOffset().y; }

    std::unique_ptr<Floor> floor_;
    QvScrollView* view_ = nullptr;
    QvMenu* inner_ = nullptr;
    QvMenu* edge_ = nullptr;
};

TEST_F(QvMenuInScrollViewTest, ButtonsFindTheirScrollViewOnEntering) {
    EXPECT_EQ(inner_->getScrollView(), view_);
    QvMenu* outside = plainButton();
    EXPECT_EQ(outside->getScrollView(), nullptr);
    scene_->addChild(outside);
    EXPECT_EQ(outside->getScrollView(), nullptr);

    // Looked up once: a button that was outside any view when it entered stays without one.
    outside->removeFromParentAndCleanup(false);
    view_->addChild(outside);
    EXPECT_EQ(outside->getScrollView(), nullptr);
}

TEST_F(QvMenuInScrollViewTest, AButtonTakenOutOfItsViewOutlivesTheView) {
    // Keeps the button alive between its two parents. The new parent then holds it, and the
    // release below balances this call.
    inner_->retain();
    inner_->removeFromParentAndCleanup(false);
    inner_->setPosition(640, 600);
    scene_->addChild(inner_);
    inner_->release();
    // The button must have let go of the view by now. The long drag below would otherwise consult
    // a view that no longer exists.
    EXPECT_EQ(inner_->getScrollView(), nullptr);
    view_->removeFromParentAndCleanup(true);
    // The edge button goes with the view, so its pointer must not be used from here on either.
    view_ = nullptr;
    harness_.step();  // the view and its buttons are gone

    harness_.tap({640, 600});
    harness_.press({640, 600});
    // 100 units from the press, well past the 60 at which a drag is handed over. With no view to
    // take it, the button keeps the touch and still clicks once the finger is back.
    harness_.move({640, 700});
    harness_.move({645, 605});
    harness_.release({645, 605});
    EXPECT_EQ(recorder_.log,
              "selected unselected click selected unselected selected unselected click ");
}

TEST_F(QvMenuInScrollViewTest, TapsPressTheButtonAndLeaveTheViewWhereItIs) {
    harness_.tap({300, 250});
    EXPECT_EQ(recorder_.log, "selected unselected click ");
    EXPECT_FLOAT_EQ(offsetY(), -900.f);
    EXPECT_EQ(floor_->began, 0);
}

TEST_F(QvMenuInScrollViewTest, PressesOnTheClippedAwayPartFallThrough) {
    struct Case {
        const char* name;
        Vec2 at;
        // All three points lie within the edge button's own area, y 75..125, so the view's lower
        // edge alone decides. The edge itself, y = 100, counts as inside.
        bool pressesEdgeButton;
    };
    const Case cases[] = {
        {"below the view", {300, 90}, false},
        {"on the view's lower edge", {300, 100}, true},
        {"just inside the view", {300, 110}, true},
    };
    for (const Case& c : cases) {
        // The view and its buttons are set up once for the whole test, so the count and the log
        // start afresh for each case.
        floor_->began = 0;
        recorder_.log.clear();
        harness_.tap(c.at);
        EXPECT_EQ(recorder_.log,
                  c.pressesEdgeButton ? "edge selected edge unselected edge click " : "")
            << c.name;
        EXPECT_EQ(floor_->began, c.pressesEdgeButton ? 0 : 1) << c.name;
    }
}

TEST_F(QvMenuInScrollViewTest, DragsLongerThan60UnitsGoToTheScrollView) {
    // Finger down at (245, 226) on `inner` (x 240..360, y 225..275), then one move.
    struct Case {
        const char* name;
        Vec2 by;
        // The limit is exclusive and measured in a straight line: 36² + 48² = 3600 is exactly 60
        // and stays with the button, while 36² + 49² = 3697, about 60.8, goes to the view.
        bool handedOver;
    };
    const Case cases[] = {
        {"59 across", {59, 0}, false},
        {"60 across", {60, 0}, false},
        {"61 across", {61, 0}, true},
        {"60 on a slant (36, 48)", {36, 48}, false},
        {"just over 60 on a slant (36, 49)", {36, 49}, true},
    };
    // Starting near the lower left corner leaves room for 61 units across, to x = 306, without
    // leaving the button. The distance alone causes the hand-over, and a drag that is not handed
    // over still ends in a click.
    const Vec2 down{245, 226};
    for (const Case& c : cases) {
        recorder_.log.clear();
        harness_.press(down);
        harness_.move(down + c.by);
        EXPECT_EQ(inner_->getState(),
                  c.handedOver ? engine::Menu::State::Waiting : engine::Menu::State::TrackingTouch)
            << c.name;
        // The view does not hold the touch while the button has it. It counts one as soon as the
        // move that crosses the limit is handled, with no frame in between.
        EXPECT_EQ(view_->getHeldTouchCount(), c.handedOver ? 1u : 0u) << c.name;
        // Handed over: the button was cancelled, and shows its normal look again.
        EXPECT_EQ(recorder_.log, c.handedOver ? "selected unselected " : "selected ") << c.name;
        EXPECT_EQ(inner_->getNormalNode()->isVisible(), c.handedOver) << c.name;
        harness_.release(down + c.by);
        EXPECT_EQ(recorder_.log,
                  c.handedOver ? "selected unselected " : "selected unselected click ")
            << c.name;
        EXPECT_EQ(view_->getHeldTouchCount(), 0u) << c.name;
        // Gives the view a second to settle before the next press. The slanted drag past the limit
        // stands last because it can scroll the content, after which the button might no longer
        // lie under the starting point.
        harness_.step(60);
    }
}

TEST_F(QvMenuInScrollViewTest, AHandedOverDragScrollsAndNeverActivatesTheButton) {
    harness_.press({300, 250});
    // The button's top edge is at y = 275, so the finger is 5 units above it but only 30 from
    // where it went down.
    harness_.move({300, 280});  // off the button: unselected, still the button's touch
    EXPECT_FLOAT_EQ(offsetY(), -900.f);
    harness_.move({300, 311});  // 61 units: the scroll view takes over
    EXPECT_TRUE(view_->isDragging());
    // Read from the view instead of being fixed in the test, so the checks below depend only on
    // how far the finger moves afterwards.
    const float afterHandOver = offsetY();
    EXPECT_GT(afterHandOver, -900.f) << "the view already follows the finger";
    harness_.move({300, 331});
    EXPECT_FLOAT_EQ(offsetY(), afterHandOver + 20.f);
    harness_.move({300, 281});  // back over where the button was: still the view's drag
    // Measured from the point of hand-over: 281 − 311 = −30. Coming back within 60 units of the
    // press does not return the touch to the button.
    EXPECT_FLOAT_EQ(offsetY(), afterHandOver - 30.f);
    harness_.release({300, 281});
    EXPECT_EQ(recorder_.log, "selected unselected ");
    EXPECT_EQ(view_->getHeldTouchCount(), 0u);
}

TEST_F(QvMenuInScrollViewTest, ADragThatStaysWithin60UnitsAndComesBackActivates) {
    harness_.press({300, 250});
    harness_.move({300, 280});
    harness_.move({300, 309});  // 59 units away, off the button
    // The finger has now travelled 30 + 29 + 54 = 113 units, but what counts is its distance from
    // the press, which never passed 59.
    harness_.move({300, 255});  // back onto it
    harness_.release({300, 255});
    EXPECT_EQ(recorder_.log, "selected unselected selected unselected click ");
    EXPECT_FLOAT_EQ(offsetY(), -900.f);
}

TEST_F(QvMenuInScrollViewTest, ATouchDisabledViewLeavesTheDragWithTheButton) {
    view_->setTouchEnabled(false);
    harness_.press({300, 250});
    // 70 units from the press, enough for a hand-over if the view accepted touches.
    harness_.move({300, 320});
    harness_.move({300, 255});
    harness_.release({300, 255});
    EXPECT_EQ(recorder_.log, "selected unselected selected unselected click ");
}

// [SECTION] Newest scene

TEST_F(QvMenuTest, TheFirstActivationMakesItsSceneTheNewest) {
    startWithPlainButton();
    // With no newest scene recorded the guard lets the click through, and that click records the
    // button's scene.
    ASSERT_EQ(qv_getNewestSceneForMenu(), nullptr);
    harness_.tap({640, 360});
    EXPECT_EQ(recorder_.log, "selected unselected click ");
    EXPECT_EQ(qv_getNewestSceneForMenu(), scene_);
}

TEST_F(QvMenuTest, ButtonsOfASceneThatIsNotTheNewestDoNotFire) {
    startWithPlainButton();
    // The new scene is never run; being recorded as the newest is enough for the running scene's
    // button to be refused.
    qv_setNewestSceneForMenu(QvScene::create());
    harness_.tap({640, 360});
    // The press and its effect still show; only the activation is refused.
    EXPECT_EQ(recorder_.log, "selected unselected ");
}

TEST_F(QvMenuTest, ASceneOnItsWayOutCannotBeActivatedAgain) {
    scene_ = QvScene::create();
    // Filled in by the click callback. It stays null if that click never comes, and the last check
    // then fails.
    QvScene* next = nullptr;
    QvMenu* leave = plainButton();
    // At x = 400 and 800 the 120-wide buttons cover 340..460 and 740..860, so each tap can hit
    // just one of them.
    leave->setPositionX(400);
    QvMenu* other = plainButton();
    other->setPositionX(800);
    scene_->addChild(leave);
    scene_->addChild(other);
    recorder_.attach(leave, "leave ");
    recorder_.attach(other, "other ");
    // Set after attaching, so it replaces the recorder's click callback alone; the selected and
    // unselected entries still come from the recorder.
    leave->setMenuCallback([&](QvMenu*) {
        recorder_.log += "leave click ";
        next = QvScene::create();
        qv_sceneReplace(next, false);
    });
    harness_.runScene(scene_);

    // Both taps arrive before the replacement takes effect at the next frame.
    harness_.press({400, 360});
    harness_.release({400, 360});
    // The old scene is still running and hears this touch. The log must show the second button
    // pressed and let go but not clicked, so the replacement counts from the moment it is
    // requested.
    harness_.press({800, 360});
    harness_.release({800, 360});
    EXPECT_EQ(recorder_.log,
              "leave selected leave unselected leave click other selected other unselected ");
    harness_.step();
    EXPECT_EQ(engine::Director::getInstance().getRunningScene(), next);
}

TEST_F(QvMenuTest, DuringAPushTransitionTheSceneUnderneathDoesNothing) {
    startWithPlainButton();
    // This click records the scene as the newest, so the silence checked below comes from a button
    // that has been shown to work.
    harness_.tap({640, 360});
    recorder_.log.clear();

    QvScene* cover = QvScene::create();
    // 0.5 s is 30 frames: the first tap falls at frame 10, inside the transition, and the second
    // at frame 40, after it.
    qv_scenePushSlideInRight(cover, 0.5f);
    harness_.step(10);  // a third of the way in
    harness_.tap({640, 360});
    harness_.step(30);  // the transition is over, the cover runs
    harness_.tap({640, 360});
    // Not even the selected callback may run. This is stricter than the newest-scene guard, which
    // still lets a press show and refuses only the click.
    EXPECT_EQ(recorder_.log, "");

    // Popping uncovers it again: its buttons work once the way back is over.
    qv_scenePop();
    // Leaves the way back as many frames as were given to the push in total, 40, before the button
    // is tried.
    harness_.step(40);
    harness_.tap({640, 360});
    // The click, and not just the press, must be back: the uncovered scene has to pass the
    // newest-scene guard again.
    EXPECT_EQ(recorder_.log, "selected unselected click ");
}

}  // namespace
