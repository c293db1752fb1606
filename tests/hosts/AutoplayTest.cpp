// The headless autoplay: the bot plays the first level of a new player's game through taps,
// from the main menu to the result. Checked as a CI job would: the exit status, one picture of
// the frame's size per screen passed, the result line, and a player's own store left alone.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>

#include "engine/platform/Image.h"
#include "tests/hosts/EglHostCommand.h"
#include "tests/hosts/HostRun.h"

namespace {

namespace fs = std::filesystem;

class AutoplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) / ("zorblix_autoplay_" + std::to_string(getpid()));
        fs::create_directories(dir_ / "home");
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // Runs the host with `arguments` and a home of its own, where a player's store would go.
    HostRun autoplay(const std::string& arguments) {
        return runLogged(eglHostCommand("HOME=" + (dir_ / "home").string() +
                                        " XDG_DATA_HOME= ZORBLIX_WRITABLE_DIR= " +
                                        std::string(ZORBLIX_HEADLESS_BIN) + " " + arguments),
                         (dir_ / "log.txt").string());
    }

    fs::path dir_;
};

TEST_F(AutoplayTest, PlaysTheFirstLevelFromTheMainMenuToItsResult) {
    const fs::path out = dir_ / "shots";
    const HostRun run = autoplay("--autoplay --levels 1 --size 640x360 --out " + out.string());
    if (run.output.find("no headless EGL context") != std::string::npos) {
        GTEST_SKIP() << run.output;
    }
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(std::regex_search(run.output,
                                  std::regex("\nlevel 1: (won, [0-3] stars?|lost), score [0-9]+")))
        << run.output;

    // "NN-Screen.png", numbered in the order the screens came up.
    std::map<std::string, std::string> shots;  // file name -> screen
    for (const auto& entry : fs::directory_iterator(out)) {
        const std::string name = entry.path().filename().string();
        std::smatch match;
        ASSERT_TRUE(std::regex_match(name, match, std::regex("([0-9]{2})-([A-Za-z-]+)\\.png")))
            << name;
        shots[name] = match[2];
    }
    std::vector<std::string> order;
    for (const auto& [file, screen] : shots) {
        order.push_back(screen);
    }
    auto position = [&order](const std::string& prefix) {
        for (size_t i = 0; i < order.size(); ++i) {
            if (order[i].rfind(prefix, 0) == 0) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    // The way a new player goes, each screen after the one before.
    int previous = -1;
    for (const char* screen : {"PageMain", "PageDaily", "PageLevelBag", "PageLevelBag-grid",
                               "PageEnterGame", "PageGame", "PageOver"}) {
        const int at = position(screen);
        EXPECT_GT(at, previous) << screen << " missing or out of order in\n" << run.output;
        previous = std::max(previous, at);
    }
    for (const auto& [file, screen] : shots) {
        engine::Image image;
        ASSERT_TRUE(image.initWithImageFile((out / file).string())) << file;
        EXPECT_EQ(image.getWidth(), 640) << file;
        EXPECT_EQ(image.getHeight(), 360) << file;
        EXPECT_GT(distinctColours(image, 9), 50u) << file << " looks blank";
    }
    // The run kept to a folder of its own.
    EXPECT_FALSE(fs::exists(dir_ / "home" / ".local")) << run.output;
}

// Without a GPU: the null renderer simulates the whole way to the result, and paints in
// software only the frames it saves.
TEST_F(AutoplayTest, PlaysALevelOnTheNullRendererToItsResult) {
    const fs::path out = dir_ / "null-shots";
    const HostRun run =
        runLogged("HOME=" + (dir_ / "home").string() +
                      " XDG_DATA_HOME= ZORBLIX_WRITABLE_DIR= " + std::string(ZORBLIX_HEADLESS_BIN) +
                      " --autoplay --null --levels 1 --size 480x270 --out " + out.string(),
                  (dir_ / "log.txt").string());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("null renderer"), std::string::npos) << run.output;
    EXPECT_TRUE(std::regex_search(run.output,
                                  std::regex("\nlevel 1: (won, [0-3] stars?|lost), score [0-9]+")))
        << run.output;
    EXPECT_TRUE(std::regex_search(
        run.output,
        std::regex("autoplay done: 1 round\\(s\\) played to a result \\([01] won, [01] lost\\)")))
        << run.output;
    int pictures = 0;
    for (const auto& entry : fs::directory_iterator(out)) {
        engine::Image image;
        ASSERT_TRUE(image.initWithImageFile(entry.path().string())) << entry.path();
        EXPECT_EQ(image.getWidth(), 480);
        EXPECT_GT(distinctColours(image, 9), 50u) << entry.path() << " looks blank";
        ++pictures;
    }
    EXPECT_GE(pictures, 7) << run.output;  // one per screen on the way, as on EGL
    EXPECT_FALSE(fs::exists(dir_ / "home" / ".local")) << run.output;
}

TEST_F(AutoplayTest, BadArgumentsAreRefused) {
    for (const char* arguments : {"--autoplay --levels 0", "--autoplay --size 640",
                                  "--autoplay --seed x", "--autoplay --frames 10"}) {
        const HostRun run = autoplay(arguments);
        EXPECT_EQ(run.status, 2) << arguments << "\n" << run.output;
        EXPECT_NE(run.output.find("usage"), std::string::npos) << arguments;
    }
}

}  // namespace
