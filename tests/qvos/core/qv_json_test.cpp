// The JSON writer's exact text for each kind of call, and its nesting limit.

#include "qvos/core/qv_json.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

TEST(QvSimpleJsoWriter, WritesTheExpectedText) {
    struct Case {
        const char* name;
        std::function<void(QvSimpleJsoWriter&)> calls;
        const char* expected;
    };
    // Calls ending in P take a name and write an object member; those ending in A write a bare
    // array element. The first case shows that a new writer has already opened the document
    // object: finishAll alone gives "{\n}".
    const Case cases[] = {
        {"empty document", [](QvSimpleJsoWriter& w) { w.finishAll(); }, "{\n}"},
        {"example with an array",
         [](QvSimpleJsoWriter& w) {
             w.addNumberP("a", 1);
             w.addArrayP("b");
             w.addNumberA(2);
             w.endArray();
             w.finishAll();
         },
         "{\n  \"a\": 1,\n  \"b\": [\n    2\n  ]\n}"},
        {"numbers as a default stream writes them",
         [](QvSimpleJsoWriter& w) {
             w.addArrayP("n");
             // A default stream keeps six significant digits: 1.0 / 60.0 becomes 0.0166667,
             // 123456789 becomes 1.23457e+08, and 60.0 loses its decimal point.
             for (double v : {60.0, 1.5, 1.0 / 60.0, 1e6, -2.5, 0.00001, 123456789.0, 0.0}) {
                 w.addNumberA(v);
             }
             w.endArray();
             w.finishAll();
         },
         "{\n  \"n\": [\n    60,\n    1.5,\n    0.0166667,\n    1e+06,\n    -2.5,\n    1e-05,\n"
         "    1.23457e+08,\n    0\n  ]\n}"},
        {"strings, bools and nulls",
         [](QvSimpleJsoWriter& w) {
             w.addStringP("s", "text 中");
             w.addBoolP("t", true);
             w.addBoolP("f", false);
             w.addNullP("z");
             w.addArrayP("a");
             w.addStringA("x");
             w.addBoolA(false);
             w.addNullA();
             w.endArray();
             w.finishAll();
         },
         "{\n  \"s\": \"text 中\",\n  \"t\": true,\n  \"f\": false,\n  \"z\": null,\n"
         "  \"a\": [\n    \"x\",\n    false,\n    null\n  ]\n}"},
        {"empty containers",
         [](QvSimpleJsoWriter& w) {
             w.addObjectP("o");
             w.endObject();
             // The comma after the closed object is written with the next sibling, so a last
             // element has none.
             w.addArrayP("a");
             w.endArray();
             w.finishAll();
         },
         "{\n  \"o\": {\n  },\n  \"a\": [\n  ]\n}"},
        {"objects in an array",
         [](QvSimpleJsoWriter& w) {
             w.addArrayP("frames");
             w.addObjectA();
             w.addNumberP("x", 1);
             w.endObject();
             // An array as the second element shows that the comma state survives the closed
             // object before it.
             w.addArrayA();
             w.endArray();
             w.endArray();
             w.finishAll();
         },
         "{\n  \"frames\": [\n    {\n      \"x\": 1\n    },\n    [\n    ]\n  ]\n}"},
        {"the popped character decides, not the call",
         [](QvSimpleJsoWriter& w) {
             // endArray closes the object o with a brace, because the writer remembers what was
             // opened. endObject then closes the document, so finishAll is not needed.
             w.addObjectP("o");
             w.endArray();
             w.endObject();
         },
         "{\n  \"o\": {\n  }\n}"},
        {"a quote is copied unescaped", [](QvSimpleJsoWriter& w) { w.addStringP("q", "a\"b"); },
         "{\n  \"q\": \"a\"b\""},
    };
    for (const Case& c : cases) {
        // A new writer for each case, since the text and the open levels build up inside it.
        QvSimpleJsoWriter writer;
        c.calls(writer);
        EXPECT_EQ(writer.getJsonString(), c.expected) << c.name;
        EXPECT_FALSE(writer.hasRefusedNesting()) << c.name;
    }
}

TEST(QvSimpleJsoWriter, NestingBeyondTheLimitIsRefusedAndLeftOut) {
    QvSimpleJsoWriter writer;  // depth 1
    // Starts at 2 because the document object is level 1, so the loop opens 48 arrays and uses up
    // the limit without passing it.
    for (int depth = 2; depth <= QvSimpleJsoWriter::kMaxDepth; ++depth)
        writer.addArrayA();
    EXPECT_FALSE(writer.hasRefusedNesting());
    writer.addNumberA(49);  // at the deepest level the buffer allows

    writer.addArrayA();  // a 50th level: refused together with everything inside it
    writer.addObjectA();
    writer.addNumberP("lost", 1);
    // These two ends belong to the refused opens and must not close a real array. If they did, the
    // number 50 would land two levels further out.
    writer.endObject();
    writer.endArray();
    // The flag stays set after the refused levels have ended.
    EXPECT_TRUE(writer.hasRefusedNesting());

    writer.addNumberA(50);  // back at depth 49
    // One call for each level still open, from 49 down to the document object.
    for (int depth = QvSimpleJsoWriter::kMaxDepth; depth >= 1; --depth)
        writer.finishAll();
    writer.finishAll();  // one close too many: nothing is open, nothing is written

    const std::string text = writer.getJsonString();
    // The full comparison below covers this too, but here a failure says directly that refused
    // content leaked into the text.
    EXPECT_EQ(text.find("lost"), std::string::npos);
    // Model of the expected text: 48 nested arrays inside the document object, two numbers in
    // the innermost one, each line indented two blanks per open container.
    std::string expected = "{";
    // Depth 1 to 48 gives brackets indented by 2 to 96 blanks, matching the arrays opened above.
    for (int depth = 1; depth < QvSimpleJsoWriter::kMaxDepth; ++depth) {
        expected += "\n" + std::string(2 * depth, ' ') + "[";
    }
    // The numbers sit inside 49 open containers, so they are indented by 98 blanks.
    const std::string inner(2 * QvSimpleJsoWriter::kMaxDepth, ' ');
    expected += "\n" + inner + "49,\n" + inner + "50";
    // The closing brackets repeat the indents of the opening ones in reverse, 96 down to 2 blanks.
    for (int depth = QvSimpleJsoWriter::kMaxDepth - 1; depth >= 1; --depth) {
        expected += "\n" + std::string(2 * depth, ' ') + "]";
    }
    // Only one closing brace is expected, so the surplus finishAll must have added nothing.
    expected += "\n}";
    EXPECT_EQ(text, expected);
}
