// The board layout check of the headless host, run on the build's own resource pack for every
// level group: the round's cells, read through the framework's packed-image registry exactly
// as the round reads them, must sit on straight lanes with touching candies and the controls
// must stay on screen at 16:9, 4:3 and 19.5:9.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/platform/Image.h"
#include "tests/hosts/EglHostCommand.h"
#include "tests/hosts/HostRun.h"

namespace {

HostRun runBoardCheck(const std::string& dir, int group) {
    return runLogged(eglHostCommand(std::string(ZORBLIX_HEADLESS_BIN) + " --board-check " + dir +
                                    " --group " + std::to_string(group)),
                     dir + "/log.txt");
}

class BoardCheckTest : public ::testing::TestWithParam<int> {};

TEST_P(BoardCheckTest, CellsAndControlsOfTheGroupPassOnEveryAspectRatio) {
    const int group = GetParam();
    const std::string dir = ::testing::TempDir() + "zorblix_board_check_" +
                            std::to_string(getpid()) + "_" + std::to_string(group);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const HostRun run = runBoardCheck(dir, group);
    if (run.output.find("no headless EGL context") != std::string::npos) {
        GTEST_SKIP() << run.output;
    }
    EXPECT_EQ(run.status, 0) << run.output;
    const struct { int width, height; } frames[] = {{1280, 720}, {960, 720}, {2340, 1080}};
    for (const auto& f : frames) {
        const std::string png =
            dir + "/board-" + std::to_string(f.width) + "x" + std::to_string(f.height) + ".png";
        engine::Image image;
        ASSERT_TRUE(image.initWithImageFile(png)) << png;
        EXPECT_EQ(image.getWidth(), f.width);
        EXPECT_EQ(image.getHeight(), f.height);
    }
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(LevelGroups, BoardCheckTest, ::testing::Range(1, 11),
                         [](const auto& info) { return "group" + std::to_string(info.param); });

TEST(BoardCheckOptionsTest, RejectsAGroupOutsideOneToTen) {
    const std::string dir =
        ::testing::TempDir() + "zorblix_board_check_bad_" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    // Refused by the command line, as every bad option is: the usage status.
    EXPECT_EQ(runBoardCheck(dir, 11).status, 2);
    EXPECT_FALSE(std::filesystem::exists(dir + "/board-1280x720.png"));
    std::filesystem::remove_all(dir);
}

}  // namespace
