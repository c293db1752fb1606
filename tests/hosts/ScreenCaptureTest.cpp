// Screenshots of the menu screens from the headless host: the game starts as on a device,
// the chosen screen plays its entrance and its last frame is saved. Checked by what a player
// would see: a picture of the frame's size, different screens for main and help, and the
// menu's side buttons present once their entrance is over but not at its start.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/Image.h"
#include "tests/hosts/EglHostCommand.h"
#include "tests/hosts/HostRun.h"

namespace {

struct Capture {
    int status = -1;
    std::string output;
    engine::Image image;
};

class ScreenCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = ::testing::TempDir() + "zorblix_screen_capture_" + std::to_string(getpid());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Fills `result` (an image cannot be copied). `environment` goes before the command.
    void capture(const std::string& arguments, const std::string& name, Capture& result,
                 const std::string& environment = "") {
        const std::string png = dir_ + "/" + name + ".png";
        const std::string log = dir_ + "/" + name + ".txt";
        const HostRun run = runLogged(
            eglHostCommand(environment + std::string(ZORBLIX_HEADLESS_BIN) + " " + arguments +
                           " --out " + png),
            log);
        result.status = run.status;
        result.output = run.output;
        if (result.status == 0) {
            result.image.initWithImageFile(png);
        }
    }

    std::string dir_;
};

bool noEgl(const Capture& c) {
    return c.output.find("no headless EGL context") != std::string::npos;
}

// Share of the pixels of a box (fractions of the picture, y down) that differ clearly
// between two pictures of one size.
double changedShare(const engine::Image& a, const engine::Image& b, double x0, double y0, double x1,
                    double y1) {
    const int w = a.getWidth(), h = a.getHeight();
    int changed = 0, total = 0;
    for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h); ++y) {
        for (int x = static_cast<int>(x0 * w); x < static_cast<int>(x1 * w); ++x) {
            const unsigned char* p = a.getData() + 4 * (y * w + x);
            const unsigned char* q = b.getData() + 4 * (y * w + x);
            const int d = std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
            changed += d > 60;
            ++total;
        }
    }
    return total ? static_cast<double>(changed) / total : 0.0;
}

TEST_F(ScreenCaptureTest, MainAndHelpScreensAreSavedAndShowTheirOwnPictures) {
    Capture main, help, early;
    capture("--screen main --size 960x540", "main", main);
    if (noEgl(main)) {
        GTEST_SKIP() << main.output;
    }
    ASSERT_EQ(main.status, 0) << main.output;
    EXPECT_NE(main.output.find("scene PageMain"), std::string::npos) << main.output;
    capture("--screen help --size 960x540", "help", help);
    ASSERT_EQ(help.status, 0) << help.output;
    EXPECT_NE(help.output.find("scene PageHelp"), std::string::npos) << help.output;
    for (const Capture* c : {&main, &help}) {
        ASSERT_EQ(c->image.getWidth(), 960);
        ASSERT_EQ(c->image.getHeight(), 540);
    }
    EXPECT_GT(changedShare(main.image, help.image, 0, 0, 1, 1), 0.3);

    // The sound and share buttons stand on the left once they are in (after 1.2 s), and are
    // still off screen a sixth of a second after the start.
    capture("--screen main --size 960x540 --frames 10", "early", early);
    ASSERT_EQ(early.status, 0) << early.output;
    EXPECT_GT(changedShare(main.image, early.image, 0.03, 0.5, 0.17, 0.85), 0.3);
}

// The won result saves the stars and score the capture set up; they must land in a store of
// the run's own, not in the folder where the desktop game keeps a player's progress.
TEST_F(ScreenCaptureTest, AScreenThatSavesLeavesAPlayersStoreAlone) {
    const std::string player = dir_ + "/player";
    std::filesystem::create_directories(player);
    Capture won;
    capture("--screen won --size 640x360", "won", won,
            "HOME=" + dir_ + " XDG_DATA_HOME= ZORBLIX_WRITABLE_DIR=" + player + " ");
    if (noEgl(won)) {
        GTEST_SKIP() << won.output;
    }
    ASSERT_EQ(won.status, 0) << won.output;
    EXPECT_TRUE(std::filesystem::is_empty(player)) << won.output;
}

TEST_F(ScreenCaptureTest, AnUnknownScreenIsRefused) {
    Capture c;
    capture("--screen options", "options", c);
    EXPECT_EQ(c.status, 2) << c.output;
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/options.png"));
}

}  // namespace
