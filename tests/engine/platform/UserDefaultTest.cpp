/*
 * Checks a key-value store kept in an SQLite file: round trips, defaults, deletion, an unusable
 * path, damaged files and killed writers. Each test works on a path inside its own temporary
 * directory, which is set before the instance is first fetched. The usual sequence is set,
 * flush(), reopen() and getInstance() again, so that the later reads have to come from the file.
 * Pointers to the instance are fetched anew after every reopening. The path and the instance are
 * static state shared by all tests, so the fixture sets and resets them.
 */
#include "engine/platform/UserDefault.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"

namespace {

namespace fs = std::filesystem;
using engine::UserDefault;

// A fresh directory per test holding the store file; removed afterwards.
class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp() overwrites the six X characters in place, so the pattern has to sit in a
        // writable string.
        std::string pattern = (fs::temp_directory_path() / "userdefault-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        storePath_ = (dir_ / "store.sqlite").string();
        UserDefault::setStoreFilePath(storePath_);
    }
    void TearDown() override {
        // The path is static and outlives the fixture, so it is reset before the directory it
        // points into is removed.
        UserDefault::setStoreFilePath("");
        // With an error_code, remove_all() reports a failed cleanup there and does not throw.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    static void reopen() { UserDefault::destroyInstance(); }

    // Looks only at the last extension and only at the top level of the directory. The iteration
    // order is unspecified, so callers use the count, or the entry when there is exactly one.
    std::vector<fs::path> corruptCopies() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            if (entry.path().extension() == ".corrupt") {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    // Binary mode keeps the bytes untranslated. A file that cannot be opened gives an empty
    // string.
    static std::string readFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Replaces any previous content. The stream closes on return, so the bytes are written out
    // before the caller opens the store.
    static void writeFile(const fs::path& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }

    fs::path dir_;
    std::string storePath_;
};

// Opened for writing: like any reopening, it first rolls back a transaction the kill cut short.
std::string integrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    // Stays as it is when the open fails. Otherwise it becomes the first result row, which is "ok"
    // for an intact database, or SQLite's error message.
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            // The text belongs to the statement and dies with sqlite3_finalize(), so it is copied
            // into the string first.
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        } else {
            verdict = sqlite3_errmsg(db);
        }
        sqlite3_finalize(stmt);
    }
    // SQLite can hand out a handle even when opening fails, so the close runs on both paths;
    // closing null does nothing.
    sqlite3_close(db);
    return verdict;
}

TEST_F(UserDefaultTest, FlushedValuesOfEveryTypeSurviveReopening) {
    auto* ud = UserDefault::getInstance();
    EXPECT_TRUE(ud->isPersistent());
    ud->setStringForKey("name", "Zorblix");
    ud->setBoolForKey("music", true);
    ud->setBoolForKey("sound", false);
    ud->setIntegerForKey("coins", -123456);
    // The largest 32-bit int, so any narrowing on the way to the file and back would show.
    ud->setIntegerForKey("max", 2147483647);
    EXPECT_TRUE(ud->flush());
    reopen();

    ud = UserDefault::getInstance();
    // Each default differs from the stored value, so a lost key cannot pass: "sound" was stored as
    // false and is read with the default true.
    EXPECT_EQ(ud->getStringForKey("name", "?"), "Zorblix");
    EXPECT_TRUE(ud->getBoolForKey("music", false));
    EXPECT_FALSE(ud->getBoolForKey("sound", true));
    EXPECT_EQ(ud->getIntegerForKey("coins", 0), -123456);
    EXPECT_EQ(ud->getIntegerForKey("max", 0), 2147483647);
}

TEST_F(UserDefaultTest, AbsentOrMistypedValuesGiveTheDefault) {
    auto* ud = UserDefault::getInstance();
    // "12x" begins with a number and 99999999999 exceeds an int. Neither may come back as 12 or as
    // a truncated value.
    ud->setStringForKey("text", "12x");
    ud->setStringForKey("empty", "");
    ud->setStringForKey("big", "99999999999");
    struct Case {
        const char* key;
        int defaultInt;
        bool defaultBool;
    };
    // Both bool defaults occur and no int default is 0, so a getter that returned a constant false
    // or 0 would fail.
    const Case cases[] = {
        {"absent", 7, true}, {"text", -1, false}, {"empty", 3, true}, {"big", 5, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(ud->getIntegerForKey(c.key, c.defaultInt), c.defaultInt) << c.key;
        EXPECT_EQ(ud->getBoolForKey(c.key, c.defaultBool), c.defaultBool) << c.key;
    }
    EXPECT_EQ(ud->getStringForKey("absent", "dflt"), "dflt");
    // An empty stored string is a value, not an absent key.
    EXPECT_EQ(ud->getStringForKey("empty", "dflt"), "");
}

TEST_F(UserDefaultTest, StringsAreKeptByteForByte) {
    const std::string base64 = "AAEC/+9vbW5v+/8=";
    // The explicit length of 7 keeps the embedded null; without it the string would end after "a".
    const std::string binary("a\0b\xff\x80\n\r", 7);
    const std::string key("k\xc4\xe3", 3);  // GBK bytes in a key
    auto* ud = UserDefault::getInstance();
    ud->setStringForKey("data", base64);
    ud->setStringForKey("raw", binary);
    ud->setStringForKey(key, "v");
    ASSERT_TRUE(ud->flush());
    reopen();
    ud = UserDefault::getInstance();
    EXPECT_EQ(ud->getStringForKey("data"), base64);
    EXPECT_EQ(ud->getStringForKey("raw"), binary);
    EXPECT_EQ(ud->getStringForKey(key), "v");
}

TEST_F(UserDefaultTest, DeleteRemovesTheKeyFromTheFile) {
    auto* ud = UserDefault::getInstance();
    ud->setIntegerForKey("a", 1);
    ud->setIntegerForKey("b", 2);
    // Puts both keys into the file first, so the deletion has to remove a stored value and not
    // just a pending one.
    ASSERT_TRUE(ud->flush());
    ud->deleteValueForKey("a");
    EXPECT_EQ(ud->getIntegerForKey("a", -1), -1);
    ASSERT_TRUE(ud->flush());
    reopen();
    ud = UserDefault::getInstance();
    EXPECT_EQ(ud->getIntegerForKey("a", -1), -1);
    EXPECT_EQ(ud->getIntegerForKey("b", -1), 2);
}

TEST_F(UserDefaultTest, DefaultStoreLivesInTheWritableDirectory) {
    // Drops the path chosen by SetUp(), so the location is derived from the writable directory set
    // below.
    UserDefault::setStoreFilePath("");
    auto* files = engine::FileUtils::getInstance();
    // FileUtils is shared by the whole process, so its path is put back at the end.
    const std::string previous = files->getWritablePath();
    files->setWritablePath(dir_.string());
    EXPECT_EQ(UserDefault::getStoreFilePath(), (dir_ / "UserDefault.sqlite").string());
    UserDefault::getInstance()->setIntegerForKey("x", 1);
    EXPECT_TRUE(UserDefault::getInstance()->flush());
    EXPECT_TRUE(fs::exists(dir_ / "UserDefault.sqlite"));
    UserDefault::destroyInstance();
    files->setWritablePath(previous);
}

TEST_F(UserDefaultTest, MissingDirectoryKeepsValuesInMemory) {
    // Several levels are missing, and SQLite creates a database file but not its parent
    // directories, so the open fails.
    UserDefault::setStoreFilePath((dir_ / "no" / "such" / "dir" / "store.sqlite").string());
    auto* ud = UserDefault::getInstance();
    EXPECT_FALSE(ud->isPersistent());
    ud->setIntegerForKey("x", 5);
    EXPECT_EQ(ud->getIntegerForKey("x", 0), 5);
    EXPECT_FALSE(ud->flush());
    EXPECT_FALSE(fs::exists(dir_ / "no"));
}

// A child process writes the same counter into several keys, one transaction per round, and is
// killed at random instants. Every reopening must find an intact store whose keys all hold the
// same counter (one whole commit), never lower than what an earlier reopening saw.
TEST_F(UserDefaultTest, KilledWriterNeverLeavesADamagedOrMixedStore) {
    const char* keys[] = {"k0", "k1", "k2", "k3", "k4"};
    // The fixed seed repeats the sequence of delays, but where each kill lands still depends on
    // scheduling.
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> delayUs(500, 40000);
    int lastSeen = 0;
    UserDefault::destroyInstance();  // no open connection may cross fork()

    for (int round = 0; round < 30; ++round) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            auto* ud = UserDefault::getInstance();
            // Continues from the last committed counter: if 57 is stored, this child writes 58
            // next. Starting over at 1 would break the parent's check that values never fall.
            int value = ud->getIntegerForKey("k0", 0);
            // The child never leaves this loop, so it cannot return into the test framework; only
            // the signal ends it.
            for (;;) {
                ++value;
                for (const char* key : keys) {
                    ud->setIntegerForKey(key, value);
                }
                // The length runs from 0 to 4999 and wraps, so successive transactions write
                // different amounts of data.
                ud->setStringForKey("pad", std::string(static_cast<size_t>(value % 5000), 'p'));
                ud->flush();
            }
        }
        usleep(static_cast<useconds_t>(delayUs(rng)));
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        // Waiting until the child is gone ensures that its file locks are released before the
        // parent opens the store.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;

        if (!fs::exists(storePath_)) {
            continue;  // killed before the store was first created
        }
        // Runs before getInstance(), which moves a damaged file aside and would hide the damage
        // from this check.
        ASSERT_EQ(integrityCheck(storePath_), "ok") << "round " << round;
        auto* ud = UserDefault::getInstance();
        ASSERT_TRUE(ud->isPersistent()) << "round " << round;
        // Every key holds the value of one committed flush, or none holds anything yet (the
        // writer was killed after the file appeared but before its first commit).
        const int value = ud->getIntegerForKey("k0", -1);
        for (const char* key : keys) {
            ASSERT_EQ(ud->getIntegerForKey(key, -1), value) << "round " << round << " key " << key;
        }
        if (value == -1) {
            ASSERT_EQ(lastSeen, 0) << "round " << round << ": a committed value was lost";
        } else {
            // Equal when the child died before a new commit, greater when it managed at least one.
            ASSERT_GE(value, lastSeen) << "round " << round;
            lastSeen = value;
        }
        // Closes the parent's connection before the next fork().
        UserDefault::destroyInstance();
    }
    EXPECT_TRUE(corruptCopies().empty());
    EXPECT_GT(lastSeen, 0) << "the writer never committed; the test exercised nothing";
}

TEST_F(UserDefaultTest, DamagedStoreIsMovedAsideAndAFreshOneStarts) {
    std::mt19937 rng(99);
    std::string randomBytes(8192, '\0');
    for (auto& c : randomBytes) {
        c = static_cast<char>(rng());
    }
    // The 15 characters and the literal's terminating null make up the 16-byte signature of an
    // SQLite file. The signature is therefore valid, and only the content after it is garbage.
    std::string fakeHeader = std::string("SQLite format 3", 16) + randomBytes.substr(0, 4000);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {{"random bytes", randomBytes}, {"header then garbage", fakeHeader}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case expects exactly one copy, so those of the previous case are removed first.
        for (const auto& old : corruptCopies()) {
            fs::remove(old);
        }
        // The previous case leaves an open instance, which has to go before its file is
        // overwritten.
        UserDefault::destroyInstance();
        writeFile(storePath_, c.bytes);

        auto* ud = UserDefault::getInstance();
        ASSERT_TRUE(ud->isPersistent());
        const auto copies = corruptCopies();
        ASSERT_EQ(copies.size(), 1u);
        // rfind() with position 0 matches only at the start, so this is a prefix test.
        EXPECT_EQ(copies[0].filename().string().rfind("store.sqlite.", 0), 0u);
        EXPECT_EQ(readFile(copies[0]), c.bytes);

        ud->setIntegerForKey("fresh", 42);
        ASSERT_TRUE(ud->flush());
        reopen();
        EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("fresh", 0), 42);
        // Still one copy: the fresh store was reopened without being taken for damaged.
        EXPECT_EQ(corruptCopies().size(), 1u);
        fs::remove(storePath_);
    }
}

}  // namespace
