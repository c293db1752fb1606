// The balance report as a tuner runs it, kept small (two levels, one seed): the bot plays the
// levels on the null renderer in a worker process and balance.csv and balance.png come out,
// headed by the run's time and its multiple of real time.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/platform/Image.h"
#include "tests/hosts/HostRun.h"

namespace {

namespace fs = std::filesystem;

class BalanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) / ("zorblix_balance_" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    HostRun balance(const std::string& arguments) {
        return runLogged(std::string(ZORBLIX_HEADLESS_BIN) + " --balance " + arguments,
                         (dir_ / "log.txt").string());
    }
    fs::path dir_;
};

TEST_F(BalanceTest, TwoLevelsOneSeedGiveTheTableAndTheChart) {
    const fs::path out = dir_ / "report";
    const HostRun run = balance("--levels 1-2 --seeds 1 --jobs 1 --out " + out.string());
    ASSERT_EQ(run.status, 0) << run.output;

    std::ifstream csv(out / "balance.csv");
    std::vector<std::string> lines;
    for (std::string line; std::getline(csv, line);) {
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 4u) << run.output;
    EXPECT_TRUE(std::regex_match(
        lines[0], std::regex("# zorblix balance: levels 1-2 x 1 seed\\(s\\) on 1 worker\\(s\\): "
                             "[0-9.]+ s, [0-9]+ s of game time, [0-9]+x real time")))
        << lines[0];
    EXPECT_EQ(lines[1],
              "level,seed,won,stars,score,goal,seconds_to_goal,props_used,continues,coins");
    // Levels 1..5 have a goal of 150; a won level has stars and reached its goal in the time
    // it had, a lost one has neither.
    const std::regex row("([0-9]+),1,([01]),([0-3]),([0-9]+),150,(-?[0-9.]+),[0-7],[0-9]+,[0-9]+");
    for (int level = 1; level <= 2; ++level) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[1 + level], m, row)) << lines[1 + level];
        EXPECT_EQ(std::stoi(m[1].str()), level);
        const bool won = m[2].str() == "1";
        EXPECT_EQ(std::stoi(m[3].str()) > 0, won) << lines[1 + level];
        EXPECT_EQ(std::stoi(m[4].str()) >= 150, won) << lines[1 + level];
        const float toGoal = std::stof(m[5].str());
        if (won) {
            EXPECT_GT(toGoal, 0.f);
            EXPECT_LE(toGoal, 90.f);
        }
    }

    engine::Image chart;
    ASSERT_TRUE(chart.initWithImageFile((out / "balance.png").string()));
    EXPECT_EQ(chart.getWidth(), 1600);
    EXPECT_EQ(chart.getHeight(), 900);
    EXPECT_GT(distinctColours(chart, 7), 4u) << "axes, bags, bars and lines";
}

TEST_F(BalanceTest, BadRangesAreRefused) {
    for (const char* arguments :
         {"--levels 0-3", "--levels 5-2", "--levels 1-201", "--seeds 0", "--jobs x", "--colour"}) {
        SCOPED_TRACE(arguments);
        EXPECT_EQ(balance(arguments).status, 2);
    }
}

}  // namespace
