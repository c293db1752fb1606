// Pictures found through the packed-image registry or as stand-alone files, png1 placement at
// the design position, and the colour hook for program states that follow the node's colour.
// Expected positions follow the gate mapping worked out by hand for design mode 0 (gate
// 960 × 720 at (160, 0) on the 1280 × 720 canvas).

#include "qvos/ui/QvSprite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/platform/DamagedFile.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/testing/EngineHarness.h"
#include "qvos/core/qv_damaged_file.h"
#include "qvos/ui/QvColorFollowingState.h"
#include "qvos/ui/qv_gate.h"
#include "qvos/ui/qv_screen.h"
#include "tests/qvos/core/RecordingHost.h"
#include "tests/qvos/ui/UiTestSupport.h"

namespace {

using engine::Size;
using engine::Vec2;

// Frame "t-01.png": canvas 1280 × 720, trimmed to 200 × 100 whose centre is offset (−100, 50)
// from the canvas centre, so its png1 picture sits at (540, 410) on the canvas.
const char* const kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>t-01.png</key><dict>
      <key>frame</key><string>{{0,0},{200,100}}</string>
      <key>offset</key><string>{-100,50}</string>
      <key>rotated</key><false/>
      <key>sourceSize</key><string>{1280,720}</string>
    </dict>
  </dict>
  <key>metadata</key><dict>
    <key>format</key><integer>2</integer>
    <key>textureFileName</key><string>sheet.png</string>
  </dict>
</dict></plist>
)";

void resetRegistries() {
    qv_gateResetForTests();
    qv_screenResetForTests();
    engine::SpriteFrameCache::destroyInstance();
}

class QvSpriteTest : public ::testing::Test {
protected:
    void SetUp() override { start(Size{1280.f, 720.f}); }
    void TearDown() override {
        harness_.reset();
        resetRegistries();
    }
    // A director whose frame shows `frame`-proportioned part of the 1280 × 720 design, with
    // the sheet and two stand-alone pictures in the search path.
    void start(Size frame) {
        harness_.reset();
        resetRegistries();
        harness_ = std::make_unique<engine::testing::EngineHarness>(frame, Size{1280.f, 720.f});
        folder_.write("sheet.plist", kSheet);
        folder_.writePng("sheet.png", 256, 128);
        folder_.writePng("solo.png", 8, 6);
        qv_gateParsePlist("sheet.plist");
    }

    ui_test::ScratchFolder folder_;
    std::unique_ptr<engine::testing::EngineHarness> harness_;
};

struct PlacementCase {
    const char* name;
    Size frame;
    Vec2 png1;  // where "t-01.png1" goes
};
const PlacementCase kPlacements[] = {
    // Visible 1280 × 720 at (0, 0): x = trunc((540 − 160) · 1280 / 960) = trunc(506.67).
    {"whole design visible", {1280.f, 720.f}, {506.f, 410.f}},
    // Visible 960 × 720 at (160, 0), the gate itself: x = 380 + 160.
    {"only the gate visible", {960.f, 720.f}, {540.f, 410.f}},
};

TEST_F(QvSpriteTest, Png1PicturesLoadTheirSheetAndGoToTheirDesignPosition) {
    for (const PlacementCase& c : kPlacements) {
        start(c.frame);
        ASSERT_FALSE(qv_gateIsPlistCompiled("sheet.plist")) << c.name;
        QvSprite* sprite = QvSprite::create("t-01.png1");
        EXPECT_TRUE(qv_gateIsPlistCompiled("sheet.plist")) << c.name;
        ASSERT_NE(sprite->getTexture(), nullptr) << c.name;
        EXPECT_EQ(sprite->getContentSize(), (Size{200.f, 100.f})) << c.name;
        EXPECT_EQ(sprite->getPosition(), c.png1) << c.name;

        // The full-canvas picture of the same frame is no png1 picture: it stays centred.
        QvSprite* full = QvSprite::create("t-01.png");
        EXPECT_EQ(full->getContentSize(), (Size{1280.f, 720.f})) << c.name;
        EXPECT_EQ(full->getPosition(), (Vec2{640.f, 360.f})) << c.name;
    }
}

TEST_F(QvSpriteTest, StandAloneFilesAreWholeTexturesAtTheCentre) {
    QvSprite* sprite = QvSprite::create("solo.png");
    ASSERT_NE(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), (Size{8.f, 6.f}));
    EXPECT_EQ(sprite->getPosition(), (Vec2{640.f, 360.f}));
    EXPECT_FALSE(qv_gateIsPlistCompiled("sheet.plist"));
}

TEST_F(QvSpriteTest, AMissingPictureLeavesAnEmptySpriteAtTheCentre) {
    QvSprite* sprite = QvSprite::create("missing.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), (Size{0.f, 0.f}));
    EXPECT_EQ(sprite->getPosition(), (Vec2{640.f, 360.f}));
    harness_->step();  // and it draws nothing without failing
}

// A player with a damaged install gets one box naming the damaged file, not one box per
// picture that needed it, and a missing picture is named once however often it is asked for.
TEST_F(QvSpriteTest, ADamagedSheetPageIsNamedOnceAndNotOncePerPicture) {
    RecordingHost host;
    qv_damagedFileInstall();
    engine::resetDamagedFileReports();
    // The page cut short after its header: it is found, but its pixels cannot be read.
    const std::string page = folder_.path("sheet.png");
    std::filesystem::resize_file(page, 60);

    for (const char* name : {"t-01.png1", "t-01.png", "t-01.png1"}) {
        QvSprite* sprite = QvSprite::create(name);
        EXPECT_EQ(sprite->getTexture(), nullptr) << name;
    }
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].method, "doMsgBoxOnGL");
    ASSERT_EQ(host.calls[0].args.size(), 2u);
    EXPECT_EQ(host.calls[0].args[0], "文件损坏");
    EXPECT_EQ(host.calls[0].args[1].rfind("sheet.png: ", 0), 0u) << host.calls[0].args[1];
    EXPECT_TRUE(engine::isReportedDamaged(page));

    QvSprite::create("missing-twice.png");
    QvSprite::create("missing-twice.png");
    ASSERT_EQ(host.calls.size(), 2u);
    EXPECT_EQ(host.calls[1],
              (RecordingHost::Call{"doMsgBoxOnGL", {"找不到图片", "missing-twice.png"}}));
    engine::setDamagedFileHandler(nullptr);
}

TEST_F(QvSpriteTest, OtherInitialisersFollowTheSamePlacementRule) {
    QvSprite* sprite = QvSprite::create("solo.png");
    EXPECT_TRUE(sprite->initDD("solo.png", engine::Rect{0.f, 0.f, 4.f, 2.f}));
    EXPECT_EQ(sprite->getContentSize(), (Size{4.f, 2.f}));
    EXPECT_EQ(sprite->getPosition(), (Vec2{640.f, 360.f}));

    EXPECT_TRUE(sprite->initDDWithSpriteFrameName("t-01.png1"));
    EXPECT_EQ(sprite->getContentSize(), (Size{200.f, 100.f}));
    EXPECT_EQ(sprite->getPosition(), (Vec2{506.f, 410.f}));

    sprite->setPosition(1.f, 2.f);
    EXPECT_FALSE(sprite->initDDWithSpriteFrameName("unknown1"));
    EXPECT_EQ(sprite->getPosition(), (Vec2{1.f, 2.f}));
}

// A program state whose uniforms depend on the node's opacity, as the hue state's do.
class OpacityFollowingState : public engine::GLProgramState, public QvColorFollowingState {
public:
    static OpacityFollowingState* create(const engine::Node* node) {
        engine::GLProgram* program =
            engine::Director::getInstance().getRenderer().getProgramCache().getGLProgram(
                engine::GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
        auto* state = new OpacityFollowingState(node);
        EXPECT_TRUE(state->init(program));
        state->autorelease();
        return state;
    }
    void updateColor() override {
        ++updates;
        seenOpacity = node_->getDisplayedOpacity();
    }
    int updates = 0;
    int seenOpacity = -1;

private:
    explicit OpacityFollowingState(const engine::Node* node) : node_(node) {}
    const engine::Node* node_;
};

TEST_F(QvSpriteTest, ColourChangesReachAColourFollowingProgramState) {
    QvSprite* sprite = QvSprite::create("solo.png");
    OpacityFollowingState* state = OpacityFollowingState::create(sprite);
    sprite->setGLProgramState(state);
    const int before = state->updates;
    sprite->setOpacity(128);
    EXPECT_GT(state->updates, before);
    EXPECT_EQ(state->seenOpacity, 128);
    // The vertex colours were brought up to date first.
    EXPECT_EQ(sprite->getQuad().bl.color.a, 128);

    const int afterOpacity = state->updates;
    sprite->setColor(engine::Color3B{10, 20, 30});
    EXPECT_GT(state->updates, afterOpacity);

    // A state of its own kind is simply left alone.
    sprite->setGLProgramState(engine::GLProgramState::create(state->getGLProgram()));
    const int detached = state->updates;
    sprite->setOpacity(64);
    EXPECT_EQ(state->updates, detached);
}

}  // namespace
