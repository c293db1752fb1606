// Runs the host executables the way a CI job or a player would and checks their results:
// exit status, and a screenshot of the requested size that is not one flat colour.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>

#include "engine/platform/Image.h"
#include "tests/hosts/EglHostCommand.h"
#include "tests/hosts/HostRun.h"

namespace {

// The exit status of the command run through the shell, or -1 when it did not exit normally.
int run(const std::string& command) {
    int status = std::system((command + " >/dev/null 2>&1").c_str());
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string tempPng(const std::string& tag) {
    return ::testing::TempDir() + "zorblix_host_" + tag + "_" + std::to_string(getpid()) + ".png";
}

struct ScreenshotCase {
    const char* name;
    const char* extraArgs;
    int width;
    int height;
};

void PrintTo(const ScreenshotCase& c, std::ostream* os) {
    *os << c.name << " " << c.width << "x" << c.height;
}

class HeadlessScreenshotTest : public ::testing::TestWithParam<ScreenshotCase> {};

TEST_P(HeadlessScreenshotTest, RunsAndLeavesAPictureOfTheFrame) {
    const ScreenshotCase& c = GetParam();
    const std::string png = tempPng(c.name);
    std::remove(png.c_str());
    std::string command = std::string(ZORBLIX_HEADLESS_BIN) + " --frames 90 --size " +
                          std::to_string(c.width) + "x" + std::to_string(c.height) +
                          " --screenshot " + png + " " + c.extraArgs;
    // The null-renderer runs keep leak checking: they run the code without the driver.
    if (std::string(c.extraArgs).find("--null") == std::string::npos) {
        command = eglHostCommand(command);
    }
    ASSERT_EQ(run(command), 0) << command;
    engine::Image image;
    ASSERT_TRUE(image.initWithImageFile(png)) << "no readable PNG at " << png;
    EXPECT_EQ(image.getWidth(), c.width);
    EXPECT_EQ(image.getHeight(), c.height);
    // The sample and the main menu draw panels, sprites, text and particles: far more than a
    // handful of colours.
    EXPECT_GT(distinctColours(image, 7), 50u);
    std::remove(png.c_str());
}

const ScreenshotCase kScreenshotCases[] = {
    {"sample_egl", "--sample", 960, 720},
    {"sample_null", "--sample --null", 960, 720},
    {"sample_null_wide", "--sample --null", 1280, 600},
    {"game_egl", "", 960, 720},
    {"game_null", "--null", 2340, 1080},
};

INSTANTIATE_TEST_SUITE_P(Backends, HeadlessScreenshotTest, ::testing::ValuesIn(kScreenshotCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HeadlessOptionsTest, RejectsMalformedOptionsWithUsageStatus) {
    const char* const kBadArgs[] = {
        "--frames 0",
        "--frames -5",
        "--frames 12x",
        "--size 960",
        "--size 0x720",
        "--size 960x720x3",
        "--screenshot",
        "--unknown",
        "--sample --frames 12x",
        "--round 1 --frames 12x",
        "--screen main --frames 12x",
    };
    for (const char* args : kBadArgs) {
        EXPECT_EQ(run(std::string(ZORBLIX_HEADLESS_BIN) + " --null " + args), 2) << args;
    }
}

TEST(HeadlessOptionsTest, ReportsAScreenshotThatCannotBeWritten) {
    for (const char* mode : {"", "--sample "}) {
        const std::string command = std::string(ZORBLIX_HEADLESS_BIN) + " " + mode +
                                    "--null --frames 3 --screenshot /nonexistent-dir/shot.png";
        EXPECT_EQ(run(command), 1) << command;
    }
}

// A round without its resource folder ends with a message and status 1, not a crash.
TEST(HeadlessOptionsTest, ARoundWithoutResourcesFailsCleanly) {
    EXPECT_EQ(run(std::string(ZORBLIX_HEADLESS_BIN) +
                  " --round 1 --null --frames 3 --resources /nonexistent-dir"),
              1);
}

// The window host reads its line with the same parser: a bad line ends before any window.
TEST(DesktopOptionsTest, RejectsMalformedOptionsWithUsageStatus) {
    const char* const kBadArgs[] = {
        "--frames 12x", "--frames 0", "--lose-context-at -1",
        "--screenshot", "--unknown",  "--sample --sample",
    };
    for (const char* args : kBadArgs) {
        EXPECT_EQ(run(std::string(ZORBLIX_DESKTOP_BIN) + " " + args), 2) << args;
    }
}

// The window host under a virtual X server, when one can be started here: the game (its main
// menu, drawn again after a lost context) and the engine sample.
TEST(DesktopSmokeTest, RunsUnderXvfbAndLeavesAScreenshot) {
    if (run("command -v xvfb-run") != 0) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    for (const char* program : {"", "--sample"}) {
        SCOPED_TRACE(*program ? program : "the game");
        const std::string png = tempPng("desktop");
        std::remove(png.c_str());
        // Under the sanitizers, leak checking is off for this one process: the D-Bus client and
        // the X11 GL driver that SDL loads keep allocations past exit by design. The engine and
        // the screens are leak-checked by the headless runs and the screen tests.
        // The game keeps its save record in a folder of the test's own, not the user's.
        const std::string command =
            "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" "
            "ZORBLIX_WRITABLE_DIR=" +
            ::testing::TempDir() +
            " SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1600x900x24' " +
            std::string(ZORBLIX_DESKTOP_BIN) + " " + program +
            " --frames 60 --lose-context-at 30 --screenshot " + png;
        ASSERT_EQ(run(command), 0) << command;
        engine::Image image;
        ASSERT_TRUE(image.initWithImageFile(png));
        EXPECT_EQ(image.getWidth(), 1280);
        EXPECT_EQ(image.getHeight(), 720);
        EXPECT_GT(distinctColours(image, 7), 50u);
        std::remove(png.c_str());
    }
}

// A player with a damaged install sees what is wrong in the window itself: with the main menu's
// sheet picture cut short, the framework's box stands over the menu, its panel across the
// middle of the window.
TEST(DesktopSmokeTest, ADamagedPackShowsItsMessageBoxInTheWindow) {
    if (run("command -v xvfb-run") != 0) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    const std::string dir = ::testing::TempDir() + "zorblix_desktop_box_" + std::to_string(getpid());
    const std::string png = dir + "/box.png";
    ASSERT_EQ(run("rm -rf " + dir + " && mkdir -p " + dir + " && cp -r " ZORBLIX_RES_DIR " " + dir +
                  "/res && truncate -s 3000 " + dir + "/res/p1.png"),
              0);
    const std::string command = "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" "
                                "ZORBLIX_WRITABLE_DIR=" +
                                dir + " SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1600x900x24' " +
                                std::string(ZORBLIX_DESKTOP_BIN) + " --resources " + dir +
                                "/res --frames 60 --screenshot " + png;
    const HostRun result = runLogged(command, dir + "/log.txt");
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("message box [文件损坏] p1.png"), std::string::npos)
        << result.output;
    engine::Image image;
    ASSERT_TRUE(image.initWithImageFile(png));
    ASSERT_EQ(image.getWidth(), 1280);
    // Right of the text and the button, inside the panel: the panel's dark slate, not the sky.
    const unsigned char* px = image.getData() + (static_cast<size_t>(440) * 1280 + 1050) * 4;
    EXPECT_LT(px[0], 60) << int{px[0]} << "," << int{px[1]} << "," << int{px[2]};
    EXPECT_LT(px[1], 64);
    EXPECT_GT(px[2], px[0]);
    EXPECT_LT(px[2], 80);
    run("rm -rf " + dir);
}

}  // namespace
