// Log lines, the log switch, the bounded formatters and the non-blocking message box. The log
// is captured at the platform seam, so the bytes checked are the bytes the system log gets.

#include "qvos/core/qv_log.h"

#include "RecordingHost.h"
#include "qvos/core/qv_gbk_text.h"
#include "qvos/core/qv_platform_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// "★★QVLOG输出：" in UTF-8 (U+2605 U+2605 QVLOG U+8F93 U+51FA U+FF1A).
const std::string kMarker = "\xE2\x98\x85\xE2\x98\x85QVLOG\xE8\xBE\x93\xE5\x87\xBA\xEF\xBC\x9A";

struct Entry {
    int priority;
    std::string tag;
    std::string text;
};

class LogCapture : public ::testing::Test {
protected:
    void SetUp() override {
        qv_logSetEnabled(false);
        qv_platformLogSetSink([this](int priority, const char* tag, const char* text) {
            entries.push_back({priority, tag, text});
        });
    }
    void TearDown() override {
        qv_platformLogSetSink(nullptr);
        qv_logSetEnabled(false);
    }
    // The texts logged so far, all of which must carry priority error and the tag "QVQV".
    std::vector<std::string> texts() const {
        std::vector<std::string> result;
        for (const Entry& e : entries) {
            EXPECT_EQ(e.priority, 6);
            EXPECT_EQ(e.tag, "QVQV");
            result.push_back(e.text);
        }
        return result;
    }
    std::vector<Entry> entries;
};

}  // namespace

TEST_F(LogCapture, PositionAndPlainLinesHaveExactBytes) {
    __QVLOG("a.cpp", 12)("x=%d", 5);
    __QVUTF8LOG("b.cpp", 7)("分数=%d 😀", 30);
    __QVLOG("c.cpp", 1)(QV_GBKC("分数=%s"), QV_GBKC("满分"));
    __QVLOG2("plain %s\n", "line");
    __QVUTF8LOG2("纯文本%d", 2);
    __QVLOG2(QV_GBKC("中文%d\n"), 3);
    const std::vector<std::string> expected = {
        "a.cpp(12):  " + kMarker + "x=5\r\n",
        "b.cpp(7):  " + kMarker + "分数=30 😀\r\n",
        "c.cpp(1):  " + kMarker + "分数=满分\r\n",
        "plain line\n",
        "纯文本2",
        "中文3\n",
    };
    EXPECT_EQ(texts(), expected);
}

TEST_F(LogCapture, LongLinesAreCutAtTheBufferSize) {
    const std::string longText(70000, 'y');
    __QVLOG2("%s", longText.c_str());
    __QVLOG("a.cpp", 12)("%s", longText.c_str());
    const auto logged = texts();
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0], std::string(QV_LOG_BUFFER_SIZE - 1, 'y'));
    // The whole line is cut, line end included: the buffer holds 65,535 bytes and the zero.
    // The cut happens on the GBK line, whose prefix is 27 bytes (12 ASCII, then the marker:
    // two stars of 2 bytes, "QVLOG", two characters of 2 bytes and a 2-byte colon).
    const size_t gbkPrefix = 27;
    EXPECT_EQ(logged[1],
              "a.cpp(12):  " + kMarker + std::string(QV_LOG_BUFFER_SIZE - 1 - gbkPrefix, 'y'));
}

TEST_F(LogCapture, LogSwitchGovernsOnlyTheIfEnabledForms) {
    EXPECT_FALSE(qv_logIsEnabled());
    __QVLOG2_IF_ENABLED("off %d\n", 1);
    __QVLOG_IF_ENABLED("f.cpp", 3)("off %d", 2);
    __QVLOG_WIN32_ONLY("never %d\n", 3);
    EXPECT_TRUE(texts().empty());

    __QVLOG2("always\n");
    qv_logSetEnabled(true);
    EXPECT_TRUE(qv_logIsEnabled());
    __QVLOG2_IF_ENABLED("on %d\n", 1);
    __QVLOG_IF_ENABLED("f.cpp", 3)("on %d", 2);
    __QVLOG_WIN32_ONLY("never %d\n", 3);
    const std::vector<std::string> expected = {"always\n", "on 1\n",
                                               "f.cpp(3):  " + kMarker + "on 2\r\n"};
    EXPECT_EQ(texts(), expected);
}

TEST_F(LogCapture, OsLogWritesWideTextAsUtf8) {
    qv_osLog(std::wstring{L'A', L'中', wchar_t(0xD83D), wchar_t(0xDE00)});
    EXPECT_EQ(texts(), std::vector<std::string>{"A中😀"});
}

TEST(QvFormat, ResultIsBoundedAt4095Bytes) {
    struct Case {
        size_t length;
        size_t expected;
    };
    const Case cases[] = {{0, 0}, {10, 10}, {4095, 4095}, {4096, 4095}, {10000, 4095}};
    for (const Case& c : cases) {
        const std::string input(c.length, 'z');
        EXPECT_EQ(qv_format("%s", input.c_str()), std::string(c.expected, 'z')) << c.length;
    }
    EXPECT_EQ(qv_format("%d-%s-%.2f", 42, "ab", 1.5), "42-ab-1.50");
}

TEST(QvFormat, SnprintfIsBoundedAndTerminated) {
    char buffer[8];
    EXPECT_EQ(qv_snprintf(buffer, sizeof buffer, "%s", "0123456789"), 10);
    EXPECT_STREQ(buffer, "0123456");
    EXPECT_EQ(qv_snprintf(buffer, sizeof buffer, "%d", 12), 2);
    EXPECT_STREQ(buffer, "12");
}

TEST(QvFormat, ToStringJoinsWithCommasInBraces) {
    struct Case {
        std::vector<std::string> items;
        const char* expected;
    };
    const Case cases[] = {
        {{}, "{}"}, {{"a"}, "{a}"}, {{"a", "b", "c"}, "{a,b,c}"}, {{"", ""}, "{,}"}};
    for (const Case& c : cases)
        EXPECT_EQ(qv_toString(c.items), c.expected);
}

TEST(QvMsgBox, ReachesTheHostWithUtf8Texts) {
    RecordingHost host;
    qv_msgBox(QV_GBKC("错误"), QV_GBKC("找不到节%s，第%d行"), "main", 3);
    qv_msgBoxUTF8("标题 😀", "%s=%d", "值", 9);
    const std::vector<RecordingHost::Call> expected = {
        {"doMsgBoxOnGL", {"错误", "找不到节main，第3行"}},
        {"doMsgBoxOnGL", {"标题 😀", "值=9"}},
    };
    EXPECT_EQ(host.calls, expected);
}
