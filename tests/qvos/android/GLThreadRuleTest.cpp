// The Java host's thread rule on a real JVM: every call from Java into native code runs on
// the GL thread. The shipped NativeCalls and GLThreadQueue run with a test stand-in for
// GLSurfaceView's thread (TestGLThread); the test's own thread plays the UI thread. The GL
// thread can be held still, so a call that ran where it was posted would be seen.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "JvmFixture.h"
#include "NeverRateProbe.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PackagedFiles.h"
#include "engine/platform/android/jni/SurfaceNatives.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/scene/Scene.h"
#include "qvos/android/qv_jni.h"

namespace {

using engine::Director;

// Where the game's life-cycle calls ran, as the application saw them.
struct GameThreads {
    std::thread::id launched;
    std::thread::id background;
    int backgrounds = 0;
    int launches = 0;
};
GameThreads gThreads;

class ThreadRecordingGame : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        gThreads.launched = std::this_thread::get_id();
        ++gThreads.launches;
        Director::getInstance().runWithScene(engine::Scene::create());
        return true;
    }
    void applicationDidEnterBackground() override {
        gThreads.background = std::this_thread::get_id();
        ++gThreads.backgrounds;
    }
};

// A package of one sound, standing in for the APK's assets.
class OneSoundPackage : public engine::PackagedFiles {
public:
    bool isFile(const std::string& name) const override { return name == "sfx/tap.wav"; }
    bool isDirectory(const std::string& name) const override { return name == "sfx"; }
    bool read(const std::string&, engine::Data&) const override { return false; }
    std::int64_t size(const std::string& name) const override { return isFile(name) ? 4 : -1; }
};

class GLThreadRuleTest : public JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        if (HasFatalFailure())
            return;
        engine::SurfaceNatives::reset();
        Director::reset();
        gThreads = GameThreads();
        never_rate_probe::reset();
        engine::SurfaceNatives::setFactories(
            [] { return std::make_unique<ThreadRecordingGame>(); },
            [] { return std::make_unique<engine::NullRenderBackend>(); });
        driverClass_ = env()->FindClass("com/zorblix/engine/TestGLThread");
        ASSERT_NE(driverClass_, nullptr);
        driver_ = env()->NewObject(driverClass_, env()->GetMethodID(driverClass_, "<init>", "()V"));
        ASSERT_NE(driver_, nullptr);
        jobject calls = env()->GetObjectField(
            driver_, env()->GetFieldID(driverClass_, "calls", "Lcom/zorblix/engine/NativeCalls;"));
        calls_ = calls;
        callsClass_ = env()->GetObjectClass(calls);
        expectNoException();
    }
    void TearDown() override {
        if (driver_ != nullptr)
            call(driver_, driverClass_, "stop", "()V");
        // The GL thread is idle now; the game goes with its surface.
        engine::SurfaceNatives::reset();
        engine::FileUtils::destroyInstance();
        engine::AudioEngine::destroyInstance();
        JvmTest::TearDown();
    }

    template <typename... Args>
    void call(jobject target, jclass type, const char* name, const char* signature, Args... args) {
        jmethodID method = env()->GetMethodID(type, name, signature);
        ASSERT_NE(method, nullptr) << name;
        env()->CallVoidMethod(target, method, args...);
        expectNoException();
    }
    template <typename... Args>
    void onDriver(const char* name, const char* signature, Args... args) {
        call(driver_, driverClass_, name, signature, args...);
    }
    // A NativeCalls method, called on this (the UI) thread.
    template <typename... Args>
    void fromUi(const char* name, const char* signature, Args... args) {
        call(calls_, callsClass_, name, signature, args...);
    }
    int pending() {
        return env()->CallIntMethod(driver_, env()->GetMethodID(driverClass_, "pending", "()I"));
    }
    engine::Application* game() { return engine::Application::getInstance(); }

    jclass driverClass_ = nullptr;
    jobject driver_ = nullptr;
    jobject calls_ = nullptr;
    jclass callsClass_ = nullptr;
};

TEST_F(GLThreadRuleTest, NeverRateAndPauseFromTheUiThreadRunOnlyOnTheGlThread) {
    onDriver("surfaceReady", "(II)V", 1280, 720);
    ASSERT_NE(game(), nullptr);
    const std::thread::id gl = gThreads.launched;
    ASSERT_NE(gl, std::this_thread::get_id()) << "the game launched on the GL thread";

    onDriver("hold", "()V");
    fromUi("neverRate", "()V");
    fromUi("pause", "()V");
    // Posted from the UI thread while the GL thread is held: nothing has run yet, so neither
    // the key-value store (never-rate flag) nor the director was touched from here.
    EXPECT_EQ(never_rate_probe::calls(), 0);
    EXPECT_FALSE(Director::getInstance().isPaused());
    EXPECT_EQ(gThreads.backgrounds, 0);
    EXPECT_EQ(pending(), 2);

    onDriver("release", "()V");
    onDriver("sync", "()V");
    EXPECT_EQ(pending(), 0);
    EXPECT_EQ(never_rate_probe::calls(), 1);
    EXPECT_EQ(never_rate_probe::lastThread(), gl);
    EXPECT_TRUE(Director::getInstance().isPaused());
    EXPECT_EQ(gThreads.backgrounds, 1);
    EXPECT_EQ(gThreads.background, gl);

    fromUi("resume", "()V");
    onDriver("sync", "()V");
    EXPECT_FALSE(Director::getInstance().isPaused());
    EXPECT_FALSE(game()->isInBackground());
}

TEST_F(GLThreadRuleTest, ANativeCalledOffTheGlThreadIsRefusedNotRun) {
    onDriver("surfaceReady", "(II)V", 1280, 720);
    onDriver("drawFrame", "(J)V", static_cast<jlong>(1000000000));
    const auto frames = Director::getInstance().getTotalFrames();
    ASSERT_EQ(frames, 1u);
    // Straight from this thread, bypassing the queue: the native side refuses it.
    jmethodID draw = env()->GetStaticMethodID(nativeClass(), "nativeDrawFrame", "(J)Z");
    ASSERT_NE(draw, nullptr);
    env()->CallStaticBooleanMethod(nativeClass(), draw, static_cast<jlong>(2000000000));
    expectNoException();
    EXPECT_EQ(Director::getInstance().getTotalFrames(), frames);
    onDriver("drawFrame", "(J)V", static_cast<jlong>(2000000000));
    EXPECT_EQ(Director::getInstance().getTotalFrames(), frames + 1);
}

// The system made the activity again: a new view with a new GL thread. The game is not
// launched a second time; the new thread's surface takes it over, the old thread is refused.
TEST_F(GLThreadRuleTest, ANewActivitysGlThreadTakesOverTheRunningGame) {
    onDriver("surfaceReady", "(II)V", 1280, 720);
    onDriver("drawFrame", "(J)V", static_cast<jlong>(1000000000));
    jobject second =
        env()->NewObject(driverClass_, env()->GetMethodID(driverClass_, "<init>", "()V"));
    ASSERT_NE(second, nullptr);
    call(second, driverClass_, "surfaceReady", "(II)V", 2340, 1080);
    call(second, driverClass_, "drawFrame", "(J)V", static_cast<jlong>(2000000000));
    EXPECT_EQ(gThreads.launches, 1);
    EXPECT_EQ(Director::getInstance().getTotalFrames(), 2u);
    EXPECT_EQ(Director::getInstance().getOpenGLView()->getFrameSize().width, 2340.f);
    onDriver("drawFrame", "(J)V", static_cast<jlong>(3000000000));  // the old thread
    EXPECT_EQ(Director::getInstance().getTotalFrames(), 2u);
    call(second, driverClass_, "stop", "()V");
}

TEST_F(GLThreadRuleTest, TouchesFromTheViewAreQueuedAndArriveInFramePixels) {
    onDriver("surfaceReady", "(II)V", 1280, 720);
    std::string log;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&log](engine::Touch* t, engine::Event*) {
        const engine::Vec2 p = t->getLocation();
        log += std::to_string(t->getId()) + " began at " + std::to_string(std::lround(p.x)) + "," +
               std::to_string(std::lround(p.y));
        return true;
    };
    Director::getInstance().getEventDispatcher()->addEventListenerWithFixedPriority(listener, -1);

    onDriver("hold", "()V");
    onDriver("touch", "(IIIFF)V", 0, 0, 7, 100.f, 620.f);  // ACTION_DOWN from the UI thread
    EXPECT_EQ(log, "");
    onDriver("release", "()V");
    onDriver("sync", "()V");
    // Frame 1280 x 720 = design: y turns upward.
    EXPECT_EQ(log, "7 began at 100,100");
}

TEST_F(GLThreadRuleTest, StartHandsPathsDensityAndSoundToTheEngineOnTheGlThread) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zorblix-jvm-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string filesDir = pattern;
    jstring dir = env()->NewStringUTF(filesDir.c_str());
    jclass audioClass = env()->FindClass("com/zorblix/engine/AudioHost");
    ASSERT_NE(audioClass, nullptr);
    jobject audio = env()->NewObject(audioClass, env()->GetMethodID(audioClass, "<init>", "()V"));
    jobject util = env()->NewObject(hostClass(), env()->GetMethodID(hostClass(), "<init>", "()V"));
    jclass probeClass = env()->FindClass("com/zorblix/engine/TestGLThread$ThreadProbe");
    ASSERT_NE(probeClass, nullptr);
    jobject hostReady =
        env()->NewObject(probeClass, env()->GetMethodID(probeClass, "<init>", "()V"));
    fromUi("start",
           "(Lcom/zorblix/engine/QvUtil;Ljava/lang/String;ILjava/lang/Object;Ljava/lang/Object;"
           "Ljava/lang/Runnable;)V",
           util, dir, 480, static_cast<jobject>(nullptr), audio, hostReady);
    onDriver("surfaceReady", "(II)V", 1280, 720);

    engine::FileUtils* files = engine::FileUtils::getInstance();
    EXPECT_EQ(files->getWritablePath(), filesDir + "/");
    ASSERT_EQ(files->getSearchPaths().size(), 1u);
    EXPECT_EQ(files->getSearchPaths()[0], "@assets/");
    EXPECT_EQ(engine::Device::getDPI(), 480);
    // The host-ready step ran on the GL thread, after the host object was installed.
    const jlong readyOn =
        env()->GetLongField(hostReady, env()->GetFieldID(probeClass, "ranOn", "J"));
    EXPECT_EQ(readyOn, env()->CallLongMethod(
                           driver_, env()->GetMethodID(driverClass_, "glThreadId", "()J")));
    EXPECT_NE(qv_jniGetQvUtil(), nullptr);

    // Sound goes to the Java audio host: a packaged name crosses as its package name, a file
    // as its path. (The sound file is a real one so that the engine finds it.)
    files->setSearchPaths({ZORBLIX_SOURCE_DIR "/"});
    engine::AudioEngine* sound = engine::AudioEngine::getInstance();
    const unsigned id = sound->playEffect("README.md", true, 1.5f, -0.5f, 0.25f);
    EXPECT_NE(id, 0u);
    sound->playBackgroundMusic("README.md", true);
    EXPECT_TRUE(sound->isBackgroundMusicPlaying());
    sound->stopEffect(id);
    files->setPackagedFiles(std::make_unique<OneSoundPackage>());
    files->setSearchPaths({engine::PackagedFiles::kPackagedPrefix});
    const unsigned packaged = sound->playEffect("sfx/tap.wav");
    EXPECT_NE(packaged, 0u);
    auto take = env()->GetMethodID(audioClass, "takeCalls", "()Ljava/lang/String;");
    auto text = static_cast<jstring>(env()->CallObjectMethod(audio, take));
    const char* chars = env()->GetStringUTFChars(text, nullptr);
    const std::string calls = chars;
    env()->ReleaseStringUTFChars(text, chars);
    const std::string readme = ZORBLIX_SOURCE_DIR "/README.md";
    EXPECT_NE(calls.find("play " + std::to_string(id) + " false " + readme +
                         " loop=true pitch=1.5 pan=-0.5 gain=0.25"),
              std::string::npos)
        << calls;
    EXPECT_NE(calls.find("music false " + readme + " loop=true"), std::string::npos) << calls;
    EXPECT_NE(calls.find("stop " + std::to_string(id)), std::string::npos) << calls;
    EXPECT_NE(calls.find("play " + std::to_string(packaged) + " true sfx/tap.wav loop=false"),
              std::string::npos)
        << calls;
    std::filesystem::remove_all(filesDir);
}

}  // namespace
