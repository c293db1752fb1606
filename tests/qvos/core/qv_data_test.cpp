/*
 * Checks that binary records come back unchanged from the engine's key-value text store.
 * qv_dataSave writes a record as base64 text under a key, and qv_dataLoad decodes that text into a
 * buffer whose capacity the caller states. Some tests read or set the stored text directly through
 * UserDefault, to fix the format and to imitate damaged entries. Load buffers are filled with a
 * sentinel beforehand, which shows exactly which bytes a load has written.
 */
#include "qvos/core/qv_data.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/UserDefault.h"

namespace {

namespace fs = std::filesystem;
using engine::UserDefault;

// Not zero, so an untouched byte cannot be mistaken for the zero that a load may write after the
// record.
constexpr unsigned char kSentinel = 0xA5;

// Each test gets its own store file in a fresh temporary directory.
class QvDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so it needs a writable string, which
        // afterwards holds the real path.
        std::string pattern = (fs::temp_directory_path() / "qvdata-XXXXXX").string();
        // A fatal failure in SetUp keeps the test body from running without its directory.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        UserDefault::setStoreFilePath((dir_ / "store.sqlite").string());
    }
    void TearDown() override {
        // The store is pointed away from the file before the directory holding it is deleted.
        UserDefault::setStoreFilePath("");
        // With an error code, remove_all reports a failed deletion there instead of throwing out
        // of TearDown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // The fallback "<absent>" separates a key that was never written from one holding empty text.
    static std::string stored(const char* key) {
        return UserDefault::getInstance()->getStringForKey(key, "<absent>");
    }
    fs::path dir_;
};

// The same size and seed always give the same bytes, so a failing case can be repeated.
std::vector<unsigned char> randomRecord(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<unsigned char> v(n);
    for (auto& b : v) {
        b = static_cast<unsigned char>(rng());
    }
    return v;
}

// RFC 4648 test vectors: the stored text is standard base64 with "=" padding.
TEST_F(QvDataTest, RecordsAreStoredAsStandardBase64) {
    struct Case {
        const char* plain;
        const char* text;
    };
    const Case cases[] = {{"f", "Zg=="},        {"fo", "Zm8="},        {"foo", "Zm9v"},
                          {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    for (const auto& c : cases) {
        qv_dataSave("rec", c.plain, static_cast<int>(std::strlen(c.plain)));
        EXPECT_EQ(stored("rec"), c.text) << c.plain;
    }
    // These 24 bits split into the digit values 62, 63, 62, 63. They are the two characters in
    // which standard base64 differs from the URL-safe alphabet.
    const unsigned char high[] = {0xFB, 0xFF, 0xBF};
    qv_dataSave("rec", high, 3);
    EXPECT_EQ(stored("rec"), "+/+/");
    // Long records carry no line breaks.
    const auto big = randomRecord(2512, 1);
    qv_dataSave("rec", big.data(), 2512);
    // 2512 bytes are 837 full groups and one single byte, so 838 groups of four characters: 3352.
    EXPECT_EQ(stored("rec").size(), 3352u);
    EXPECT_EQ(stored("rec").find_first_of("\r\n"), std::string::npos);
}

TEST_F(QvDataTest, EmptyRecordIsStoredAsEmptyTextAndLoadsAsZero) {
    // A negative length is treated like zero: the key is still written, with empty text.
    for (int length : {0, -5}) {
        qv_dataSave("rec", "abc", length);
        EXPECT_EQ(stored("rec"), "") << length;
        unsigned char buffer[4] = {kSentinel, kSentinel, kSentinel, kSentinel};
        EXPECT_EQ(qv_dataLoad("rec", buffer, 4), 0);
        // The record has zero bytes, so the closing zero lands at index 0 and nothing after it
        // changes.
        EXPECT_EQ(buffer[0], 0);
        EXPECT_EQ(buffer[1], kSentinel);
    }
    unsigned char buffer[2] = {kSentinel, kSentinel};
    // A key that was never saved loads just like an empty record, including the zero at the start.
    EXPECT_EQ(qv_dataLoad("never saved", buffer, 2), 0);
    EXPECT_EQ(buffer[0], 0);
}

// The capacity rules: too small leaves the buffer untouched and gives 0; exact gives n with no
// write past it; larger gives n and a zero byte right after the record.
TEST_F(QvDataTest, LoadHonoursTheCapacity) {
    struct Case {
        int recordSize;
        int capacity;
        int expectedResult;
        bool terminatorWritten;
    };
    const Case cases[] = {
        {10, 9, 0, false},      {10, 10, 10, false},       {10, 11, 10, true},  {10, 100, 10, true},
        {2512, 2511, 0, false}, {2512, 2512, 2512, false}, {32, 32, 32, false}, {32, 31, 0, false},
        {1, 1, 1, false},       {1, 2, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "record " << c.recordSize << " capacity " << c.capacity);
        const auto record = randomRecord(static_cast<size_t>(c.recordSize),
                                         static_cast<unsigned>(c.recordSize + c.capacity));
        qv_dataSave("rec", record.data(), c.recordSize);
        // Eight bytes beyond the stated capacity let the checks look past the end, at n and n + 1,
        // without leaving the vector.
        std::vector<unsigned char> buffer(static_cast<size_t>(c.capacity) + 8, kSentinel);
        ASSERT_EQ(qv_dataLoad("rec", buffer.data(), c.capacity), c.expectedResult);
        // Here 0 means that the record did not fit, and not even a zero byte is written. An empty
        // record also returns 0 but does write one, so the result alone does not tell them apart.
        if (c.expectedResult == 0) {
            EXPECT_EQ(buffer, std::vector<unsigned char>(buffer.size(), kSentinel));
            continue;
        }
        EXPECT_TRUE(std::equal(record.begin(), record.end(), buffer.begin()));
        const auto n = static_cast<size_t>(c.recordSize);
        if (c.terminatorWritten) {
            EXPECT_EQ(buffer[n], 0);
            EXPECT_EQ(buffer[n + 1], kSentinel);
        } else {
            // With an exact fit there is no closing zero, so a caller that treats the record as
            // text needs one byte more than its length.
            EXPECT_EQ(buffer[n], kSentinel);
        }
    }
}

TEST_F(QvDataTest, UnusableArgumentsLoadNothing) {
    qv_dataSave("rec", "abc", 3);
    unsigned char buffer[4] = {kSentinel, kSentinel, kSentinel, kSentinel};
    // A capacity of zero or less, a null buffer or a null key each return 0, and the buffer keeps
    // its sentinels.
    EXPECT_EQ(qv_dataLoad("rec", buffer, 0), 0);
    EXPECT_EQ(qv_dataLoad("rec", buffer, -1), 0);
    EXPECT_EQ(qv_dataLoad("rec", nullptr, 4), 0);
    EXPECT_EQ(qv_dataLoad(nullptr, buffer, 4), 0);
    EXPECT_EQ(buffer[0], kSentinel);
    qv_dataSave(nullptr, "abc", 3);  // ignored, no crash
}

// Stored texts can come from older versions or be damaged: decoding stops at the first
// character outside the alphabet, and the caller's size check rejects what is short.
TEST_F(QvDataTest, DamagedTextDecodesUpToTheFirstForeignCharacter) {
    struct Case {
        const char* text;
        int expected;
        const char* bytes;
    };
    const Case cases[] = {
        {"Zm9v!!!!", 3, "foo"}, {"Zm9vYmFy\r\n", 6, "foobar"}, {"*Zm9v", 0, ""}, {"Zg", 1, "f"}};
    for (const auto& c : cases) {
        // Written past qv_dataSave, since that would only ever store well-formed text.
        UserDefault::getInstance()->setStringForKey("rec", c.text);
        unsigned char buffer[16];
        std::memset(buffer, kSentinel, sizeof buffer);
        ASSERT_EQ(qv_dataLoad("rec", buffer, 16), c.expected) << c.text;
        EXPECT_EQ(std::memcmp(buffer, c.bytes, static_cast<size_t>(c.expected)), 0) << c.text;
        // The buffer is larger than every expected result, so a zero follows whatever was decoded,
        // even when that is nothing.
        EXPECT_EQ(buffer[c.expected], 0) << c.text;
    }
}

TEST_F(QvDataTest, SaveRecordSurvivesFlushAndReopenOfTheStoreFile) {
    const auto record = randomRecord(2512, 77);
    const auto manager = randomRecord(32, 78);
    qv_dataSave("data", record.data(), 2512);
    qv_dataSave("_manager_data_", manager.data(), 32);
    // Flushing and then destroying the instance makes the loads below go through a new one, so the
    // records must come from the file and not from memory.
    ASSERT_TRUE(UserDefault::getInstance()->flush());
    UserDefault::destroyInstance();
    ASSERT_TRUE(fs::exists(dir_ / "store.sqlite"));

    // Exactly the record size: a load into a buffer without spare room must still succeed.
    std::vector<unsigned char> loaded(2512);
    ASSERT_EQ(qv_dataLoad("data", loaded.data(), 2512), 2512);
    EXPECT_EQ(loaded, record);
    std::vector<unsigned char> loadedManager(32);
    ASSERT_EQ(qv_dataLoad("_manager_data_", loadedManager.data(), 32), 32);
    EXPECT_EQ(loadedManager, manager);
}

}  // namespace
