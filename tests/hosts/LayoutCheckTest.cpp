// The layout check of the headless host on the build's own pack: every screen on each frame
// shape passes (buttons and lane cells on screen and apart, labels and the currency bar's
// counters uncovered), its table names every screen and shape, and it leaves a screenshot of
// each and a contact sheet per shape. With a cut-out inset the touchables stay out of it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/platform/Image.h"
#include "tests/hosts/EglHostCommand.h"
#include "tests/hosts/HostRun.h"

namespace {

struct Shape {
    int width, height;
    std::string label() const { return std::to_string(width) + "x" + std::to_string(height); }
};

void PrintTo(const Shape& shape, std::ostream* out) {
    *out << shape.label();
}

const std::vector<std::string> kScreens = {"main", "help",  "bag",      "grid",
                                           "entry", "daily", "round",    "midround",
                                           "pause", "won",   "lost",     "gameover"};

HostRun runCheck(const std::string& dir, const std::string& extra) {
    return runLogged(eglHostCommand(std::string(ZORBLIX_HEADLESS_BIN) + " --layout-check " +
                                    dir + " --jobs 2 " + extra),
                     dir + "/../" + std::filesystem::path(dir).filename().string() + ".log");
}

std::string freshDir(const std::string& name) {
    const std::string dir =
        ::testing::TempDir() + "zorblix_layout_" + name + "_" + std::to_string(getpid());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The table row of `screen`: "| screen | pass | pass | ... |".
std::string rowOf(const std::string& output, const std::string& screen) {
    const size_t at = output.find("| " + screen + " |");
    return at == std::string::npos ? "" : output.substr(at, output.find('\n', at) - at);
}

// One shape per case, so that the cases run side by side and each stays short under the
// sanitizers.
class LayoutCheckShapeTest : public ::testing::TestWithParam<Shape> {};

TEST_P(LayoutCheckShapeTest, EveryScreenPasses) {
    const Shape shape = GetParam();
    const std::string dir = freshDir(shape.label());
    const HostRun run = runCheck(dir, "--shapes " + shape.label());
    if (run.output.find("no headless EGL context") != std::string::npos) {
        GTEST_SKIP() << run.output;
    }
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find(" FAIL "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("| screen | " + shape.label() + " |"), std::string::npos)
        << run.output;
    for (const std::string& screen : kScreens) {
        EXPECT_EQ(rowOf(run.output, screen), "| " + screen + " | pass |") << run.output;
        engine::Image image;
        const std::string png = dir + "/" + screen + "-" + shape.label() + ".png";
        ASSERT_TRUE(image.initWithImageFile(png)) << png;
        EXPECT_EQ(image.getWidth(), shape.width) << png;
        EXPECT_EQ(image.getHeight(), shape.height) << png;
        EXPECT_GT(distinctColours(image, 37), 50u) << png << " shows nearly nothing";
    }
    engine::Image sheet;
    EXPECT_TRUE(sheet.initWithImageFile(dir + "/sheet-" + shape.label() + ".png"));
    std::filesystem::remove_all(dir);
}

// 16:9 (the design), 4:3, 16:10, 19.5:9, 21:9 and a 3:2 tablet.
INSTANTIATE_TEST_SUITE_P(PhonesAndTablets, LayoutCheckShapeTest,
                         ::testing::Values(Shape{1280, 720}, Shape{960, 720}, Shape{1920, 1200},
                                           Shape{2340, 1080}, Shape{2520, 1080},
                                           Shape{2160, 1440}),
                         [](const auto& info) { return "shape" + info.param.label(); });

TEST(LayoutCheckTest, TouchablesStayOutOfACutOutInset) {
    // A notch of 300 frame pixels on the left of a 19.5:9 phone and a strip at the bottom: the
    // main menu's left buttons and the round's pause button would sit in it if the layout
    // did not leave it out.
    const std::string dir = freshDir("inset");
    const HostRun run = runCheck(
        dir, "--shapes 2340x1080 --screens main,grid,pause,midround --safe-inset 300,0,0,60");
    if (run.output.find("no headless EGL context") != std::string::npos) {
        GTEST_SKIP() << run.output;
    }
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("inset 300,0,0,60"), std::string::npos) << run.output;
    std::filesystem::remove_all(dir);
}

TEST(LayoutCheckTest, RejectsABadInsetOrAnUnknownScreen) {
    const std::string dir = freshDir("bad");
    for (const char* extra : {"--safe-inset 10,20,30", "--safe-inset 1,2,3,-4",
                              "--safe-inset 1,2,3,4x", "--screens main,nowhere"}) {
        const HostRun run = runCheck(dir, extra);
        EXPECT_EQ(run.status, 2) << extra << "\n" << run.output;
    }
    EXPECT_FALSE(std::filesystem::exists(dir + "/main-1280x720.png"));
    std::filesystem::remove_all(dir);
}

}  // namespace
