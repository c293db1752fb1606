// Framework start-up on a packaged resource folder written by the test: every step of qv_init
// leaves its mark on the engine (extension points, warm-up sound, version line, single touch,
// packed-image records, the clamping scheduler still driving actions, 16-bit textures, GL view
// and design resolution, lifecycle hooks, INI check, heartbeat), a second call adds nothing,
// and an engine of another build ends the process with status 0.

#include "qvos/ui/qv_init.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "SheetFixture.h"
#include "UiTestSupport.h"
#include "engine/actions/ActionMove.h"
#include "engine/base/EngineVersion.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/audio/NullAudioBackend.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/testing/EngineHarness.h"
#include "qvos/core/qv_file.h"
#include "qvos/core/qv_ini.h"
#include "qvos/core/qv_platform_log.h"
#include "qvos/core/qv_zlib.h"
#include "qvos/ui/MyScheduler.h"
#include "qvos/ui/qv_engine_hooks.h"
#include "qvos/ui/qv_gate.h"
#include "qvos/ui/qv_hook.h"
#include "qvos/ui/qv_screen.h"
#include "tests/qvos/core/RecordingHost.h"

namespace {

// Recorders of the online-services calls that start-up and the foreground hook make.
int gHeartbeats = 0;
std::vector<std::vector<bool>> gAdRequests;

void recordOnlineServices() {
    QvOnlineServices services;
    services.sendHeartBeat = [] { ++gHeartbeats; };
    services.showAdEx = [](bool first, bool mayRate, bool mayAdmob, bool mayChartboost,
                           bool mayPromote) {
        gAdRequests.push_back({first, mayRate, mayAdmob, mayChartboost, mayPromote});
    };
    qv_initSetOnlineServices(services);
}

using engine::NullAudioBackend;
using engine::Size;
using engine::Vec2;
using engine::testing::EngineHarness;

class LifecycleApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
};

// Everything qv_init touches, back to its state at process start.
void resetFramework() {
    qv_initResetForTests();
    qv_hookResetForTests();
    qv_gateResetForTests();
    qv_screenResetForTests();
    qv_iniResetForTests();
    qv_fileResetCachedDirs();
    qv_setUTF82GBKFunction(nullptr);
    engine::setSpriteFramePlistHook(nullptr);
    engine::setSpriteFramePlistTextureHook(nullptr);
    engine::Texture2D::setDefaultAlphaPixelFormat(engine::PixelFormat::RGBA8888);
    engine::GLView::setMultiTouchEnabled(true);
    engine::AudioEngine::destroyInstance();
    gHeartbeats = 0;
    gAdRequests.clear();
    recordOnlineServices();
}

NullAudioBackend& audio() {
    return dynamic_cast<NullAudioBackend&>(engine::AudioEngine::getInstance()->getBackend());
}

int callsOf(NullAudioBackend::Call::Kind kind) {
    int count = 0;
    for (const NullAudioBackend::Call& call : audio().calls()) {
        count += call.kind == kind ? 1 : 0;
    }
    return count;
}

class QvInitTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetFramework();
        // A design resolution unlike the framework's, so that start-up visibly sets its own.
        harness_ = std::make_unique<EngineHarness>(Size{1280.f, 720.f}, Size{640.f, 480.f},
                                                   engine::ResolutionPolicy::EXACT_FIT);
        folder_ = std::make_unique<ui_test::ScratchFolder>();
        qv_fileResetCachedDirs();
        qv_platformLogSetSink([this](int, const char*, const char* text) { log_.push_back(text); });
        writePackage();
    }
    void TearDown() override {
        qv_platformLogSetSink(nullptr);
        harness_.reset();
        folder_.reset();
        resetFramework();
    }

    // Two sheets (one with an upper-case suffix), stand-alone pictures, metadata copies that
    // are no pictures, an INI file that is not enciphered and the warm-up sound. The list
    // begins with a sheet that cannot be read, which must not stop the walk.
    void writePackage() {
        const sheet_fixture::Frame logo{"p1-logo.png", 0, 0, 8, 8, 0, 0, 8, 8};
        const sheet_fixture::Frame star{"p2-star.png", 0, 0, 4, 4, 0, 0, 4, 4};
        folder_->write("p1-sheet.plist", sheet_fixture::plistText({logo}, 2, "p1-sheet.png"));
        folder_->writePng("p1-sheet.png", 8, 8);
        folder_->write("p2-SHEET.PLIST", sheet_fixture::plistText({star}, 2, "p2-SHEET.png"));
        folder_->writePng("p2-SHEET.png", 4, 4);
        folder_->writePng("pics/lone.PNG", 2, 2);
        folder_->write("config.ini", "[s]\nk=1\n");
        folder_->write("nothing2play.wav", "RIFF");
        folder_->write("music/menu.mp3", "ID3");
        const std::string list =
            "broken.plist\np1-sheet.plist\np1-sheet.png\np2-SHEET.PLIST\np2-SHEET.png\n"
            "pics/lone.PNG\n._lone.png\npics/._ghost.png\nconfig.ini\nnothing2play.wav\n";
        folder_->write("qvfiles.dat", qv_compress(list.data(), list.size()));
    }

    RecordingHost host_;
    std::unique_ptr<EngineHarness> harness_;
    std::unique_ptr<ui_test::ScratchFolder> folder_;
    std::vector<std::string> log_;
};

TEST_F(QvInitTest, EachStartUpStepLeavesItsMarkOnTheEngine) {
    qv_init();
    ASSERT_TRUE(qv_initIsDone());

    // Toolchain and engine checks pass silently; the INI check complains about the plain file.
    const std::vector<RecordingHost::Call> boxes = {
        {"doMsgBoxOnGL", {"INI没有加密编码", "INI没有加密编码, config.ini"}}};
    EXPECT_EQ(host_.calls, boxes);

    // Extension points: GBK conversion for maps, sheet loading routed through the registry.
    ASSERT_TRUE(qv_getUTF82GBKFunction());
    EXPECT_EQ(qv_getUTF82GBKFunction()("中文"), "\xD6\xD0\xCE\xC4");
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("p1-sheet.plist");
    EXPECT_TRUE(qv_gateIsPlistCompiled("p1-sheet.plist"));

    // The warm-up sound, once, with neutral settings.
    int effects = 0;
    for (const NullAudioBackend::Call& call : audio().calls()) {
        if (call.kind != NullAudioBackend::Call::Kind::PlayEffect) {
            continue;
        }
        ++effects;
        EXPECT_NE(call.path.find("nothing2play.wav"), std::string::npos) << call.path;
        EXPECT_FALSE(call.loop);
        EXPECT_EQ(call.pitch, 1.f);
        EXPECT_EQ(call.pan, 0.f);
        EXPECT_EQ(call.gain, 1.f);
    }
    EXPECT_EQ(effects, 1);

    EXPECT_EQ(log_, std::vector<std::string>{"V3.406\n"});
    EXPECT_FALSE(engine::GLView::isMultiTouchEnabled());

    // Packed-image records: sheets of either case parsed, pictures recorded as stand-alone
    // files, metadata copies left out.
    EXPECT_TRUE(qv_gateIsPlistParsed("p1-sheet.plist"));
    EXPECT_TRUE(qv_gateIsPlistParsed("p2-SHEET.PLIST"));
    EXPECT_EQ(qv_gateGetPlistForPng1("p1-logo.png"), "p1-sheet.plist");
    EXPECT_EQ(qv_gateGetPlistForPng1("p2-star.png1"), "p2-SHEET.PLIST");
    EXPECT_EQ(qv_gateGetPlistForPng1("pics/lone.PNG"), qv_gatePhysicalFileMarker());
    EXPECT_EQ(qv_gateGetPlistForPng1("p1-sheet.png"), qv_gatePhysicalFileMarker());
    EXPECT_EQ(qv_gateGetPlistForPng1("._lone.png"), "");
    EXPECT_EQ(qv_gateGetPlistForPng1("pics/._ghost.png"), "");
    EXPECT_EQ(qv_gateGetPlistForPng1("config.ini"), "");

    // The clamping scheduler is installed and still drives actions: a 5 s stall moves a
    // one-second move by one frame only.
    engine::Director& director = engine::Director::getInstance();
    EXPECT_NE(dynamic_cast<MyScheduler*>(director.getScheduler()), nullptr);
    engine::Scene* scene = engine::Scene::create();
    engine::Node* node = engine::Node::create();
    scene->addChild(node);
    harness_->runScene(scene);
    node->runAction(engine::MoveBy::create(1.f, Vec2{60.f, 0.f}));
    harness_->stepWithDt(5.f);
    EXPECT_NEAR(node->getPosition().x, 1.f, 1e-4f);

    EXPECT_EQ(engine::Texture2D::getDefaultAlphaPixelFormat(), engine::PixelFormat::RGBA4444);

    // The host's view is kept and gets the framework's design resolution, no border.
    EXPECT_EQ(director.getOpenGLView(), &harness_->view());
    EXPECT_EQ(harness_->view().getDesignResolutionSize(), (Size{1280.f, 720.f}));
    EXPECT_EQ(harness_->view().getResolutionPolicy(), engine::ResolutionPolicy::NO_BORDER);

    EXPECT_EQ(gHeartbeats, 1);
    EXPECT_TRUE(gAdRequests.empty()) << "an ad is asked for on coming back, not at start";
}

TEST_F(QvInitTest, LifecycleHooksPauseAndResumeAndASecondStartAddsNothing) {
    qv_init();
    qv_init();
    EXPECT_EQ(gHeartbeats, 1);
    EXPECT_EQ(callsOf(NullAudioBackend::Call::Kind::PlayEffect), 1);
    EXPECT_EQ(host_.calls.size(), 1u);
    EXPECT_EQ(log_.size(), 1u);

    engine::Scene* scene = engine::Scene::create();
    engine::Node* node = engine::Node::create();
    scene->addChild(node);
    harness_->runScene(scene);
    engine::AudioEngine::getInstance()->playBackgroundMusic("music/menu.mp3", true);
    node->runAction(engine::MoveBy::create(1.f, Vec2{60.f, 0.f}));

    LifecycleApp app;
    app.enterBackground();
    EXPECT_TRUE(engine::Director::getInstance().isPaused());
    EXPECT_TRUE(audio().isMusicPaused());
    EXPECT_EQ(callsOf(NullAudioBackend::Call::Kind::PauseMusic), 1) << "one hook, not two";
    harness_->step(10);
    EXPECT_EQ(node->getPosition().x, 0.f) << "nothing moves in the background";

    app.enterForeground();
    EXPECT_FALSE(engine::Director::getInstance().isPaused());
    EXPECT_TRUE(engine::AudioEngine::getInstance()->isBackgroundMusicPlaying());
    EXPECT_EQ(callsOf(NullAudioBackend::Call::Kind::ResumeMusic), 1);
    const std::vector<std::vector<bool>> expected = {{true, false, true, true, true}};
    EXPECT_EQ(gAdRequests, expected);
    harness_->step();
    EXPECT_NEAR(node->getPosition().x, 1.f, 1e-4f);
}

TEST_F(QvInitTest, WithoutAViewStartUpMakesOneAndSetsItsDesignResolution) {
    engine::Director& director = engine::Director::getInstance();
    director.setOpenGLView(nullptr);
    qv_init();
    engine::GLView* view = director.getOpenGLView();
    ASSERT_NE(view, nullptr);
    EXPECT_NE(view, &harness_->view());
    EXPECT_EQ(view->getViewName(), "My Game");
    EXPECT_EQ(view->getDesignResolutionSize(), qv_gateDesignSize());
    EXPECT_EQ(view->getResolutionPolicy(), engine::ResolutionPolicy::NO_BORDER);
}

TEST_F(QvInitTest, AfterStartUpOnlyOneFingerAtATimeIsHeard) {
    qv_init();
    engine::Scene* scene = engine::Scene::create();
    harness_->runScene(scene);
    std::string heard;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        heard += "began ";
        return true;
    };
    listener->onTouchEnded = [&](engine::Touch*, engine::Event*) { heard += "ended "; };
    engine::Director::getInstance().getEventDispatcher()->addEventListenerWithFixedPriority(
        listener, -1);

    harness_->press({100.f, 100.f}, 1);
    harness_->press({300.f, 100.f}, 2);  // a second finger while the first is down
    harness_->release({300.f, 100.f}, 2);
    EXPECT_EQ(heard, "began ");
    harness_->release({100.f, 100.f}, 1);
    harness_->press({300.f, 100.f}, 2);
    EXPECT_EQ(heard, "began ended began ");
    harness_->release({300.f, 100.f}, 2);
}

TEST(QvInitChecks, TheToolchainFormatsGbkTextIntact) {
    RecordingHost host;
    EXPECT_TRUE(qv_initCheckToolchain());
    EXPECT_TRUE(host.calls.empty());
}

TEST(QvInitChecks, TheEngineBuildIsTheOneMadeForThisFramework) {
    const std::string version = engine::engineVersion();
    EXPECT_EQ(version, qv_initExpectedEngineVersion());
    const std::string suffix = " qv V3.406";
    ASSERT_GT(version.size(), suffix.size());
    EXPECT_EQ(version.substr(version.size() - suffix.size()), suffix);
    EXPECT_NE(version.find("3.4"), std::string::npos);
}

// Prints each box on standard error, where the death test can see it from outside.
class StderrHost : public RecordingHost {
public:
    void doMsgBoxOnGL(const std::string& title, const std::string& text) override {
        std::fprintf(stderr, "box:%s|%s\n", title.c_str(), text.c_str());
    }
};

TEST(QvInitChecksDeathTest, AnEngineOfAnotherBuildEndsTheProcessWithStatusZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            StderrHost host;
            qv_initCheckEngineBuild("Zorblix Engine 3.3 qv V3.405");
        },
        ::testing::ExitedWithCode(0),
        "box:换库需要换全\\|.*Zorblix Engine 3.4 qv V3.406.*Zorblix Engine 3.3 qv V3.405");
}

}  // namespace
