// The player state on a real store file: first start, reading stored records, the deferred
// save, the INI switches, a second process reading what the first saved, a writer killed
// mid-save, and the shared panel and button animations.

#include "game/state/PageData.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <iconv.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../../qvos/ui/SheetFixture.h"
#include "engine/director/Director.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/platform/audio/NullAudioBackend.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/testing/EngineHarness.h"
#include "game/state/SaveRecord.h"
#include "qvos/core/qv_data.h"
#include "qvos/core/qv_file.h"
#include "qvos/core/qv_ini.h"
#include "qvos/ui/QvPlayer.h"
#include "qvos/ui/qv_gate.h"

// These tests run the player state against a real SQLite file in a temporary directory and step
// the engine by frames to make things happen. The fixture first points the file search, the INI
// reader and the store at that directory, then drops the PageData singleton, so the next
// getInstance reads whatever a test has put there. A save only leaves a request, and the following
// harness step writes it, so a test steps before it looks at the store. A restart is played by
// destroying PageData and then UserDefault, or for real by a second process or a killed fork. The
// last tests count frames at 60 per second to check animations and sound.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using engine::UserDefault;

// Set in a re-executed copy of this binary: the directory of the parent's store and INI file.
const char kChildDirEnv[] = "ZORBLIX_PAGEDATA_CHILD_DIR";

// GBK (code page 936) bytes of UTF-8 text, by the C library's iconv.
std::string toGbk(const std::string& utf8) {
    // iconv_open takes the target encoding first, and reports failure as a handle of -1 rather
    // than null.
    iconv_t cd = iconv_open("CP936", "UTF-8");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::string in = utf8;
    // A GBK character takes at most two bytes, so this buffer cannot run out. iconv moves the
    // pointers and lowers the remaining counts, which gives the length at the end: six UTF-8 bytes
    // for two Chinese characters get a buffer of 16, use 4, leave 12, and the string is cut to 4.
    std::string out(in.size() * 2 + 4, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    size_t inLeft = in.size();
    size_t outLeft = out.size();
    EXPECT_NE(iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft), static_cast<size_t>(-1));
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

// Reads a signed little-endian int from a raw record without relying on alignment. The bytes are
// widened to unsigned before shifting, so a top byte of 0x80 or more does not overflow a signed
// int. There is no bounds check: the caller must have four bytes from the offset on, hence the
// size assertions before most uses.
std::int32_t le32(const unsigned char* b, int offset) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[offset]) |
                                     static_cast<std::uint32_t>(b[offset + 1]) << 8 |
                                     static_cast<std::uint32_t>(b[offset + 2]) << 16 |
                                     static_cast<std::uint32_t>(b[offset + 3]) << 24);
}

// The SQLite file change counter (header bytes 24..27, big-endian). In rollback-journal mode
// every committed write transaction raises it by one, so it counts the store's commits.
std::uint32_t commitCounter(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Zero-filled, so a store file that does not exist yet counts as 0 commits.
    unsigned char header[28] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // The first byte needs the cast because shifting it by 24 could reach the sign bit; the others
    // fit in a promoted int.
    return static_cast<std::uint32_t>(header[24]) << 24 | header[25] << 16 | header[26] << 8 |
           header[27];
}

// Gives each test its own directory with a res folder and a store file. A re-executed child
// borrows its parent's directory instead, and ownsDir_ records which of the two applies so that
// the borrower does not delete it.
class PageDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // In the child nothing is created or rewritten: it has to find the store and qv.ini
        // exactly as the parent left them.
        if (const char* dir = std::getenv(kChildDirEnv)) {
            dir_ = dir;
            ownsDir_ = false;
        } else {
            // mkdtemp replaces the X characters in place, so it needs a writable string, which
            // then holds the real path.
            std::string pattern = (fs::temp_directory_path() / "pagedata-XXXXXX").string();
            ASSERT_NE(mkdtemp(pattern.data()), nullptr);
            dir_ = pattern;
            fs::create_directories(dir_ / "res" / "music");
            std::ofstream(dir_ / "res" / "music" / "menu.wav") << "x";
            writeIni(0, 0);
        }
        // The INI file was written before this search path existed, so the cached directories and
        // INI state are reset after it, before the player state can read a switch.
        engine::FileUtils::getInstance()->setSearchPaths({(dir_ / "res").string() + "/"});
        qv_fileResetCachedDirs();
        qv_iniResetForTests();
        UserDefault::setStoreFilePath(storePath().string());
        // Dropping the singleton comes last: the next getInstance then builds the state from the
        // paths set above instead of returning one left by an earlier test.
        PageData::destroyInstance();
    }
    void TearDown() override {
        PageData::destroyInstance();
        QvPlayer::destroyInstance();
        engine::AudioEngine::destroyInstance();
        UserDefault::setStoreFilePath("");
        qv_iniResetForTests();
        qv_fileResetCachedDirs();
        engine::FileUtils::destroyInstance();
        // The parent reads child.txt from this directory after the child has exited, so a child
        // that removed it would take its own result away.
        if (ownsDir_) {
            // The error_code form reports a failed removal without throwing, so cleanup cannot
            // fail a test.
            std::error_code ec;
            fs::remove_all(dir_, ec);
        }
    }

    fs::path storePath() const { return dir_ / "store.sqlite"; }

    // qv.ini with the two switches the player state reads, keys in GBK.
    void writeIni(int allPropsUnlocked, int dataLevel) {
        // The temporary stream is closed at the end of this statement, so the reload below sees
        // the complete file. A PageData that already exists must still be destroyed before the new
        // switches show in it.
        std::ofstream(dir_ / "res" / "qv.ini", std::ios::binary) << toGbk(
            "; player state switches\n开始全部解锁道具 = " + std::to_string(allPropsUnlocked) +
            "\nData关卡 = " + std::to_string(dataLevel) + "\n");
        qv_iniReload("qv.ini");
    }

    // The stored record "data" as bytes (empty when there is none).
    std::vector<unsigned char> storedRecord() {
        // Reads past PageData straight from the store. The buffer is larger than the biggest
        // record stored here, 5024 bytes, so the returned size is the stored size and not the
        // limit of the buffer.
        std::vector<unsigned char> buffer(8192);
        const int n = qv_dataLoad("data", buffer.data(), static_cast<int>(buffer.size()));
        buffer.resize(static_cast<size_t>(n));
        return buffer;
    }

    // Closes and reopens the store, as a new process would find it.
    static void reopenStore() { UserDefault::destroyInstance(); }

    engine::testing::EngineHarness harness_;
    fs::path dir_;
    bool ownsDir_ = true;
};

// Shared by the first start and the rejected records, which must look the same. A failing ASSERT
// in here leaves only this function, and the calling test goes on.
void expectStartValues(const PageData& d) {
    EXPECT_EQ(d.musicOn, 1);
    EXPECT_EQ(d.soundOn, 1);
    EXPECT_EQ(d.coins, 10);
    EXPECT_EQ(d.diamonds, 9);
    EXPECT_EQ(d.levelUnlocked[0], 1);
    for (int i = 1; i < 200; ++i) {
        ASSERT_EQ(d.levelUnlocked[i], 0) << "level " << i + 1;
    }
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(d.levelStars[i], 0) << "level " << i + 1;
        ASSERT_EQ(d.bestScore[i], 0) << "level " << i + 1;
    }
    // The seen level starts equal to the unlock level for all seven props. Tests that need to tell
    // a stored value from a start value therefore use one more, such as 5 instead of 4.
    const int unlock[7] = {4, 10, 17, 26, 36, 47, 59};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(d.dailyClaimed[i], 0);
        EXPECT_EQ(d.propCount[i], 0);
        EXPECT_EQ(d.propUnlockLevel[i], unlock[i]);
        EXPECT_EQ(d.propUnlockSeen[i], unlock[i]);
    }
    EXPECT_EQ(d.dailyYear, 0);
    EXPECT_EQ(d.dailyMonth, 0);
    EXPECT_EQ(d.dailyDate, 0);
    EXPECT_EQ(d.advanceTipPending, 1);
    EXPECT_EQ(d.dailyTipPending, 1);
}

TEST_F(PageDataTest, FirstStartHasTheStartValuesAndSavesNothing) {
    PageData* d = PageData::getInstance();
    EXPECT_EQ(PageData::getInstance(), d);
    expectStartValues(*d);
    // Run-time state.
    EXPECT_EQ(d->curLevel, 1);
    EXPECT_EQ(d->dailyOffer, 0);
    EXPECT_TRUE(d->bagView);
    EXPECT_EQ(d->curBag, 0);
    EXPECT_EQ(d->curScreen, 0);
    EXPECT_TRUE(d->lastWin);
    EXPECT_EQ(d->lastStars, 0);
    EXPECT_EQ(d->lastScore, 0);
    EXPECT_EQ(d->continueTime, 0.f);
    for (int taken : d->propTaken) {
        EXPECT_EQ(taken, 0);
    }
    EXPECT_FALSE(d->finalLossShown);
    EXPECT_FALSE(d->menuMusicOn);
    EXPECT_FALSE(d->dailyShown);
    EXPECT_EQ(d->newBag, 0);
    EXPECT_FALSE(d->savePending);
    // A save requested while the state was being built would have been written within these
    // frames, so an empty store shows that starting up asks for none.
    harness_.step(3);
    EXPECT_TRUE(storedRecord().empty());
}

TEST_F(PageDataTest, StoredRecordOfAnyOtherSizeIsReplacedByStartValues) {
    std::mt19937 rng(5);
    // One byte short, one byte over, a single byte and exactly two records: the size has to match
    // 2512 exactly, and a longer record is not read by its first part.
    for (int size : {2511, 2513, 1, 5024}) {
        SCOPED_TRACE("size " + std::to_string(size));
        std::vector<unsigned char> junk(static_cast<size_t>(size));
        for (auto& b : junk) {
            b = static_cast<unsigned char>(rng());
        }
        qv_dataSave("data", junk.data(), size);
        PageData::destroyInstance();
        expectStartValues(*PageData::getInstance());
        harness_.step(2);
        EXPECT_EQ(storedRecord(), junk) << "the start values are not saved by themselves";
    }
}

TEST_F(PageDataTest, StoredRecordOfTheRightSizeIsUsed) {
    SaveRecord r;
    r.musicOn = 0;
    r.soundOn = 1;
    r.coins = 4321;
    r.diamonds = 17;
    // Opens levels 1 to 45 with stars cycling 1, 2, 3. Index 10 gets 1 + 10 % 3 = 2 and index 44 a
    // best score of 544, the values checked below.
    for (int i = 0; i < 45; ++i) {
        r.levelUnlocked[i] = 1;
        r.levelStars[i] = 1 + i % 3;
        r.bestScore[i] = 500 + i;
    }
    r.levelStars[50] = 9;  // damaged: read as 3
    r.dailyClaimed[2] = 1;
    r.dailyYear = 2024;
    r.dailyMonth = 3;
    r.dailyDate = 31;
    r.propCount[5] = 8;
    r.propUnlockSeen[0] = 5;
    // The unlock levels come from an instance built on the still empty store, while index 0 keeps
    // the 5 set above.
    for (int i = 1; i < 7; ++i) {
        r.propUnlockSeen[i] = PageData::getInstance()->propUnlockLevel[i];
    }
    // The loop above created an instance with start values. Without this, getInstance below would
    // return it and the stored bytes would not be read.
    PageData::destroyInstance();
    const SaveRecord::Bytes bytes = r.toBytes();
    qv_dataSave("data", bytes.data(), SaveRecord::kSize);

    PageData* d = PageData::getInstance();
    EXPECT_EQ(d->musicOn, 0);
    EXPECT_EQ(d->coins, 4321);
    EXPECT_EQ(d->diamonds, 17);
    EXPECT_EQ(d->levelUnlocked[44], 1);
    EXPECT_EQ(d->levelUnlocked[45], 0);
    EXPECT_EQ(d->levelStars[10], 2);
    EXPECT_EQ(d->levelStars[50], 3);
    EXPECT_EQ(d->bestScore[44], 544);
    EXPECT_EQ(d->dailyClaimed[2], 1);
    EXPECT_EQ(d->dailyDate, 31);
    EXPECT_EQ(d->propCount[5], 8);
    EXPECT_EQ(d->propUnlockSeen[0], 5);
    // A first start gives 1 here, so 0 shows that the flag came from the record too.
    EXPECT_EQ(d->advanceTipPending, 0);
}

TEST_F(PageDataTest, SavesRequestedInOneFrameAreWrittenOnceAtTheNextFrame) {
    PageData* d = PageData::getInstance();
    auto* store = UserDefault::getInstance();
    store->setStringForKey("other", "x");
    ASSERT_TRUE(store->flush());  // the store file exists from here on
    // The counter is compared by difference, since creating the file and storing the other key
    // have already raised it.
    const std::uint32_t before = commitCounter(storePath());

    d->coins = 40;
    d->save();
    d->coins = 55;  // changes after the request are written too
    d->save();
    EXPECT_TRUE(d->savePending);
    // The request is a callback in the engine's scheduler, keyed by name and by this instance,
    // which is why stepping the harness is what carries it out.
    EXPECT_TRUE(engine::Director::getInstance().getScheduler()->isScheduled("__qv_data_save", d));
    EXPECT_TRUE(storedRecord().empty()) << "nothing is written before the frame";

    harness_.step();
    EXPECT_EQ(commitCounter(storePath()), before + 1);
    EXPECT_FALSE(d->savePending);
    std::vector<unsigned char> record = storedRecord();
    ASSERT_EQ(record.size(), 2512u);
    // Coins are the int at byte 4 and diamonds the one at byte 8. Finding 55 and not 40 shows that
    // the record is put together at the frame, not when save is called.
    EXPECT_EQ(le32(record.data(), 4), 55);

    harness_.step(5);
    EXPECT_EQ(commitCounter(storePath()), before + 1) << "one request, one write";

    d->diamonds = 3;
    d->save();
    harness_.step();
    // This save has an earlier record to keep as the backup, and still adds a single commit, so
    // the keys of one save change together.
    EXPECT_EQ(commitCounter(storePath()), before + 2) << "a later request writes again";
    record = storedRecord();
    EXPECT_EQ(le32(record.data(), 8), 3);
}

TEST_F(PageDataTest, DataLevelSwitchOpensEveryLevelButLevelOneKeepsNoStars) {
    struct Case {
        int value;
        bool opened;
        int stars;
    };
    // Values beyond the three stars the level screen can draw are held to 0..3.
    const Case cases[] = {{0, false, 0}, {3, true, 3}, {1, true, 1}, {7, true, 3}, {-2, true, 0}};
    // Zero leaves the switch off. A value of -2 is not zero, so it opens the levels, while its
    // stars are held to 0; 7 opens them with 3 stars.
    for (const Case& c : cases) {
        SCOPED_TRACE("Data关卡 = " + std::to_string(c.value));
        // The switches take effect while the state is being built, so the file is rewritten first
        // and the instance dropped afterwards.
        writeIni(0, c.value);
        PageData::destroyInstance();
        PageData* d = PageData::getInstance();
        EXPECT_EQ(d->levelUnlocked[0], 1);
        EXPECT_EQ(d->levelStars[0], 0);
        for (int i = 1; i < 200; ++i) {
            ASSERT_EQ(d->levelUnlocked[i], c.opened ? 1 : 0) << "level " << i + 1;
            ASSERT_EQ(d->levelStars[i], c.stars) << "level " << i + 1;
        }
        EXPECT_EQ(d->coins, 10);
    }
}

TEST_F(PageDataTest, AllPropsUnlockedSwitchMakesEveryPropUnlockAtLevelOne) {
    // Must come before the first getInstance of the test, for the switch is read when the instance
    // is built. The seen levels follow the unlock levels down to 1.
    writeIni(1, 0);
    PageData* d = PageData::getInstance();
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(d->propUnlockLevel[i], 1) << i;
        EXPECT_EQ(d->propUnlockSeen[i], 1) << i;
    }
}

// Runs only inside the re-executed copy started by SavedRecordIsReadBackByANewProcess: reads
// the record as a fresh process would and prints its fields, one "name value" per line.
TEST_F(PageDataTest, DISABLED_ChildPrintsTheRecordItReads) {
    // The DISABLED_ prefix keeps this out of ordinary runs, and the two variables keep it idle
    // when someone runs disabled tests by hand.
    const char* out = std::getenv("ZORBLIX_PAGEDATA_CHILD_OUT");
    if (out == nullptr || std::getenv(kChildDirEnv) == nullptr) {
        GTEST_SKIP() << "only run by the read-back test";
    }
    const PageData* d = PageData::getInstance();
    std::ofstream f(out);
    // The switches are unsigned chars, which a stream would print as a raw character, so they are
    // widened to int. Names, order and line ends must match the text built by the parent, which
    // compares the two as whole strings.
    f << "musicOn " << int{d->musicOn} << "\nsoundOn " << int{d->soundOn} << "\ncoins " << d->coins
      << "\ndiamonds " << d->diamonds << "\ndailyYear " << d->dailyYear << "\ndailyMonth "
      << d->dailyMonth << "\ndailyDate " << d->dailyDate << "\nadvanceTipPending "
      << int{d->advanceTipPending} << "\ndailyTipPending " << int{d->dailyTipPending} << "\n";
    for (int i = 0; i < 200; ++i) {
        f << "levelUnlocked" << i << " " << d->levelUnlocked[i] << "\nlevelStars" << i << " "
          << d->levelStars[i] << "\nbestScore" << i << " " << d->bestScore[i] << "\n";
    }
    for (int i = 0; i < 7; ++i) {
        f << "dailyClaimed" << i << " " << d->dailyClaimed[i] << "\npropCount" << i << " "
          << d->propCount[i] << "\npropUnlockSeen" << i << " " << d->propUnlockSeen[i] << "\n";
    }
}

TEST_F(PageDataTest, SavedRecordIsReadBackByANewProcess) {
    PageData* d = PageData::getInstance();
    d->musicOn = 0;
    d->soundOn = 1;
    d->coins = 123456;
    d->diamonds = 77;
    // The values stay within the ranges that reading enforces, so they must come back unchanged.
    // Stars repeat 0, 3, 2, 1, since 7 % 4 = 3, 14 % 4 = 2 and 21 % 4 = 1, and the scores differ
    // from level to level, so a shifted index would show.
    for (int i = 0; i < 200; ++i) {
        d->levelUnlocked[i] = i < 63 ? 1 : 0;
        d->levelStars[i] = i < 62 ? (i * 7) % 4 : 0;
        d->bestScore[i] = i < 62 ? 100 * i + 13 : 0;
    }
    for (int i = 0; i < 7; ++i) {
        d->dailyClaimed[i] = i < 4 ? 1 : 0;
        d->propCount[i] = 3 * i;
        d->propUnlockSeen[i] = d->propUnlockLevel[i] + (i < 5 ? 1 : 0);
    }
    d->dailyYear = 2015;
    d->dailyMonth = 11;
    d->dailyDate = 30;
    d->advanceTipPending = 0;
    d->dailyTipPending = 0;
    d->save();
    // The step writes the requested save and reopenStore then closes the parent's connection, so
    // the child opens a file that nobody else holds.
    harness_.step();
    reopenStore();

    std::ostringstream expected;
    expected << "musicOn 0\nsoundOn 1\ncoins 123456\ndiamonds 77\ndailyYear 2015\ndailyMonth "
                "11\ndailyDate 30\nadvanceTipPending 0\ndailyTipPending 0\n";
    for (int i = 0; i < 200; ++i) {
        expected << "levelUnlocked" << i << " " << (i < 63 ? 1 : 0) << "\nlevelStars" << i << " "
                 << (i < 62 ? (i * 7) % 4 : 0) << "\nbestScore" << i << " "
                 << (i < 62 ? 100 * i + 13 : 0) << "\n";
    }
    // Written out as numbers instead of taken from PageData, so the expected text does not depend
    // on the code under test.
    const int unlock[7] = {4, 10, 17, 26, 36, 47, 59};
    for (int i = 0; i < 7; ++i) {
        expected << "dailyClaimed" << i << " " << (i < 4 ? 1 : 0) << "\npropCount" << i << " "
                 << 3 * i << "\npropUnlockSeen" << i << " " << unlock[i] + (i < 5 ? 1 : 0) << "\n";
    }

    const std::string outFile = (dir_ / "child.txt").string();
    // On Linux this link names the running binary whatever the working directory or the way it was
    // started.
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    std::vector<std::string> args = {
        self, "--gtest_also_run_disabled_tests",
        "--gtest_filter=PageDataTest.DISABLED_ChildPrintsTheRecordItReads"};
    std::vector<std::string> env = {std::string(kChildDirEnv) + "=" + dir_.string(),
                                    "ZORBLIX_PAGEDATA_CHILD_OUT=" + outFile};
    // The rest of the parent's environment is passed on as well, because posix_spawn gives the
    // child just what is in this list.
    for (char** e = environ; *e != nullptr; ++e) {
        env.emplace_back(*e);
    }
    // These arrays hold pointers into the strings of args and env, so neither vector may change
    // until the spawn is done. Both arrays must end with a null pointer.
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Keeps the child's own test report out of this one; its standard error stays visible.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A skipped child also exits with 0, so this only rules out a crash or a failed check. The
    // comparison of the texts is what proves that the record was read.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;

    std::ifstream in(outFile);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), expected.str());
}

// A child keeps changing the balances and saving, one save per frame, and is killed at random
// instants. The fields of one save derive from one number k, so a record mixing two saves
// shows. Every restart must read a whole record (or none before the first commit) whose k is
// one the child wrote, never older than what an earlier restart saw.
TEST_F(PageDataTest, WriterKilledMidSaveLeavesAWholeRecord) {
    std::mt19937 rng(2512);
    // From 1 to 40 ms, so that a kill may land before the first commit, between two saves or
    // inside one.
    std::uniform_int_distribution<int> delayUs(1000, 40000);
    int lastSeen = 0;
    int restartsWithRecord = 0;
    PageData::destroyInstance();
    UserDefault::destroyInstance();  // no open store may cross fork()

    for (int round = 0; round < 25; ++round) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            PageData* d = PageData::getInstance();
            // The start values give k = 10 for a first run, below every k written.
            int k = d->coins;
            // The loop has no exit, so the child cannot return into the test runner and ends only
            // by the kill. Starting from the coins it has read keeps k rising from round to round,
            // which lets the parent require that k does not drop.
            for (;;) {
                ++k;
                d->coins = k;
                // For k = 1234 the diamonds are 234 and the best score at index 5 is 1239, so the
                // parent can work out the expected fields from the coins alone.
                d->diamonds = k % 1000;
                for (int i = 0; i < 200; ++i) {
                    d->bestScore[i] = k + i;
                }
                d->save();
                engine::Director::getInstance().mainLoop(1.f / 60.f);
            }
        }
        usleep(static_cast<useconds_t>(delayUs(rng)));
        // SIGKILL cannot be caught, so no destructor, flush or rollback runs in the child.
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;

        // Opening the store here also lets SQLite roll back a transaction that the kill left half
        // done, just as the next start of the game would.
        const std::vector<unsigned char> record = storedRecord();
        if (record.empty()) {
            // An empty store is fine only until some round has seen a record; later it would mean
            // that a committed save had gone.
            ASSERT_EQ(lastSeen, 0) << "round " << round << ": a saved record was lost";
        } else {
            ASSERT_EQ(record.size(), 2512u) << "round " << round;
            const int k = le32(record.data(), 4);
            ASSERT_GT(k, 10) << "round " << round;
            ASSERT_GE(k, lastSeen) << "round " << round;
            ASSERT_EQ(le32(record.data(), 8), k % 1000) << "round " << round;
            for (int i = 0; i < 200; ++i) {
                // The best scores start at byte 1680 with four bytes per level, so the last is
                // read at 1680 + 4 * 199 = 2476. A record mixed from two saves would break k + i
                // somewhere.
                ASSERT_EQ(le32(record.data(), 1680 + 4 * i), k + i) << "round " << round;
            }
            // The backup, once there, is a whole earlier save under a matching CRC.
            std::vector<unsigned char> backup(2513);
            // One byte more than a record, so that a result of 2512 is the stored size and not
            // merely the end of the buffer. A store that has seen a single save may have no backup
            // yet, which gives 0.
            const int backupSize = qv_dataLoad("data_backup", backup.data(), 2513);
            if (backupSize != 0) {
                ASSERT_EQ(backupSize, 2512) << "round " << round;
                unsigned char crc[5] = {};
                ASSERT_EQ(qv_dataLoad("data_backup_crc", crc, 5), 4) << "round " << round;
                // The checksum is stored as four little-endian bytes. Both sides are narrowed to
                // 32 unsigned bits because le32 is signed and zlib returns an unsigned long, which
                // may be wider.
                ASSERT_EQ(static_cast<std::uint32_t>(le32(crc, 0)),
                          static_cast<std::uint32_t>(crc32(0L, backup.data(), 2512)))
                    << "round " << round;
                const int kBackup = le32(backup.data(), 4);
                ASSERT_LE(kBackup, k) << "round " << round;
                ASSERT_EQ(le32(backup.data(), 1680), kBackup) << "round " << round;
            }
            // The raw bytes were checked first; this makes sure that the player state accepts the
            // same record and does not fall back to another copy.
            PageData* d = PageData::getInstance();
            ASSERT_EQ(d->coins, k) << "round " << round;
            lastSeen = k;
            ++restartsWithRecord;
        }
        // Both are closed again before the next round forks, and the next instance has to read the
        // file anew.
        PageData::destroyInstance();
        UserDefault::destroyInstance();
    }
    EXPECT_GT(restartsWithRecord, 0) << "the writer never saved; the test exercised nothing";
}

// [SECTION] A damaged store
// Two saves, then the store damaged as a disk, a crash or a careless hand would damage it. The
// player must come back with the last save (B) or, where only the newest record itself was hit,
// the one before it (A); never with the start values while any good copy exists. Each row is
// printed as "| damage | what the player sees | progress kept |" for the table.

struct Progress {
    // The small part of the state used to tell which save came back. The start values and the two
    // saves differ in all three fields.
    int coins;
    int levelsOpen;
    int starsOfLevel3;
};

// The first `open` levels playable, level 3 with `stars`.
void setProgress(PageData* d, int coins, int open, int stars) {
    d->coins = coins;
    for (int i = 0; i < 200; ++i) {
        d->levelUnlocked[i] = i < open ? 1 : 0;
        // The newest open level has no star yet, as if it were still unbeaten. With 5 open, levels
        // 1 to 4 get one star.
        d->levelStars[i] = i < open - 1 ? 1 : 0;
    }
    // Comes after the loop, which would otherwise overwrite it.
    d->levelStars[2] = stars;
}

Progress progressOf(const PageData& d) {
    int open = 0;
    for (int unlocked : d.levelUnlocked) {
        // Adding the flags counts the open levels because each is 0 or 1.
        open += unlocked;
    }
    return {d.coins, open, d.levelStars[2]};
}

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators copy every byte, where formatted reading would skip white space. A
    // file that cannot be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST_F(PageDataTest, ADamagedStoreGivesBackTheLastOrTheOneBeforeLastSave) {
    constexpr Progress kStart{10, 1, 0};
    constexpr Progress kSaveA{111, 5, 2};  // one before last
    constexpr Progress kSaveB{2222, 37, 3};  // last
    std::mt19937 rng(15);
    // The generator is shared by reference, so rows get different garbage, yet the fixed seed
    // repeats it from run to run.
    auto garbage = [&rng](size_t n) {
        std::string bytes(n, '\0');
        for (char& c : bytes) {
            c = static_cast<char>(rng());
        }
        return bytes;
    };
    const fs::path copyFile = storePath().string() + ".data";
    // The stored text of record B, found in the file to damage its bytes there.
    std::string textOfB;

    struct Case {
        const char* damage;
        std::function<void()> apply;
        Progress expected;
        const char* kept;
    };
    // Together the rows show the order in which copies are tried: the newest record, then the
    // backup inside the store, then the copy file beside it, then the start values. That is why
    // damage to the newest record alone gives back A, though the copy file holds B. The lambdas
    // run later, inside the loop, and see textOfB as it is by then.
    const std::vector<Case> cases = {
        {"store file replaced by garbage",
         [&] { writeBytes(storePath(), garbage(16384)); }, kSaveB, "last save (copy file)"},
        {"store file cut to half",
         [&] {
             const std::string bytes = readBytes(storePath());
             writeBytes(storePath(), bytes.substr(0, bytes.size() / 2));
         },
         kSaveB, "last save (copy file)"},
        {"store header damaged",
         [&] {
             std::string bytes = readBytes(storePath());
             // The first 100 bytes of an SQLite file are its header, so the library no longer
             // recognises the file although its length and the data behind are unchanged.
             bytes.replace(0, 100, garbage(100));
             writeBytes(storePath(), bytes);
         },
         kSaveB, "last save (copy file)"},
        {"store page damaged",
         [&] {
             // Page 2 holds the table of values; its b-tree header is garbled.
             std::string bytes = readBytes(storePath());
             // Keeps the overwrite inside the file, on the assumption of 4096-byte pages. A
             // failure here only leaves the lambda.
             ASSERT_GT(bytes.size(), 4096u + 64u);
             bytes.replace(4096, 64, std::string(64, '\xff'));
             writeBytes(storePath(), bytes);
         },
         kSaveB, "last save (copy file)"},
        {"store file emptied (0 bytes)", [&] { writeBytes(storePath(), ""); }, kSaveB,
         "last save (copy file)"},
        {"store file deleted", [&] { fs::remove(storePath()); }, kSaveB,
         "last save (copy file)"},
        {"bytes of the newest record damaged in the file",
         [&] {
             std::string bytes = readBytes(storePath());
             // Forty base64 letters stand for the first 30 bytes of the record. These include the
             // coins, which differ between A and B, so the search cannot stop at the backup.
             const size_t at = bytes.find(textOfB.substr(0, 40));
             ASSERT_NE(at, std::string::npos);
             // Base64 letters stay letters: the record still decodes to 2512 bytes.
             bytes[at + 8] = bytes[at + 8] == 'A' ? 'B' : 'A';
             // Letter 8 holds the top six bits of byte 6, the third byte of the coins. Turning its
             // A into B makes 2222 into 2222 + 4 * 65536 = 264366, a believable balance in a
             // record of the right size, so a check of the size alone would let it through.
             writeBytes(storePath(), bytes);
         },
         kSaveA, "one-before-last save (backup)"},
        {"newest record and its backup damaged",
         [&] {
             // This row changes the values through the open store, so the file itself stays valid
             // and only the contents of the two records are wrong.
             auto* store = UserDefault::getInstance();
             for (const char* key : {"data", "data_backup"}) {
                 std::string text = store->getStringForKey(key);
                 text[20] = text[20] == 'A' ? 'B' : 'A';
                 store->setStringForKey(key, text);
             }
             ASSERT_TRUE(store->flush());
         },
         kSaveB, "last save (copy file)"},
        {"store garbage and copy file garbage",
         [&] {
             writeBytes(storePath(), garbage(16384));
             writeBytes(copyFile, garbage(2516));
         },
         kStart, "none left: start values"},
    };

    std::printf("| store damage | what the player sees | progress kept |\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        PageData::destroyInstance();
        UserDefault::destroyInstance();
        for (const auto& entry : fs::directory_iterator(dir_)) {
            // rfind with position 0 tests for a prefix. It removes the store, its side files and
            // the copy file, so a row cannot be rescued by a copy from the row before, while the
            // res folder stays.
            if (entry.path().filename().string().rfind("store.sqlite", 0) == 0) {
                fs::remove(entry.path());
            }
        }
        PageData* d = PageData::getInstance();
        setProgress(d, kSaveA.coins, kSaveA.levelsOpen, kSaveA.starsOfLevel3);
        d->save();
        // Each save needs its own step. Two requests in one frame would be written once, and A
        // would never become the backup.
        harness_.step();
        setProgress(d, kSaveB.coins, kSaveB.levelsOpen, kSaveB.starsOfLevel3);
        d->save();
        harness_.step();
        textOfB = UserDefault::getInstance()->getStringForKey("data");
        // 2512 bytes make 838 groups of three, the last one padded, and 838 * 4 = 3352 letters.
        ASSERT_EQ(textOfB.size(), 3352u) << "2512 bytes in base64";

        // The wording of the damage text decides this: the one row that mentions the backup works
        // through the open store, the others need the file closed first. Renaming a row can change
        // how it runs.
        if (std::string(c.damage).find("backup") == std::string::npos) {
            PageData::destroyInstance();
            UserDefault::destroyInstance();  // the damage comes between two runs
        }
        c.apply();
        // Whatever the row left open is closed, so the state below is read from the damaged files
        // as at a fresh start.
        PageData::destroyInstance();
        UserDefault::destroyInstance();

        const Progress got = progressOf(*PageData::getInstance());
        EXPECT_EQ(got.coins, c.expected.coins);
        EXPECT_EQ(got.levelsOpen, c.expected.levelsOpen);
        EXPECT_EQ(got.starsOfLevel3, c.expected.starsOfLevel3);
        std::printf("| %s | %d coins, %d levels open, level 3 with %d stars | %s |\n", c.damage,
                    got.coins, got.levelsOpen, got.starsOfLevel3, c.kept);

        // The next save starts a sound set of copies again.
        PageData::getInstance()->save();
        harness_.step();
        PageData::destroyInstance();
        UserDefault::destroyInstance();
        const Progress again = progressOf(*PageData::getInstance());
        EXPECT_EQ(again.coins, c.expected.coins) << "after the next save";
    }
}

// Only the record itself is stored here, with no checksum beside it. It must be accepted for its
// size, and the first save after that must move it to the backup rather than drop it.
TEST_F(PageDataTest, ARecordSavedWithoutItsCrcIsTakenAsItIsAndKeptAsTheBackup) {
    SaveRecord r;
    r.musicOn = 1;
    r.coins = 777;
    r.levelUnlocked[0] = 1;
    r.levelUnlocked[1] = 1;
    const SaveRecord::Bytes bytes = r.toBytes();
    qv_dataSave("data", bytes.data(), SaveRecord::kSize);  // as builds before the CRC saved it
    ASSERT_TRUE(UserDefault::getInstance()->flush());
    reopenStore();

    PageData* d = PageData::getInstance();
    EXPECT_EQ(d->coins, 777);
    EXPECT_EQ(d->levelUnlocked[1], 1);
    d->coins = 800;
    d->save();
    harness_.step();
    EXPECT_EQ(storedRecord().size(), 2512u);
    EXPECT_EQ(le32(storedRecord().data(), 4), 800);
    std::vector<unsigned char> backup(2513);
    ASSERT_EQ(qv_dataLoad("data_backup", backup.data(), 2513), 2512);
    EXPECT_EQ(le32(backup.data(), 4), 777) << "the accepted record is the one before last";
}

TEST_F(PageDataTest, PanelSlidesInFromTheLeftAndOutToTheRight) {
    // A 4:3 window on a 16:9 design with no border shows 960 of the 1280 design points
    // wide, from x = 160.
    harness_.view().setFrameSize(1280.f, 960.f);
    // With no border the larger of the two scales wins: 960 / 720 = 1.333 against 1280 / 1280 = 1.
    // The window then shows 1280 / 1.333 = 960 points, and half of the 320 cut off lies on the
    // left.
    harness_.view().setDesignResolutionSize(1280.f, 720.f, engine::ResolutionPolicy::NO_BORDER);
    ASSERT_NEAR(engine::Director::getInstance().getVisibleOrigin().x, 160.f, 1e-3f);
    auto* scene = engine::Scene::create();
    auto* layer = engine::Node::create();
    layer->setContentSize({400.f, 300.f});
    scene->addChild(layer);
    harness_.runScene(scene);

    struct Probe {
        int frame;  // frames after the start
        float x, scale;
    };
    PageData::layerAction(layer, 1);
    // The panel starts at the visible left edge less half its own width, 160 - 200 = -40, so a
    // start reckoned from the design's edge at 0 would be caught.
    EXPECT_NEAR(layer->getPositionX(), 160.f - 200.f, 1e-3f);
    EXPECT_EQ(layer->getScaleX(), 0.f);
    // At 60 frames a second the slide takes 18 frames, so frame 9 is halfway: x = -20 and scale
    // 0.55. The panel then settles in place, through 0.9 at frame 30 to its full size at frame 42,
    // or 0.7 s.
    const Probe show[] = {{9, -20.f, 0.55f}, {18, 0.f, 1.1f}, {30, 0.f, 0.9f}, {42, 0.f, 1.f}};
    int done = 0;
    for (const Probe& p : show) {
        // Probes give frames counted from the start, so only the difference to the last one is
        // stepped.
        harness_.step(p.frame - done);
        done = p.frame;
        EXPECT_NEAR(layer->getPositionX(), p.x, 1e-2f) << "show, frame " << p.frame;
        EXPECT_NEAR(layer->getPositionY(), 0.f, 1e-3f);
        EXPECT_NEAR(layer->getScaleX(), p.scale, 1e-3f) << "show, frame " << p.frame;
        EXPECT_NEAR(layer->getScaleY(), p.scale, 1e-3f) << "show, frame " << p.frame;
    }

    PageData::layerAction(layer, 2);
    // Hiding starts from the settled panel: it swells to 1.2, returns to 1, and over the last 18
    // frames moves right while shrinking to nothing, with frame 27 halfway at x = 180 and scale
    // 0.5.
    const Probe hide[] = {{12, 0.f, 1.2f}, {18, 0.f, 1.f}, {27, 180.f, 0.5f}, {36, 360.f, 0.f}};
    done = 0;
    for (const Probe& p : hide) {
        harness_.step(p.frame - done);
        done = p.frame;
        EXPECT_NEAR(layer->getPositionX(), p.x, 1e-2f) << "hide, frame " << p.frame;
        EXPECT_NEAR(layer->getScaleX(), p.scale, 1e-3f) << "hide, frame " << p.frame;
    }
}

TEST_F(PageDataTest, ButtonBreathesAfterItsDelay) {
    auto* scene = engine::Scene::create();
    auto* button = engine::Node::create();
    scene->addChild(button);
    harness_.runScene(scene);
    PageData::menuAction(button, 0.5f);
    struct Probe {
        int frame;
        float sx, sy;
    };
    // The 0.5 s delay lasts 30 frames, then each breath takes 120: 60 to squash and 60 to come
    // back. Frame 12030 is 30 + 100 * 120, a hundred whole breaths later, so timing that drifted
    // would show there.
    const Probe probes[] = {{30, 1.f, 1.f},    {60, 1.035f, 0.965f}, {90, 1.07f, 0.93f},
                            {150, 1.f, 1.f},   {210, 1.07f, 0.93f},  {270, 1.f, 1.f},
                            {12030, 1.f, 1.f}, {12090, 1.07f, 0.93f}};
    int done = 0;
    for (const Probe& p : probes) {
        harness_.step(p.frame - done);
        done = p.frame;
        EXPECT_NEAR(button->getScaleX(), p.sx, 1e-3f) << "frame " << p.frame;
        EXPECT_NEAR(button->getScaleY(), p.sy, 1e-3f) << "frame " << p.frame;
    }
}

TEST_F(PageDataTest, ClickSoundFollowsTheSoundSwitch) {
    // Both audio singletons are made anew, so the backend whose calls are counted below is the one
    // that the player uses.
    engine::AudioEngine::destroyInstance();
    QvPlayer::destroyInstance();
    PageData* d = PageData::getInstance();
    // The player asks this function when a sound is due, so it is set once and the loop only flips
    // soundOn.
    QvPlayer::getInstance()->setSoundEnableFunc(
        [] { return PageData::getInstance()->soundOn != 0; });
    auto& audio =
        static_cast<engine::NullAudioBackend&>(engine::AudioEngine::getInstance()->getBackend());
    for (unsigned char on : {1, 0}) {
        d->soundOn = on;
        // Leaves just the calls of this click to be counted.
        audio.clearCalls();
        PageData::menuMusic();
        if (on) {
            ASSERT_EQ(audio.calls().size(), 1u);
            EXPECT_EQ(audio.calls()[0].kind, engine::NullAudioBackend::Call::Kind::PlayEffect);
            EXPECT_EQ(fs::path(audio.calls()[0].path).filename(), "menu.wav");
            EXPECT_FALSE(audio.calls()[0].loop);
        } else {
            EXPECT_TRUE(audio.calls().empty());
        }
    }
}

}  // namespace

TEST_F(PageDataTest, FrameAnimationLoopsThroughThePagePicturesItFinds) {
    // A sheet with two of the three pictures asked for; the missing "p8-22.png1" is left out.
    sheet_fixture::ResourceDir res;
    ASSERT_TRUE(res.valid());
    res.writeSheet(
        "p8.plist",
        {{"p8-20.png", 0, 0, 10, 10, 0, 0, 10, 10}, {"p8-21.png", 10, 0, 10, 10, 0, 0, 10, 10}}, 2,
        "p8.png", 32, 16);
    qv_gateParsePlist("p8.plist");
    auto* scene = engine::Scene::create();
    auto* background = engine::Sprite::create();
    scene->addChild(background);
    harness_.runScene(scene);

    // Asks for three pictures of page 8 from number 20 on, each shown for 0.2 s.
    PageData::frameAction(8, 3, 20, background, 0.2f);
    // The background itself and two copies; the picture that is not in the sheet adds none.
    ASSERT_EQ(scene->getChildrenCount(), 3u) << "one hidden copy per picture found";
    for (engine::Node* child : scene->getChildren()) {
        if (child != background) {
            EXPECT_FALSE(child->isVisible());
        }
    }
    auto* cache = engine::SpriteFrameCache::getInstance();
    auto shows = [&](const char* name) {
        return background->isFrameDisplayed(cache->getSpriteFrameByName(name));
    };
    harness_.step(1);
    EXPECT_TRUE(shows("p8-20.png1"));
    // A picture stays for 12 frames, so frame 13 shows the second and frame 25 the first again. If
    // the missing picture had kept a slot in the loop, the first would return only after 36
    // frames.
    harness_.step(12);
    EXPECT_TRUE(shows("p8-21.png1"));
    harness_.step(12);
    EXPECT_TRUE(shows("p8-20.png1")) << "the loop starts again";
    harness_.step(600);
    EXPECT_EQ(background->getNumberOfRunningActions(), 1u) << "it runs for ever";
    // Forgets the sheet parsed here, so that its frames do not reach a later test.
    qv_gateResetForTests();
}
