// Creation sites and rect hints in a development build: sites resolve to the file and line of
// the creating code (also through every widget's create function), and a touch inside a
// hinted node while hints are enabled logs the creator and shows the frame for 1.5 s without
// taking the touch from the screen.

#include "qvos/ui/QvRectHint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/testing/EngineHarness.h"
#include "qvos/core/qv_platform_log.h"
#include "qvos/ui/QvLabel.h"
#include "qvos/ui/QvLayer.h"
#include "qvos/ui/QvMenu.h"
#include "qvos/ui/QvPageView.h"
#include "qvos/ui/QvScene.h"
#include "qvos/ui/QvScrollView.h"
#include "qvos/ui/QvSprite.h"
#include "qvos/ui/QvStackInfo.h"
#include "qvos/ui/qv_scene.h"
#include "qvos/ui/qv_screen.h"

// Tests two layers: turning a stack level or return address into a file and line, and the rect
// hints that use this to name a widget's creator. Most hint tests note a line or make a hint, tap
// the centre of the visible area, then compare the captured log, the hint's state or the drawn
// quads. The enabled switch, the running number and the log sink are global, so the fixture and
// LogCapture set and reset them around each use. The number restarts with each fixture, so the
// first hint touched in a test gets 10.
static_assert(QV_CREATION_SITES == 1, "desktop, headless and test builds record creation sites");

namespace {

using engine::Size;
using engine::Vec2;
using engine::testing::EngineHarness;

// Compares the files on disk and not the spelling of the paths, so a relative and an absolute name
// of this file match. A path that does not exist gives false through the error code instead of an
// exception.
bool isThisFile(const std::string& file) {
    std::error_code error;
    return !file.empty() && std::filesystem::equivalent(file, __FILE__, error);
}

// Not inlined, so that it is a call of its own in every build type.
__attribute__((noinline)) QvStackInfo siteOfMyCaller() {
    return QvStackInfo::getInfoByStackLevel(1);
}

TEST(QvStackInfoTest, LevelsNameTheAskingLineAndItsCallers) {
    // The + 1 ties this to the very next line; nothing may be put between the two. The same goes
    // for the other line constants below.
    const int askLine = __LINE__ + 1;
    const QvStackInfo here = QvStackInfo::getInfoByStackLevel(0);
    EXPECT_TRUE(isThisFile(here.file)) << here.file;
    EXPECT_EQ(here.line, askLine);

    const int callLine = __LINE__ + 1;
    const QvStackInfo caller = siteOfMyCaller();
    EXPECT_TRUE(isThisFile(caller.file)) << caller.file;
    EXPECT_EQ(caller.line, callLine);

    EXPECT_EQ(QvStackInfo::getInfoByStackLevel(-1).line, 0);
    EXPECT_EQ(QvStackInfo::getInfoByStackLevel(100000).line, 0);
    EXPECT_EQ(QvStackInfo::getInfoByAddr(nullptr).line, 0);
}

// Two bodies inlined one into the other: each still counts as a call of its own.
__attribute__((always_inline)) inline QvStackInfo innerInlined() {
    // Level 0 is this line, level 1 the call in outerInlined, and level 2 the line in the test
    // that called that, although all three share one machine frame.
    return QvStackInfo::getInfoByStackLevel(2);
}
__attribute__((always_inline)) inline QvStackInfo outerInlined() {
    return innerInlined();
}

TEST(QvStackInfoTest, NestedInlinedCallsEachCountAsALevel) {
    const int callLine = __LINE__ + 1;
    const QvStackInfo site = outerInlined();
    EXPECT_TRUE(isThisFile(site.file)) << site.file;
    EXPECT_EQ(site.line, callLine);
}

// Must stay a real call: inlined, the builtin would give the return address of the test body
// instead. The address lies just after the call instruction, and the lookup still has to name the
// line of the call.
__attribute__((noinline)) const void* myReturnAddress() {
    return __builtin_return_address(0);
}

TEST(QvStackInfoTest, ReturnAddressesResolveToTheirCall) {
    const int callLine = __LINE__ + 1;
    const void* returnAddress = myReturnAddress();
    const QvStackInfo site = QvStackInfo::getInfoByAddr(returnAddress);
    EXPECT_TRUE(isThisFile(site.file)) << site.file;
    EXPECT_EQ(site.line, callLine);
}

// Logged entries (UTF-8, as the system log gets them) while it lives.
struct LogCapture {
    LogCapture() {
        qv_platformLogSetSink(
            [this](int, const char*, const char* text) { lines.push_back(text); });
    }
    ~LogCapture() { qv_platformLogSetSink(nullptr); }
    std::string all() const {
        std::string joined;
        for (const std::string& line : lines) {
            joined += line;
        }
        return joined;
    }
    std::vector<std::string> lines;
};

class QvRectHintTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Cleared before and after each test, because the setting is global and would otherwise
        // outlast the scene made here.
        qv_setNewestSceneForMenu(nullptr);
        QvRectHint::setGlobalEnabled(true);
        QvRectHint::resetRunningNumberForTests();
        scene_ = QvScene::create();
        harness_.runScene(scene_);
    }
    void TearDown() override {
        QvRectHint::setGlobalEnabled(false);
        qv_setNewestSceneForMenu(nullptr);
    }

    // A 120 × 50 node centred on the visible area, in the running scene.
    engine::Node* centred(engine::Node* node) {
        // The size replaces whatever the widget gave itself. With the middle anchor in force the
        // position means the node's centre, so a tap on qv_vsCenter() lands in the middle of the
        // box.
        node->setContentSize({120, 50});
        node->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        node->setIgnoreAnchorPointForPosition(false);
        node->setPosition(qv_vsCenter());
        scene_->addChild(node);
        harness_.step();
        return node;
    }

    EngineHarness harness_;
    QvScene* scene_ = nullptr;
};

// [SECTION] Creation sites through the widgets

TEST_F(QvRectHintTest, EveryWidgetNamesTheLineThatCreatedIt) {
    // The line and the node come from one table row, so __LINE__ and the create call share a
    // source line. A row wrapped over two lines could break the match.
    struct Case {
        const char* kind;
        int line;
        engine::Node* node;
    };
    auto box = [] { return engine::Node::create(); };
    // Each widget is made on the line that names it.
    const Case cases[] = {
        {"QvMenu", __LINE__, QvMenu::createWithNode(box(), box(), box())},
        {"QvSprite", __LINE__, QvSprite::create("missing-picture.png")},
        {"QvLabel", __LINE__, QvLabel::createWithSystemFont("Go", 20.f, "Arial")},
        {"QvLayer", __LINE__, QvLayer::create()},
        {"QvScrollView", __LINE__, QvScrollView::create(Size{120, 50})},
        {"QvPageView", __LINE__, QvPageView::create(Size{120, 50}, 0.2f)},
    };
    for (const Case& c : cases) {
        c.node->retain();  // the first frame drains the pool the others are in
    }
    for (const Case& c : cases) {
        LogCapture log;
        engine::Node* node = centred(c.node);
        // The scene holds the node since centred() added it, so the reference taken for the table
        // can go.
        node->release();
        node->setTag(7);
        node->setName("probe");
        harness_.tap(qv_vsCenter());
        const std::string logged = log.all();
        // Finds the site by its line number and then walks back to the start of that log line. For
        // "dir/x.cpp(439):" at is 9 and start is 0, which leaves "dir/x.cpp" as the file.
        const std::string site = "(" + std::to_string(c.line) + "):";
        const size_t at = logged.find(site);
        ASSERT_NE(at, std::string::npos) << c.kind << " logged: " << logged;
        const size_t start =
            logged.rfind('\n', at) == std::string::npos ? 0 : logged.rfind('\n', at) + 1;
        EXPECT_TRUE(isThisFile(logged.substr(start, at - start))) << c.kind << ": " << logged;
        EXPECT_NE(logged.find(std::string(c.kind) + " 编号="), std::string::npos) << logged;
        // Tag and name were set after creation, so the hint has to read them when it is touched.
        EXPECT_NE(logged.find("tag=7 name=probe"), std::string::npos) << logged;
        // Leaves the centre free, so the next tap meets the next widget alone.
        node->removeFromParent();
    }
}

// A round makes hundreds of widgets: creating them reads no debug information, nor does a
// touch while hints are off, and hints enabled only afterwards still name each creator.
TEST_F(QvRectHintTest, CreationLooksNothingUpAndHintsEnabledLaterStillNameTheCreator) {
    QvRectHint::setGlobalEnabled(false);
    // The counter runs on across tests, so it is compared with its value here and not with zero.
    const long before = QvStackInfo::lookupCount();
    const int layerLine = __LINE__ + 1;
    QvLayer* layer = QvLayer::create();
    const int buttonLine = __LINE__ + 1;
    QvMenu* button = QvMenu::createWithNode(engine::Node::create(), engine::Node::create(),
                                            engine::Node::create());
    EXPECT_EQ(QvStackInfo::lookupCount(), before) << "creation looked its creator up";
    button->retain();  // the next frame drains the pool it is in

    LogCapture log;
    centred(layer);
    harness_.tap(qv_vsCenter());
    EXPECT_TRUE(log.lines.empty()) << "hints are off: " << log.all();
    EXPECT_EQ(QvStackInfo::lookupCount(), before) << "a touch looked up while hints are off";

    QvRectHint::setGlobalEnabled(true);
    harness_.tap(qv_vsCenter());
    // Taken away before the button comes in, so the second log entry belongs to the button alone.
    layer->removeFromParent();
    centred(button);
    button->release();
    harness_.tap(qv_vsCenter());
    // One entry for each tap made with hints on, although both widgets were created with them off.
    ASSERT_EQ(log.lines.size(), 2u) << log.all();
    EXPECT_NE(log.lines[0].find("(" + std::to_string(layerLine) + "):  "), std::string::npos)
        << log.lines[0];
    EXPECT_NE(log.lines[1].find("(" + std::to_string(buttonLine) + "):  "), std::string::npos)
        << log.lines[1];
    // The lookups put off at creation are made once a touch needs the site.
    EXPECT_GT(QvStackInfo::lookupCount(), before);
}

TEST_F(QvRectHintTest, ExplicitSitesNeedBothFileAndLineAndNegativeLevelsDrop) {
    QvMenu* button = QvMenu::createWithNode(engine::Node::create(), engine::Node::create(),
                                            engine::Node::create());
    button->assignStackLevel(-1);  // the created hint is dropped
    centred(button);
    LogCapture log;
    harness_.tap(qv_vsCenter());
    EXPECT_TRUE(log.lines.empty()) << log.all();

    button->assignFileLine("", 40);
    button->assignFileLine("screens/Shop.cpp", 0);
    harness_.tap(qv_vsCenter());
    EXPECT_TRUE(log.lines.empty()) << log.all();

    button->assignFileLine("screens/Shop.cpp", 41);
    harness_.tap(qv_vsCenter());
    ASSERT_EQ(log.lines.size(), 1u);
    // rfind with position 0 tests for a prefix. The number is still 10, so the silent taps above
    // used none up.
    EXPECT_EQ(
        log.lines[0].rfind("screens/Shop.cpp(41):  ★★QVLOG输出：★矩形提示★ QvMenu 编号=10", 0), 0u)
        << log.lines[0];
}

// [SECTION] Touches

TEST_F(QvRectHintTest, ALabelAlsoLogsItsText) {
    QvLabel* label = QvLabel::createWithSystemFont("Play", 20.f, "Arial");
    centred(label);
    LogCapture log;
    // A point one unit in from the label's lower left corner, turned into world coordinates for
    // the tap.
    harness_.tap(label->convertToWorldSpace(Vec2{1.f, 1.f}));
    ASSERT_EQ(log.lines.size(), 1u);
    // Neither tag nor name was set, so the node's defaults show: -1 and an empty name.
    EXPECT_NE(log.lines[0].find("QvLabel 编号=10 tag=-1 name= text=Play"), std::string::npos)
        << log.lines[0];
}

TEST_F(QvRectHintTest, OnlyTouchesInsideAVisibleNodeWhileEnabledCount) {
    engine::Node* node = centred(QvLayer::create());
    // A hint made by hand, besides the one the layer has from its own creation. The retain keeps
    // it valid for the questions below until the release at the end.
    QvRectHint* hint = QvRectHint::create("QvLayer", node, "a.cpp", 3);
    hint->retain();
    // The box is 120 × 50: (119, 49) lies one unit inside its far corner, and (121, 25) one unit
    // beyond its right edge at half height.
    const Vec2 inside = node->convertToWorldSpace(Vec2{119.f, 49.f});
    const Vec2 outside = node->convertToWorldSpace(Vec2{121.f, 25.f});

    QvRectHint::setGlobalEnabled(false);
    harness_.tap(inside);
    EXPECT_FALSE(hint->isShowing()) << "globally off";
    QvRectHint::setGlobalEnabled(true);
    harness_.tap(outside);
    EXPECT_FALSE(hint->isShowing()) << "outside the box";
    scene_->setVisible(false);
    harness_.tap(inside);
    EXPECT_FALSE(hint->isShowing()) << "a parent is hidden";
    scene_->setVisible(true);
    harness_.tap(inside);
    EXPECT_TRUE(hint->isShowing());
    node->setVisible(false);
    // No frame is stepped after hiding the node, so isShowing has to look at the node's visibility
    // when asked.
    EXPECT_FALSE(hint->isShowing()) << "showing needs the node visible";
    hint->release();
}

TEST_F(QvRectHintTest, TheRunningNumberGoesFromTenToNinetyNineAndStartsAgain) {
    // A plain node brings no hint of its own, so this hint is the one that takes the numbers.
    QvRectHint* hint = QvRectHint::create("QvLayer", centred(engine::Node::create()), "a.cpp", 3);
    hint->retain();
    std::vector<int> numbers;
    // Touch i gets 10 + i up to i = 89, which is 99; i = 90 starts again at 10 and i = 91 gives
    // 11.
    for (int i = 0; i < 92; ++i) {
        harness_.press(qv_vsCenter());
        harness_.release(qv_vsCenter());
        numbers.push_back(hint->getNumber());
    }
    EXPECT_EQ(numbers.front(), 10);
    EXPECT_EQ(numbers[89], 99);
    EXPECT_EQ(numbers[90], 10);
    EXPECT_EQ(numbers[91], 11);
    hint->release();
}

TEST_F(QvRectHintTest, TheButtonUnderAHintStillWorks) {
    int clicks = 0;
    auto look = [] {
        engine::Node* node = engine::Node::create();
        node->setContentSize({120, 50});
        return node;
    };
    QvMenu* button = QvMenu::createWithNode(look(), look(), look());
    button->setMenuCallback([&clicks](QvMenu*) { ++clicks; });
    // No position is set, so the tap at the centre relies on where the button stands by default.
    scene_->addChild(button);
    harness_.step();
    LogCapture log;
    harness_.tap(qv_vsCenter());
    harness_.step(30);  // the press effect ends before the callback
    // One click and one log entry from the same tap: the hint saw the touch and the button still
    // got it.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log.lines.size(), 1u) << log.all();
}

// [SECTION] Overlay

TEST_F(QvRectHintTest, TheOverlayHoldsASecondThenFadesOutByOneAndAHalf) {
    QvRectHint* hint = QvRectHint::create("QvLayer", centred(QvLayer::create()), "a.cpp", 3);
    hint->retain();
    harness_.press(qv_vsCenter());
    harness_.release(qv_vsCenter());
    ASSERT_TRUE(hint->isShowing());
    // Frame 75 is 1.25 s, so 255 · 0.25 / 0.5 = 127.5; frame 87 is 1.45 s, so 255 · 0.05 / 0.5 =
    // 25.5. The tolerance of 1 covers the rounding.
    struct Sample {
        int frames;   // after the touch, at 60 frames a second
        int opacity;  // 255 up to 1 s, then 255 · (1.5 − t) / 0.5
        bool showing;
    };
    const Sample samples[] = {{0, 255, true},  {30, 255, true}, {60, 255, true},
                              {75, 128, true}, {87, 26, true},  {90, 0, false}};
    int stepped = 0;
    for (const Sample& s : samples) {
        // The samples count from the touch, so only the difference is stepped: 15 frames from 60
        // to 75, and none for the first sample.
        harness_.step(s.frames - stepped);
        stepped = s.frames;
        EXPECT_NEAR(hint->getOpacity(), s.opacity, 1) << "frame " << s.frames;
        EXPECT_EQ(hint->isShowing(), s.showing) << "frame " << s.frames;
    }
    hint->release();
}

// The cyan quads of the last frame (premultiplied: red 0, green = blue = alpha).
std::vector<engine::Quad> cyanQuads(const EngineHarness& harness) {
    std::vector<engine::Quad> found;
    for (const auto& call : harness.drawCalls()) {
        for (const engine::Quad& quad : call.quads) {
            // One corner stands for the whole quad. Requiring green above 0 leaves out black quads
            // and fully faded ones, so a finished hint yields an empty list.
            const engine::Color4B& c = quad.bl.color;
            if (c.r == 0 && c.g > 0 && c.g == c.b) {
                found.push_back(quad);
            }
        }
    }
    return found;
}

TEST_F(QvRectHintTest, AShownHintFramesTheBoxInTheNodesTransform) {
    QvLayer* layer = QvLayer::create();
    centred(layer);  // box x 580..700, y 335..385 in the world
    EXPECT_TRUE(cyanQuads(harness_).empty());
    harness_.tap(qv_vsCenter());
    const std::vector<engine::Quad> frame = cyanQuads(harness_);
    ASSERT_EQ(frame.size(), 4u);
    // Start beyond any real coordinate, so the first corner replaces all four; the loop then gives
    // the outer bounds of the frame.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const engine::Quad& quad : frame) {
        for (const engine::Vertex& v : {quad.bl, quad.br, quad.tl, quad.tr}) {
            minX = std::min(minX, v.position.x);
            maxX = std::max(maxX, v.position.x);
            minY = std::min(minY, v.position.y);
            maxY = std::max(maxY, v.position.y);
        }
    }
    // The 4-unit cyan frame runs just outside the box's edges.
    EXPECT_FLOAT_EQ(minX, 576.f);
    // The box widened by 4 on each side: 700 + 4 here, and 335 − 4 and 385 + 4 below.
    EXPECT_FLOAT_EQ(maxX, 704.f);
    EXPECT_FLOAT_EQ(minY, 331.f);
    EXPECT_FLOAT_EQ(maxY, 389.f);
    EXPECT_EQ(frame.front().bl.color.a, 255);
    harness_.step(75);
    const std::vector<engine::Quad> fading = cyanQuads(harness_);
    ASSERT_EQ(fading.size(), 4u);
    // The fade loses 255 / 30 = 8.5 a frame, so a tolerance of 5 still tells one frame from the
    // next.
    EXPECT_NEAR(fading.front().bl.color.a, 128, 5);
    // 95 frames after the tap, past the end of the fade at 90.
    harness_.step(20);
    EXPECT_TRUE(cyanQuads(harness_).empty());
}

}  // namespace
