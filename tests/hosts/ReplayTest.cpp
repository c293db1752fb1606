// Recorded rounds as regression tests: every round file in tests/game/replays/ is played back
// by the headless host on the null renderer with --check, which fails, naming the first frame
// that differs, as soon as a change to the game makes the round play differently. Also: a
// round whose touches were tampered with fails at its first frame that differs, and a damaged
// file is refused with the line it is wrong on.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/hosts/HostRun.h"

namespace {

namespace fs = std::filesystem;

fs::path replayFolder() {
    return fs::path(ZORBLIX_SOURCE_DIR) / "tests" / "game" / "replays";
}

std::vector<std::string> replayFiles() {
    std::vector<std::string> files;
    std::error_code missing;
    for (const auto& entry : fs::directory_iterator(replayFolder(), missing)) {
        if (entry.path().extension() == ".round") {
            files.push_back(entry.path().filename().string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ReplayRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) /
               ("zorblix_replay_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    HostRun replay(const fs::path& file, const std::string& more = "") {
        return runLogged(std::string(ZORBLIX_HEADLESS_BIN) + " --replay " + file.string() +
                             " --check --null" + more,
                         (dir_ / "log.txt").string());
    }
    fs::path dir_;
};

class ReplaySuite : public ReplayRun, public ::testing::WithParamInterface<std::string> {};

TEST_P(ReplaySuite, PlaysBackAsRecorded) {
    const HostRun run = replay(replayFolder() / GetParam());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("replay check passed"), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Recorded, ReplaySuite, ::testing::ValuesIn(replayFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = fs::path(info.param).stem().string();
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char c) {
                                     return !std::isalnum(static_cast<unsigned char>(c));
                                 },
                                 '_');
                             return name;
                         });

// The rounds the suite must hold: each shows its kind of end in its end line.
TEST(ReplayFolder, HoldsTheRecordedKindsOfRound) {
    struct Case {
        const char* file;
        const char* end;  // a pattern of the end line
    };
    const Case cases[] = {
        {"level1-guided-opening.round", "won=1"},
        {"every-prop.round", "won=1"},
        {"continue-lost.round", "won=0"},
        {"time-out.round", "won=0 .*reason=time"},
        {"goal-bonus-tall-board.round", "won=1 .*reason=-"},
        // A board filled in the goal bonus wins, with the full board as its end reason.
        {"goal-bonus-fills-the-board.round", "won=1 .*reason=full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string text = readText(replayFolder() / c.file);
        ASSERT_FALSE(text.empty());
        EXPECT_TRUE(std::regex_search(text, std::regex(std::string("\nend .*") + c.end)));
    }
    EXPECT_TRUE(std::regex_search(readText(replayFolder() / "level1-guided-opening.round"),
                                  std::regex("level=1 .*tip=1")));
    EXPECT_TRUE(std::regex_search(readText(replayFolder() / "every-prop.round"),
                                  std::regex("props=1111111")));
    EXPECT_TRUE(std::regex_search(readText(replayFolder() / "continue-lost.round"),
                                  std::regex("continue=50 carried=[1-9]")));
    EXPECT_TRUE(std::regex_search(readText(replayFolder() / "goal-bonus-tall-board.round"),
                                  std::regex("continue=50 carried=140")));
}

// From its tenth tap on the player is 40 frames late: the round goes another way, and the
// check fails at a frame no earlier than that tap's.
TEST_F(ReplayRun, ALateTapFailsAtTheFirstFrameThatDiffers) {
    std::istringstream lines(readText(replayFolder() / "every-prop.round"));
    std::ostringstream changed;
    int taps = 0;
    int lateFrom = 0;
    for (std::string line; std::getline(lines, line);) {
        int frame = 0;
        char phase[8] = {};
        float x = 0, y = 0;
        if (std::sscanf(line.c_str(), "%d %7s %f %f", &frame, phase, &x, &y) == 4) {
            if (std::string(phase) == "down" && ++taps == 10) {
                lateFrom = frame;
            }
            if (taps >= 10) {
                char late[64];
                std::snprintf(late, sizeof late, "%d %s %.2f %.2f", frame + 40, phase, x, y);
                line = late;
            }
        }
        changed << line << "\n";
    }
    ASSERT_GE(taps, 10);
    const fs::path file = dir_ / "late.round";
    std::ofstream(file) << changed.str();
    const HostRun run = replay(file);
    EXPECT_EQ(run.status, 1) << run.output;
    std::smatch match;
    ASSERT_TRUE(std::regex_search(
        run.output, match, std::regex("replay check FAILED: first difference at frame ([0-9]+)")))
        << run.output;
    EXPECT_GE(std::stoi(match[1].str()), lateFrom) << run.output;
}

TEST_F(ReplayRun, ADamagedFileIsRefusedWithItsLine) {
    const fs::path file = dir_ / "damaged.round";
    std::ofstream(file) << "zorblix-round 1 level=3 props=0000000 continue=0 carried=0 tip=0 "
                           "seed=4 size=1280x720\n20 down 1 2\n10 down 1 2\n";
    const HostRun run = replay(file);
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("line 3: touches must come in frame order"), std::string::npos)
        << run.output;
}

}  // namespace
