// The game started the way the Android host starts it, off the phone: the resources reached
// only as packaged files (an in-memory stand-in for the APK's asset manager over the packed
// resource folder, behind the one search path "@assets/"), and the launch, frames and life
// cycle driven through the engine's GameSurface as the GL thread's surface callbacks drive it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "../GameResourcesFixture.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/platform/PackagedFiles.h"
#include "engine/platform/android/GameSurface.h"
#include "engine/render/NullRenderBackend.h"
#include "game/app/AppDelegate.h"
#include "qvos/ui/qv_init.h"

namespace {

namespace fs = std::filesystem;

// The packed resource folder seen as a package: package names are paths below it. Counts
// the files read, so the test can show that every read went through the package.
class FolderPackage : public engine::PackagedFiles {
public:
    explicit FolderPackage(fs::path root) : root_(std::move(root)) {}
    bool isFile(const std::string& name) const override {
        return !name.empty() && fs::is_regular_file(root_ / name);
    }
    bool isDirectory(const std::string& name) const override {
        return fs::is_directory(root_ / name);
    }
    bool read(const std::string& name, engine::Data& out) const override {
        std::ifstream in(root_ / name, std::ios::binary);
        if (!in) {
            return false;
        }
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        out.copy(reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<ssize_t>(bytes.size()));
        ++*reads_;
        return true;
    }
    std::int64_t size(const std::string& name) const override {
        std::error_code error;
        const auto n = fs::file_size(root_ / name, error);
        return error ? -1 : static_cast<std::int64_t>(n);
    }
    std::shared_ptr<int> reads_ = std::make_shared<int>(0);

private:
    fs::path root_;
};

class AndroidLaunchTest : public GameResourcesFixture {
protected:
    void SetUp() override {
        GameResourcesFixture::SetUp();
        QvOnlineServices services;
        services.sendHeartBeat = [] {};
        services.showAdEx = [](bool, bool, bool, bool, bool) {};
        qv_initSetOnlineServices(services);
        auto package = std::make_unique<FolderPackage>(ZORBLIX_RES_DIR);
        reads_ = package->reads_;
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setPackagedFiles(std::move(package));
        files->setSearchPaths({engine::PackagedFiles::kPackagedPrefix});
        // The surface makes its own view and renderer, as on the phone.
        engine::Director::reset();
    }
    void TearDown() override {
        surface_.reset();
        GameResourcesFixture::TearDown();
    }

    engine::GameSurface& surface() {
        if (!surface_) {
            surface_ = std::make_unique<engine::GameSurface>(
                [] { return std::make_unique<AppDelegate>(); },
                [] { return std::make_unique<engine::NullRenderBackend>(); });
        }
        return *surface_;
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            now_ += 1.0 / 60.0;
            surface().drawFrame(now_);
        }
    }

    std::shared_ptr<int> reads_;
    std::unique_ptr<engine::GameSurface> surface_;
    double now_ = 100.0;
};

TEST_F(AndroidLaunchTest, MainMenuStartsFromPackagedFilesAndFollowsTheLifeCycle) {
    engine::GameSurface& s = surface();
    s.surfaceCreated();
    s.surfaceChanged(2340, 1080);
    ASSERT_TRUE(s.isLaunched());
    frames(60);

    engine::Director& director = engine::Director::getInstance();
    auto* running = dynamic_cast<QvScene*>(director.getRunningScene());
    ASSERT_NE(running, nullptr);
    EXPECT_STREQ(running->getSceneName(), "PageMain");
    // The resource list, the INI file and the sheets all came from the package, and nothing
    // was missing or malformed (no message box).
    EXPECT_GT(*reads_, 10);
    EXPECT_TRUE(host_.calls.empty()) << host_.calls.front().method;
    engine::GLView* view = director.getOpenGLView();
    EXPECT_EQ(view->getFrameSize(), (engine::Size{2340.f, 1080.f}));
    EXPECT_EQ(view->getDesignResolutionSize(), (engine::Size{1280.f, 720.f}));

    // Home button: the frame loop stops; back: it runs again, from one ordinary frame.
    s.setResumed(false);
    EXPECT_TRUE(director.isAnimationStopped());
    const auto before = director.getTotalFrames();
    frames(30);
    EXPECT_EQ(director.getTotalFrames(), before);
    s.setResumed(true);
    EXPECT_FALSE(director.isAnimationStopped());
    now_ += 600.0;
    frames(1);
    EXPECT_EQ(director.getTotalFrames(), before + 1);
    EXPECT_FLOAT_EQ(director.getDeltaTime(), engine::GameSurface::kFirstFrameDt);
}

}  // namespace
