/*
 * Feeds raw answer bodies to qv_httpParseAnswer and compares the whole field map, so an extra or
 * missing field fails as well as a wrong value.
 */
#include "qvos/core/qv_http_answer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(QvHttpAnswer, LinesBecomeFieldsAsTheServerWroteThem) {
    struct Case {
        const char* what;
        std::string body;
        QvHttpFields fields;
    };
    // The body with a zero byte passes its length, 9, because a plain literal would end at the
    // zero and lose the second field.
    const Case cases[] = {
        {"plain lines", "a=1\nb=2", {{"a", "1"}, {"b", "2"}}},
        {"final line feed", "a=1\n", {{"a", "1"}}},
        {"byte-order mark", "\xEF\xBB\xBFserver_ad=true\n", {{"server_ad", "true"}}},
        {"only a byte-order mark", "\xEF\xBB\xBF", {}},
        {"carriage return kept",
         "server_ad=true\r\nx=1\r\n",
         {{"server_ad", "true\r"}, {"x", "1\r"}}},
        {"value holds =", "k=v=w", {{"k", "v=w"}}},
        {"no =", "lonely\nk=", {{"lonely", ""}, {"k", ""}}},
        {"empty line", "a=1\n\nb=2", {{"a", "1"}, {"", ""}, {"b", "2"}}},
        {"first one wins", "a=1\na=2\na", {{"a", "1"}}},
        {"blanks kept", " a = 1 ", {{" a ", " 1 "}}},
        {"UTF-8 to GBK", "title=\xE7\xB3\x96\xE6\x9E\x9C", {{"title", "\xCC\xC7\xB9\xFB"}}},
        {"zero byte inside",
         std::string("a=x\0y\nb=2", 9),
         {{"a", std::string("x\0y", 3)}, {"b", "2"}}},
        {"empty body", "", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qv_httpParseAnswer(c.body.data(), c.body.size()), c.fields) << c.what;
    }
    // Two bytes that begin a byte-order mark are not skipped.
    const QvHttpFields two = qv_httpParseAnswer("\xEF\xBB", 2);
    // Stops the test on an empty map, since begin() may not be dereferenced then.
    ASSERT_EQ(two.size(), 1u);
    EXPECT_EQ(two.begin()->second, "");
    // A null pointer gives no fields even when the size says otherwise.
    EXPECT_TRUE(qv_httpParseAnswer(nullptr, 5).empty());
}

}  // namespace
