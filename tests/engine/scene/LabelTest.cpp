// Index of this file:
//   Test font
//   Parsing
//   Layout
//   Colour and drawing
//   System fonts

#include "engine/scene/Label.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/font/BMFontConfiguration.h"
#include "engine/render/font/FontAtlas.h"
#include "engine/render/font/FontAtlasCache.h"
#include "engine/render/font/FreeTypeFontAtlas.h"
#include "engine/render/font/SystemFontResolver.h"
#include "engine/render/font/utf8_decode.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineHarness.h"

namespace engine {
namespace {

using testing::EngineHarness;

// [SECTION] Test font
// A hand-written font whose metrics every expected position below is worked out from:
// line height 20, two 64 × 32 pages (the first with a space in its file name), kerning A→V −2
// and V→A −3. Glyph boxes are (left, bottom, right, top) in node space with y up, so a glyph
// on the line whose top is T spans T − yoffset − height .. T − yoffset, and pen + xoffset ..
// pen + xoffset + width.
const char* const kTestFnt =
    "info face=\"Zorblix Test Sans\" size=20 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 "
    "smooth=1 aa=1 padding=1,2,3,4 spacing=1,1 outline=0\n"
    "common lineHeight=20 base=16 scaleW=64 scaleH=32 pages=2 packed=0 alphaChnl=0\n"
    "page id=0 file=\"page zero.png\"\n"
    "page id=1 file=\"t1.png\"\n"
    "chars count=8\n"
    "char id=32    x=0  y=0  width=0  height=0  xoffset=0 yoffset=0 xadvance=5  page=0 chnl=15\n"
    "char id=65    x=0  y=0  width=8  height=10 xoffset=1 yoffset=4 xadvance=10 page=0 chnl=15\n"
    "char id=66    x=8  y=0  width=9  height=12 xoffset=0 yoffset=2 xadvance=11 page=0 chnl=15\n"
    "char id=86    x=20 y=0  width=10 height=10 xoffset=0 yoffset=4 xadvance=10 page=0 chnl=15\n"
    "char id=67    x=0  y=16 width=8  height=10 xoffset=1 yoffset=4 xadvance=9  page=1 chnl=15\n"
    "char id=233   x=10 y=0  width=8  height=14 xoffset=1 yoffset=0 xadvance=9  page=1 chnl=15\n"
    "char id=20013 x=20 y=0  width=16 height=16 xoffset=0 yoffset=2 xadvance=18 page=1 chnl=15\n"
    "char id=65533 x=40 y=0  width=10 height=12 xoffset=1 yoffset=3 xadvance=12 page=1 chnl=15\n"
    "kernings count=2\n"
    "kerning first=65 second=86 amount=-2\n"
    "kerning first=86 second=65 amount=-3\n";

// The string is built on the first call and kept, so the returned reference stays valid for later
// callers.
const std::string& dataDir() {
    static const std::string dir = std::string(ZORBLIX_TEST_DATA_DIR) + "/label/";
    return dir;
}

void writePage(const std::string& path, int width, int height) {
    // Opaque texels where the glyphs are, transparent elsewhere (what the pixels look like
    // does not matter on the null back end; that the page has alpha does).
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4, 0);
    for (int y = 0; y < height / 2; ++y) {
        for (int x = 0; x < width; ++x) {
            // Four bytes per texel, rows stored one after another: the texel at (3, 2) of a 64
            // wide page starts at byte (2 · 64 + 3) · 4 = 524.
            unsigned char* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = p[1] = p[2] = p[3] = 255;
        }
    }
    Image image;
    // A failed ASSERT leaves only this helper; writeTestFonts carries on with its next step.
    ASSERT_TRUE(image.initWithRawData(pixels.data(), width, height));
    ASSERT_TRUE(image.saveToFile(path, false)) << path;
}

// Written once per process into the build tree. Every write is atomic and the contents are
// fixed, so test processes running side by side never see a partial file.
void writeTestFonts() {
    FileUtils* files = FileUtils::getInstance();
    // The folder has to exist before the files are written into it.
    ASSERT_TRUE(files->createDirectory(dataDir() + "fonts"));
    ASSERT_TRUE(files->writeStringToFile(kTestFnt, dataDir() + "fonts/test.fnt"));
    // The names and the 64 × 32 size must match the page and common lines of kTestFnt, or the
    // atlas would not fit the glyph rectangles.
    writePage(dataDir() + "fonts/page zero.png", 64, 32);
    writePage(dataDir() + "fonts/t1.png", 64, 32);
    // A font whose page picture is missing.
    ASSERT_TRUE(files->writeStringToFile(
        "common lineHeight=20 base=16 scaleW=64 scaleH=32 pages=1\n"
        "page id=0 file=\"nowhere.png\"\n"
        "char id=65 x=0 y=0 width=8 height=10 xoffset=1 yoffset=4 xadvance=10 page=0\n",
        dataDir() + "fonts/nopage.fnt"));
}

// The edges of a glyph quad, in the order in which the expected tables list them.
struct Box {
    float left, bottom, right, top;
};

// Lets a failed comparison print the edges as numbers.
std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.left << ", " << b.bottom << ", " << b.right << ", " << b.top << ")";
}

// Exact comparison of floats works here because the expected edges are whole or half numbers,
// which a float holds without rounding.
bool operator==(const Box& a, const Box& b) {
    return a.left == b.left && a.bottom == b.bottom && a.right == b.right && a.top == b.top;
}

// Reads two opposite corners only; sameBoxes checks that the other two agree with them.
Box boxOf(const Quad& q) {
    return {q.bl.position.x, q.bl.position.y, q.tr.position.x, q.tr.position.y};
}

// Also checks that the quad is an upright rectangle.
::testing::AssertionResult sameBoxes(const std::vector<Quad>& quads,
                                     const std::vector<Box>& expected) {
    // Sizes are compared first, so the loop can index both vectors with the same i.
    if (quads.size() != expected.size()) {
        return ::testing::AssertionFailure()
               << quads.size() << " quads, expected " << expected.size();
    }
    for (size_t i = 0; i < quads.size(); ++i) {
        const Quad& q = quads[i];
        const Box got = boxOf(q);
        const Box& want = expected[i];
        // The top-left and bottom-right corners must lie on the edges given by the other two. A
        // rotated, skewed or flipped quad would otherwise pass if its two diagonal corners
        // happened to match.
        const bool upright = q.tl.position == Vec2(got.left, got.top) &&
                             q.br.position == Vec2(got.right, got.bottom);
        if (!upright || !(got == want)) {
            return ::testing::AssertionFailure()
                   << "quad " << i << ": " << got << ", expected " << want
                   << (upright ? "" : " (not an upright rectangle)");
        }
    }
    return ::testing::AssertionSuccess();
}

// The fixture. The harness is a member, so it exists before SetUp runs and is destroyed only after
// TearDown.
class LabelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { writeTestFonts(); }

    void SetUp() override {
        // Replaces the whole search path list, so "fonts/test.fnt" is looked up under dataDir().
        FileUtils::getInstance()->setSearchPaths({dataDir()});
        scene_ = Scene::create();
        harness_.runScene(scene_);
    }
    // Runs while harness_ is still alive, so the cached atlases are released before the engine
    // goes away. Destroying the FileUtils instance keeps this test's search path out of the next
    // test.
    void TearDown() override {
        FontAtlasCache::purge();
        FileUtils::destroyInstance();
    }

    // A label whose node space is world space: anchored at its bottom-left corner at (0, 0).
    Label* bmLabel(const std::string& text, TextHAlignment h = TextHAlignment::LEFT,
                   float maxLineWidth = 0.f) {
        Label* label = Label::createWithBMFont("fonts/test.fnt", text, h, maxLineWidth);
        // With the anchor at the corner and no position set, the glyph positions can be read
        // straight as pen positions. The default anchor is the middle, which would shift world
        // positions by half the content size.
        label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        return label;
    }

    EngineHarness harness_;
    Scene* scene_ = nullptr;
};

// [SECTION] Parsing

TEST_F(LabelTest, ParsesEveryLineKindOfTheTextFormat) {
    BMFontConfiguration* config = BMFontConfiguration::getOrLoad("fonts/test.fnt");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->getFace(), "Zorblix Test Sans");
    EXPECT_EQ(config->getFontSize(), 20);
    // The getter returns a pointer to four ints, so the vector is built from the range to compare
    // all of them in one go.
    EXPECT_EQ(std::vector<int>(config->getPadding(), config->getPadding() + 4),
              (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(std::vector<int>(config->getSpacing(), config->getSpacing() + 2),
              (std::vector<int>{1, 1}));
    EXPECT_EQ(config->getLineHeight(), 20);
    EXPECT_EQ(config->getBase(), 16);
    EXPECT_EQ(config->getScaleW(), 64);
    EXPECT_EQ(config->getScaleH(), 32);
    const std::string folder = FileUtils::getInstance()->fullPathForFilename("fonts/test.fnt");
    // Keeps everything up to and including the last slash. Page names in a font file are relative
    // to the folder of that file, not to the search path.
    const std::string base = folder.substr(0, folder.rfind('/') + 1);
    EXPECT_EQ(config->getPageFiles(),
              (std::vector<std::string>{base + "page zero.png", base + "t1.png"}));
    EXPECT_EQ(config->getChars().size(), 8u);
    const BMFontConfiguration::Char* b = config->getChar(U'B');
    ASSERT_NE(b, nullptr);
    EXPECT_EQ((std::vector<int>{b->x, b->y, b->width, b->height, b->xoffset, b->yoffset,
                                b->xadvance, b->page, b->chnl}),
              (std::vector<int>{8, 0, 9, 12, 0, 2, 11, 0, 15}));
    // 0x4E2D is 20013, the id used in the font text.
    const BMFontConfiguration::Char* zhong = config->getChar(0x4E2D);
    ASSERT_NE(zhong, nullptr);
    EXPECT_EQ(zhong->page, 1);
    EXPECT_EQ(config->getChar(U'Z'), nullptr);
    EXPECT_EQ(config->getKerningCount(), 2u);
    // A pair is ordered: A before V gives -2 and V before A gives -3. A pair the font does not
    // list counts as 0.
    EXPECT_EQ(config->getKerning(U'A', U'V'), -2);
    EXPECT_EQ(config->getKerning(U'V', U'A'), -3);
    EXPECT_EQ(config->getKerning(U'A', U'B'), 0);
    // Parsed once, cached by path.
    EXPECT_EQ(BMFontConfiguration::getOrLoad("fonts/test.fnt"), config);
}

TEST_F(LabelTest, IgnoresUnknownTagsKeysAndWordsAndAcceptsCrLf) {
    std::string error;
    BMFontConfiguration* config = BMFontConfiguration::createWithString(
        "info face=\"A B\" size=-24 futureKey=\"x y\" bareword\r\n"
        "common lineHeight=30 base=24 scaleW=0 scaleH=0 pages=1\r\n"
        "newTag whatever=1,2,3\r\n"
        "page id=0 file=p.png\r\n"
        "char id=65 x=1000 y=2000 width=8 height=10 xadvance=10 page=0 letter=\"A\"\r\n",
        "dir/", &error);
    ASSERT_NE(config, nullptr) << error;
    EXPECT_EQ(config->getFace(), "A B");
    // A negative size is kept with its sign.
    EXPECT_EQ(config->getFontSize(), -24);
    EXPECT_EQ(config->getLineHeight(), 30);
    // The file name is unquoted and last on its line, so a carriage return left over from the line
    // ending would show up at the end of this string. The folder passed to createWithString is put
    // in front of it.
    EXPECT_EQ(config->getPageFiles(), std::vector<std::string>{"dir/p.png"});
    // Without scaleW/scaleH the page size is unknown, so rectangles are not bounded.
    ASSERT_NE(config->getChar(U'A'), nullptr);
    EXPECT_EQ(config->getChar(U'A')->x, 1000);
}

TEST_F(LabelTest, MalformedFilesFailWithTheLineThatBrokeThem) {
    const std::string common = "common lineHeight=20 base=16 scaleW=64 scaleH=32 pages=1\n";
    const std::string page = "page id=0 file=\"p.png\"\n";
    const std::string charA =
        "char id=65 x=0 y=0 width=8 height=10 xoffset=1 yoffset=4 xadvance=10 page=0\n";
    struct Case {
        const char* name;
        std::string text;
        const char* errorPart;
    };
    // The page bounds fail by sums: x 60 + width 8 = 68 on a page 64 wide, and y 30 + height 10 =
    // 40 on one 32 high. Id 1114112 is 0x110000, one above the last Unicode code point. The binary
    // sample passes its length of 8 explicitly because it contains zero bytes, at which a plain C
    // string would end.
    const Case cases[] = {
        {"empty file", "", "no common"},
        {"no common line", page + charA, "no common"},
        {"no page", common + charA, "no page"},
        {"letter in a number", common + page + "char id=65 x=1O y=0 width=8 height=10 page=0\n",
         "line 3"},
        {"empty number", common + "page id= file=\"p.png\"\n", "line 2"},
        {"number too large", common + page + "char id=65 xadvance=99999999999 page=0\n", "line 3"},
        {"unterminated quote", common + "page id=0 file=\"p.png\n", "line 2"},
        {"page without id", common + "page file=\"p.png\"\n", "line 2"},
        {"page without file", common + "page id=0\n", "line 2"},
        {"page twice", common + page + page, "line 3"},
        {"page beyond the count", common + "page id=1 file=\"p.png\"\n", "page 1"},
        {"page missing in between",
         "common lineHeight=20 base=16 scaleW=64 scaleH=32 pages=2\n" + page, "page 1 is missing"},
        {"char on an undeclared page", common + page + "char id=65 width=8 height=10 page=1\n",
         "line 3"},
        {"char outside the page", common + page + "char id=65 x=60 y=0 width=8 height=10 page=0\n",
         "line 3"},
        {"char below the page", common + page + "char id=65 x=0 y=30 width=8 height=10 page=0\n",
         "line 3"},
        {"negative width", common + page + "char id=65 x=0 y=0 width=-8 height=10 page=0\n",
         "line 3"},
        {"char without id", common + page + "char x=0 y=0 width=8 height=10 page=0\n", "line 3"},
        {"char id beyond Unicode", common + page + "char id=1114112 page=0\n", "line 3"},
        {"zero line height", "common lineHeight=0 base=16 scaleW=64 scaleH=32 pages=1\n" + page,
         "line 1"},
        {"three paddings", "info padding=1,2,3\n" + common + page, "line 1"},
        {"kerning without amount", common + page + charA + "kerning first=65 second=66\n",
         "line 4"},
        {"bad kerning amount", common + page + charA + "kerning first=65 second=66 amount=x\n",
         "line 4"},
        {"bad chars count", common + page + "chars count=many\n" + charA, "line 3"},
        {"binary format", std::string("BMF\x03\x01\x00\x00\x00", 8), "binary"},
        {"XML format", "<?xml version=\"1.0\"?>\n<font></font>\n", "XML"},
    };
    for (const Case& c : cases) {
        std::string error;
        // EXPECT is used for both checks so that one failing case does not hide those after it.
        BMFontConfiguration* config = BMFontConfiguration::createWithString(c.text, "", &error);
        EXPECT_EQ(config, nullptr) << c.name;
        EXPECT_NE(error.find(c.errorPart), std::string::npos)
            << c.name << ": error \"" << error << "\" lacks \"" << c.errorPart << "\"";
    }
}

TEST_F(LabelTest, EveryTruncationOfAFontLoadsConsistentlyOrFails) {
    const std::string text = kTestFnt;
    // The bound is inclusive: length 0 is the empty file and text.size() the complete font.
    for (size_t length = 0; length <= text.size(); ++length) {
        std::string error;
        BMFontConfiguration* config =
            BMFontConfiguration::createWithString(text.substr(0, length), "", &error);
        // A refused text must come with a message. A cut may also fall inside a number, for
        // example turning xadvance=10 into xadvance=1, and still leave a line that parses, so the
        // test asks for consistency and not for exact values.
        if (!config) {
            EXPECT_FALSE(error.empty()) << "length " << length;
            continue;
        }
        // Whatever loaded is usable: pages exist and every glyph lies on one, inside it.
        ASSERT_EQ(config->getPageFiles().size(), 2u) << "length " << length;
        for (const auto& entry : config->getChars()) {
            const BMFontConfiguration::Char& c = entry.second;
            EXPECT_TRUE(c.page >= 0 && c.page < 2 && c.x + c.width <= 64 && c.y + c.height <= 32)
                << "length " << length << ", char " << entry.first;
        }
    }
}

TEST_F(LabelTest, MissingFontOrPagePictureGivesALabelThatDrawsNothing) {
    // Two ways to fail: the font file itself is absent, or it parses but its page picture cannot
    // be loaded. Both must give a label without an atlas, not a null label.
    for (const char* file : {"fonts/absent.fnt", "fonts/nopage.fnt"}) {
        Label* label = Label::createWithBMFont(file, "AB");
        ASSERT_NE(label, nullptr) << file;
        EXPECT_EQ(label->getFontAtlas(), nullptr) << file;
        EXPECT_TRUE(label->getGlyphQuads().empty()) << file;
        EXPECT_EQ(label->getContentSize(), Size::ZERO) << file;
        scene_->addChild(label);
    }
    // The labels are in the scene by now, so this also shows that a frame can visit them without
    // an atlas.
    harness_.step();
    EXPECT_TRUE(harness_.drawCalls().empty());
}

// [SECTION] Layout

TEST_F(LabelTest, LaysOutGlyphsFromTheFontMetrics) {
    // How a box is worked out, for "A" on a single line: pen 0 + xoffset 1 = 1 on the left, 1 +
    // width 8 = 9 on the right, line top 20 - yoffset 4 = 16 at the top, and 16 - height 10 = 6 at
    // the bottom. The content height is 20 for each line.
    struct Case {
        const char* name;
        std::string text;
        TextHAlignment h;
        float maxLineWidth;
        int lines;
        Size content;
        std::vector<Box> boxes;
    };
    using H = TextHAlignment;
    // Spaces move the pen but give no box. An empty line gives no box either, yet still takes its
    // 20 units of height. For alignment, the line "A" (10) below "AB" (21) is shifted by (21 - 10)
    // / 2 = 5.5 when centred, so its left edge goes from 1 to 6.5; aligned right it is shifted by
    // 11, to 12. A limit of 0 means no wrapping.
    const Case cases[] = {
        // A at pen 0; V at 10 − 2 (kerning); B at 18; width = pen after B (29).
        {"kerning A-V",
         "AVB",
         H::LEFT,
         0,
         1,
         {29, 20},
         {{1, 6, 9, 16}, {8, 6, 18, 16}, {18, 6, 27, 18}}},
        // V at 0, A at 10 − 3; width = A's advance end 7 + 10 = 17.
        {"kerning V-A", "VA", H::LEFT, 0, 1, {17, 20}, {{0, 6, 10, 16}, {8, 6, 16, 16}}},
        {"leading space counts", " A", H::LEFT, 0, 1, {15, 20}, {{6, 6, 14, 16}}},
        {"trailing spaces do not", "A  ", H::LEFT, 0, 1, {10, 20}, {{1, 6, 9, 16}}},
        // Line tops at 40 and 20; the first line is 21 wide, the second 10.
        {"hard break left",
         "AB\nA",
         H::LEFT,
         0,
         2,
         {21, 40},
         {{1, 26, 9, 36}, {10, 26, 19, 38}, {1, 6, 9, 16}}},
        {"hard break centre",
         "AB\nA",
         H::CENTER,
         0,
         2,
         {21, 40},
         {{1, 26, 9, 36}, {10, 26, 19, 38}, {6.5f, 6, 14.5f, 16}}},
        {"hard break right",
         "AB\nA",
         H::RIGHT,
         0,
         2,
         {21, 40},
         {{1, 26, 9, 36}, {10, 26, 19, 38}, {12, 6, 20, 16}}},
        {"empty line between", "A\n\nA", H::LEFT, 0, 3, {10, 60}, {{1, 46, 9, 56}, {1, 6, 9, 16}}},
        // The second A would end at 36: the line breaks at the space into two lines of 21.
        {"wrap at space",
         "AB AB",
         H::LEFT,
         25,
         2,
         {21, 40},
         {{1, 26, 9, 36}, {10, 26, 19, 38}, {1, 6, 9, 16}, {10, 6, 19, 18}}},
        // A word wider than the limit is broken between characters.
        {"wrap by characters",
         "ABABAB",
         H::LEFT,
         25,
         3,
         {21, 60},
         {{1, 46, 9, 56},
          {10, 46, 19, 58},
          {1, 26, 9, 36},
          {10, 26, 19, 38},
          {1, 6, 9, 16},
          {10, 6, 19, 18}}},
        // "A" | "BB" (22 wide) | "B": a space break first, then a character break.
        {"space then character breaks",
         "A BBB",
         H::LEFT,
         25,
         3,
         {22, 60},
         {{1, 46, 9, 56}, {0, 26, 9, 38}, {11, 26, 20, 38}, {0, 6, 9, 18}}},
        // Wrapped lines are aligned each on its own: "A" (10) under "BB" (22) centred.
        {"wrapped and centred",
         "BB A",
         H::CENTER,
         25,
         2,
         {22, 40},
         {{0, 26, 9, 38}, {11, 26, 20, 38}, {7, 6, 15, 16}}},
    };
    for (const Case& c : cases) {
        Label* label = bmLabel(c.text, c.h, c.maxLineWidth);
        EXPECT_EQ(label->getStringNumLines(), c.lines) << c.name;
        EXPECT_EQ(label->getContentSize(), c.content) << c.name;
        // The texts in the table use glyphs of page 0 only, so the quads come in reading order and
        // can be compared one by one.
        EXPECT_TRUE(sameBoxes(label->getGlyphQuads(), c.boxes)) << c.name;
    }
}

TEST_F(LabelTest, DimensionsFixTheBoxAndPlaceTheTextInIt) {
    // The centred case: (100 - 10) / 2 = 45 plus xoffset 1 gives a left edge of 46, and (60 - 20)
    // / 2 = 20 plus the 6 between line bottom and glyph gives 26. At the top the line spans 40 to
    // 60, so the glyph starts at 46.
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        Box a;
    };
    using H = TextHAlignment;
    using V = TextVAlignment;
    // "A" (10 wide, one 20-high line) in a 100 × 60 box.
    const Case cases[] = {
        {H::LEFT, V::TOP, {1, 46, 9, 56}},
        {H::CENTER, V::CENTER, {46, 26, 54, 36}},
        {H::RIGHT, V::BOTTOM, {91, 6, 99, 16}},
    };
    for (const Case& c : cases) {
        Label* label = bmLabel("A");
        label->setDimensions(100, 60);
        label->setAlignment(c.h, c.v);
        EXPECT_EQ(label->getContentSize(), Size(100, 60));
        EXPECT_TRUE(sameBoxes(label->getGlyphQuads(), {c.a}))
            << static_cast<int>(c.h) << "/" << static_cast<int>(c.v);
    }
    // The dimension width also wraps, and wins over the maximum line width.
    Label* wrapped = bmLabel("AB AB", TextHAlignment::LEFT, 1000);
    // The width of 25 becomes the content width, although the longest line is just 21 wide. A
    // height of 0 leaves the height to the text: two lines of 20.
    wrapped->setDimensions(25, 0);
    EXPECT_EQ(wrapped->getStringNumLines(), 2);
    EXPECT_EQ(wrapped->getContentSize(), Size(25, 40));
}

TEST_F(LabelTest, LineBreakWithoutSpaceBreaksAtTheLastFittingCharacter) {
    // A (10), the space (5) and the first B (11) add up to 26, so the limit of 25 is passed at the
    // first B.
    Label* label = bmLabel("A BB", TextHAlignment::LEFT, 25);
    EXPECT_EQ(label->getStringNumLines(), 2);  // "A" | "BB"
    label->setLineBreakWithoutSpace(true);
    // "A B" is 26 wide: "A " | "BB".
    ASSERT_EQ(label->getStringNumLines(), 2);
    // The space that ends the first line leaves no quad, so three boxes are expected. The second
    // line starts again at pen 0, with its second B at pen 11.
    EXPECT_TRUE(
        sameBoxes(label->getGlyphQuads(), {{1, 26, 9, 36}, {0, 6, 9, 18}, {11, 6, 20, 18}}));
}

TEST_F(LabelTest, SetStringAndWidthChangesLayOutAgain) {
    Label* label = bmLabel("A");
    EXPECT_EQ(label->getContentSize(), Size(10, 20));
    label->setString("AB AB");
    EXPECT_EQ(label->getString(), "AB AB");
    // 21 for "AB", 5 for the space and 21 again make 47. No frame is stepped in this test, so the
    // getters themselves must reflect the change just made.
    EXPECT_EQ(label->getContentSize(), Size(47, 20));
    label->setMaxLineWidth(25);
    EXPECT_EQ(label->getContentSize(), Size(21, 40));
    // Setting 0 removes the limit, and the text goes back to one line.
    label->setMaxLineWidth(0);
    EXPECT_EQ(label->getStringNumLines(), 1);
    label->setString("");
    // An empty string has no lines at all, so the height is 0 and not one line height.
    EXPECT_EQ(label->getStringNumLines(), 0);
    EXPECT_EQ(label->getContentSize(), Size::ZERO);
    EXPECT_TRUE(label->getGlyphQuads().empty());
}

TEST_F(LabelTest, DecodesUtf8AndReplacesIllFormedBytes) {
    // Expected code points from Python's bytes.decode("utf-8", "replace").
    struct Case {
        std::string bytes;
        std::u32string codes;
    };
    // A sequence cut short gives one U+FFFD for the bytes that were valid so far, and the next
    // character is kept: E4 B8 followed by A yields U+FFFD and A. Sequences that can never be
    // valid give one for each byte: C0 AF and E0 80 80 are overlong, ED A0 80 would be the
    // surrogate U+D800, and F4 90 80 80 would be U+110000. Some literals are split because a
    // following A or B would otherwise be read as another hex digit.
    const Case cases[] = {
        {"\xc3\xa9\xe4\xb8\xad", {0xE9, 0x4E2D}},
        {"\xf0\x9f\x98\x80", {0x1F600}},
        {"A\xff"
         "B",
         {U'A', 0xFFFD, U'B'}},
        {"\x80", {0xFFFD}},
        {"\xe4\xb8"
         "A",
         {0xFFFD, U'A'}},
        {"\xf0\x9f\x98", {0xFFFD}},
        {"\xc0\xaf", {0xFFFD, 0xFFFD}},
        {"\xe0\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD}},
        {"\xed\xa0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},
        {"\xf4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
        {"\xe4\xb8\xad"
         "B",
         {0x4E2D, U'B'}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeUtf8(c.bytes), c.codes) << ::testing::PrintToString(c.bytes);
    }
}

TEST_F(LabelTest, MultiByteAndReplacedCharactersDrawTheirGlyphs) {
    // é at pen 0 (top 20, 14 high); 中 at pen 9 (top 18, 16 high).
    Label* label = bmLabel("\xc3\xa9\xe4\xb8\xad");
    // The length counts code points: these are two characters in five bytes.
    EXPECT_EQ(label->getStringLength(), 2);
    // The advances 9 and 18 add up to 27.
    EXPECT_EQ(label->getContentSize(), Size(27, 20));
    EXPECT_TRUE(sameBoxes(label->getGlyphQuads(), {{1, 6, 9, 20}, {9, 2, 25, 18}}));

    // The stray byte shows as U+FFFD (page 1, at x = 40): A | U+FFFD at pen 10 | B at pen 22;
    // page 0's glyphs come first.
    label->setString(
        "A\xff"
        "B");
    // This reference looks into the label, so it is used only until the next setString, which lays
    // the text out again.
    const std::vector<Quad>& quads = label->getGlyphQuads();
    // The third box is U+FFFD: pen 10 + xoffset 1 = 11 to 21 across, and 20 - yoffset 3 = 17 down
    // to 17 - 12 = 5. B follows at pen 10 + 12 = 22, although its quad comes before it in the
    // list.
    ASSERT_TRUE(sameBoxes(quads, {{1, 6, 9, 16}, {22, 6, 31, 18}, {11, 5, 21, 17}}));
    EXPECT_FLOAT_EQ(quads[2].tl.u, 40.f / 64.f);
    // Characters the font lacks take no room.
    label->setString("AZB");
    // Z is a valid character that the font does not have, so no replacement glyph is drawn and B
    // sits at pen 10, directly after A. Only ill-formed bytes turn into U+FFFD.
    EXPECT_TRUE(sameBoxes(label->getGlyphQuads(), {{1, 6, 9, 16}, {10, 6, 19, 18}}));
}

TEST_F(LabelTest, TextureCoordinatesComeFromTheGlyphRectanglesAndImageOffset) {
    struct Case {
        // The offset is in texels and moves the whole rectangle: with (4, 2) the left edge goes
        // from 0 to 4, the right from 8 to 12, the top from 16 to 18 and the bottom from 26 to 28.
        Vec2 offset;
        float u0, v0, u1, v1;
    };
    // 'C' sits at (0, 16), 8 × 10, on a 64 × 32 page; v = 0 is the top row.
    const Case cases[] = {
        {{0, 0}, 0.f, 16.f / 32, 8.f / 64, 26.f / 32},
        {{4, 2}, 4.f / 64, 18.f / 32, 12.f / 64, 28.f / 32},
    };
    for (const Case& c : cases) {
        Label* label =
            Label::createWithBMFont("fonts/test.fnt", "C", TextHAlignment::LEFT, 0, c.offset);
        ASSERT_EQ(label->getGlyphQuads().size(), 1u);
        const Quad& q = label->getGlyphQuads()[0];
        // Top-left and bottom-right are enough to define the rectangle; the other two corners are
        // checked as well, because swapped coordinates there would twist the picture.
        EXPECT_FLOAT_EQ(q.tl.u, c.u0);
        EXPECT_FLOAT_EQ(q.tl.v, c.v0);
        EXPECT_FLOAT_EQ(q.br.u, c.u1);
        EXPECT_FLOAT_EQ(q.br.v, c.v1);
        EXPECT_FLOAT_EQ(q.bl.u, c.u0);
        EXPECT_FLOAT_EQ(q.bl.v, c.v1);
        EXPECT_FLOAT_EQ(q.tr.u, c.u1);
        EXPECT_FLOAT_EQ(q.tr.v, c.v0);
        // The offset moves the picture, not the glyph.
        EXPECT_EQ(boxOf(q), (Box{1, 6, 9, 16}));
    }
}

// [SECTION] Colour and drawing

TEST_F(LabelTest, ColourAndOpacityReachTheVertexColours) {
    // The label hangs below a node of its own so that the second half of the test can change the
    // parent's colour and opacity.
    Node* parent = Node::create();
    scene_->addChild(parent);
    Label* label = bmLabel("AB");
    parent->addChild(label);
    // Pages have premultiplied alpha, so the colour is scaled by the opacity:
    // 200 · 128 / 255 = 100, 100 · 128 / 255 = 50, 50 · 128 / 255 = 25.
    label->setColor(Color3B{200, 100, 50});
    label->setOpacity(128);
    for (const Quad& q : label->getGlyphQuads()) {
        // All four corners are checked, since a vertex with another colour would show as a
        // gradient.
        for (const Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
            EXPECT_EQ(v->color, Color4B(100, 50, 25, 128));
        }
    }
    // A new text keeps the colour.
    label->setString("ABA");
    // Index 2 is the glyph the new text added, so its colour must have been applied by the new
    // layout.
    ASSERT_EQ(label->getGlyphQuads().size(), 3u);
    EXPECT_EQ(label->getGlyphQuads()[2].tr.color, Color4B(100, 50, 25, 128));

    // Cascading from the parent: opacity 255 · 51 / 255 = 51; colour (200, 100, 50) × (0, 255,
    // 255).
    label->setOpacity(255);
    // Cascading is switched on at the parent; the values set on it afterwards are then multiplied
    // into those of the label.
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    parent->setOpacity(51);
    parent->setColor(Color3B{0, 255, 255});
    // 100 · 51 / 255 = 20, 50 · 51 / 255 = 10.
    EXPECT_EQ(label->getGlyphQuads()[0].bl.color, Color4B(0, 20, 10, 51));
    harness_.step();
    ASSERT_FALSE(harness_.drawCalls().empty());
    EXPECT_EQ(harness_.drawCalls()[0].quads[0].tl.color, Color4B(0, 20, 10, 51));
}

TEST_F(LabelTest, DrawsOneCallPerPageInWorldSpace) {
    // "ACA": A at pen 0 and 19 on page 0, C at pen 10 on page 1; content 29 × 20.
    Label* label = Label::createWithBMFont("fonts/test.fnt", "ACA");
    label->setPosition(100, 200);  // anchor in the middle: node origin at (85.5, 190)
    scene_->addChild(label);
    harness_.step();
    const auto& calls = harness_.drawCalls();
    // Two calls, not three: the quads are submitted page by page, so both A glyphs share a call
    // although C stands between them in the text.
    ASSERT_EQ(calls.size(), 2u);
    FontAtlas* atlas = label->getFontAtlas();
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(atlas->getPageCount(), 2u);
    EXPECT_EQ(calls[0].state.texture, atlas->getPageTexture(0)->getName());
    EXPECT_EQ(calls[1].state.texture, atlas->getPageTexture(1)->getName());
    EXPECT_NE(calls[0].state.texture, calls[1].state.texture);
    EXPECT_EQ(calls[0].state.blend, BlendFunc::ALPHA_PREMULTIPLIED);
    // World positions are the node positions plus (85.5, 190): the first A has its left edge at 1
    // + 85.5 = 86.5, the second at 19 + 1 + 85.5 = 105.5.
    EXPECT_TRUE(sameBoxes(calls[0].quads, {{86.5f, 196, 94.5f, 206}, {105.5f, 196, 113.5f, 206}}));
    EXPECT_TRUE(sameBoxes(calls[1].quads, {{96.5f, 196, 104.5f, 206}}));

    // Nothing changed: no new layout, same output.
    const unsigned layouts = label->getLayoutCount();
    harness_.step(3);
    EXPECT_EQ(label->getLayoutCount(), layouts);
    ASSERT_EQ(harness_.drawCalls().size(), 2u);
    // Moving re-transforms without laying out again.
    label->setPosition(110, 200);
    harness_.step();
    EXPECT_EQ(label->getLayoutCount(), layouts);
    // The label moved 10 to the right, so the left edge goes from 86.5 to 96.5.
    EXPECT_FLOAT_EQ(harness_.drawCalls()[0].quads[0].bl.position.x, 96.5f);

    // A chosen blend function replaces the texture's.
    label->setBlendFunc(BlendFunc::ADDITIVE);
    harness_.step();
    EXPECT_EQ(harness_.drawCalls()[0].state.blend, BlendFunc::ADDITIVE);
}

TEST_F(LabelTest, LabelsOfOneFontShareTheirAtlasAndBatchOnOnePage) {
    Label* first = Label::createWithBMFont("fonts/test.fnt", "AB");
    Label* second = Label::createWithBMFont("fonts/test.fnt", "BA");
    EXPECT_EQ(first->getFontAtlas(), second->getFontAtlas());
    scene_->addChild(first);
    scene_->addChild(second);
    harness_.step();
    // A and B both lie on page 0, and the two labels share texture, blend function and z, so their
    // 2 + 2 quads fit into one call.
    ASSERT_EQ(harness_.drawCalls().size(), 1u);
    EXPECT_EQ(harness_.drawCalls()[0].quads.size(), 4u);
}

// [SECTION] System fonts

bool fileExists(const std::string& path) {
    // Opens the file for reading, so a file that exists but cannot be read counts as missing too.
    return std::ifstream(path).good();
}

TEST_F(LabelTest, FontNamesResolveToInstalledFontFiles) {
    // The invented family must still resolve to some file, so the machine running this test needs
    // at least one font installed.
    for (const char* name : {"Arial", "No Such Family Zorblix", "DejaVu Sans"}) {
        const std::string path = SystemFontResolver::resolve(name);
        EXPECT_FALSE(path.empty()) << name;
        EXPECT_TRUE(fileExists(path)) << name << " -> " << path;
    }
    // A font file path is used as it is.
    const std::string arial = SystemFontResolver::resolve("Arial");
    Label* label = Label::createWithSystemFont("Hi", arial, 20);
    // The cast gives null for a missing atlas or one of another kind, and the ASSERT stops the
    // test before it is used.
    auto* atlas = dynamic_cast<FreeTypeFontAtlas*>(label->getFontAtlas());
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->getFontFile(), arial);
}

TEST_F(LabelTest, SystemFontLabelHasPlausibleSizeAndOneQuadPerGlyph) {
    Label* small = Label::createWithSystemFont("Hello", "Arial", 24);
    Label* large = Label::createWithSystemFont("Hello", "Arial", 48);
    for (Label* label : {small, large}) {
        ASSERT_NE(label->getFontAtlas(), nullptr);
        // The two l's are separate quads: the count follows the characters of the text, not the
        // distinct glyphs.
        EXPECT_EQ(label->getGlyphQuads().size(), 5u);
        EXPECT_EQ(label->getStringNumLines(), 1);
    }
    const Size s = small->getContentSize();
    const Size l = large->getContentSize();
    // A line is somewhat taller than the em; five letters are a few ems wide.
    EXPECT_GE(s.height, 24.f);
    EXPECT_LE(s.height, 48.f);
    EXPECT_GT(s.width, 24.f);
    EXPECT_LT(s.width, 5 * 24.f);
    // Doubling the font size would double the width if glyphs scaled exactly. A factor of 1.6
    // leaves room for rounding to whole pixels.
    EXPECT_GT(l.width, 1.6f * s.width);
    EXPECT_GT(l.height, 1.6f * s.height);
    EXPECT_EQ(small->getSystemFontName(), "Arial");
    EXPECT_EQ(small->getSystemFontSize(), 24.f);
}

TEST_F(LabelTest, SystemFontGlyphsAreWhiteWithAlphaInTheAtlas) {
    Label* label = Label::createWithSystemFont("Hello", "Arial", 32);
    auto* atlas = dynamic_cast<FreeTypeFontAtlas*>(label->getFontAtlas());
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(atlas->getPageCount(), 1u);
    const std::vector<unsigned char>& texels = atlas->getPageTexels(0);
    // Pages are square, so the one side length converts both u and v to texels.
    const int side = atlas->getPageSide();
    for (const Quad& q : label->getGlyphQuads()) {
        // The quad's texture rectangle in texels holds ink, all of it premultiplied white.
        const int x0 = static_cast<int>(q.tl.u * side + 0.5f);
        // Adding 0.5 before the cast rounds to the nearest texel; a plain cast would turn 11.9999
        // into 11.
        const int y0 = static_cast<int>(q.tl.v * side + 0.5f);
        const int x1 = static_cast<int>(q.br.u * side + 0.5f);
        const int y1 = static_cast<int>(q.br.v * side + 0.5f);
        // Has to hold before the loops below, which index the page texels with these bounds.
        ASSERT_TRUE(x0 < x1 && y0 < y1 && x1 <= side && y1 <= side);
        // The quad is as wide in node units as its rectangle is in texels, so glyphs are drawn
        // without scaling.
        EXPECT_FLOAT_EQ(q.tr.position.x - q.tl.position.x, static_cast<float>(x1 - x0));
        int ink = 0;
        bool white = true;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const unsigned char* p = &texels[(static_cast<size_t>(y) * side + x) * 4];
                // The comparison adds 1 for each texel with some alpha.
                ink += p[3] > 0;
                // In premultiplied white the three colour channels equal alpha: half covered ink
                // is (128, 128, 128, 128). That is what lets the vertex colour alone decide the
                // tint.
                white = white && p[0] == p[3] && p[1] == p[3] && p[2] == p[3];
            }
        }
        EXPECT_GT(ink, 0);
        EXPECT_TRUE(white);
    }
    // The label is drawn from the atlas page in one call, tinted by its colour.
    label->setColor(Color3B{255, 0, 0});
    scene_->addChild(label);
    harness_.step();
    ASSERT_EQ(harness_.drawCalls().size(), 1u);
    EXPECT_EQ(harness_.drawCalls()[0].state.texture, atlas->getPageTexture(0)->getName());
    EXPECT_EQ(harness_.drawCalls()[0].quads.size(), 5u);
    // The colour travels in the vertices, so the white atlas page can serve labels of other
    // colours unchanged.
    EXPECT_EQ(harness_.drawCalls()[0].quads[0].bl.color, Color4B(255, 0, 0, 255));
}

TEST_F(LabelTest, SystemFontWrapsInDimensionsAndSharesItsAtlas) {
    // One word measured with the same font and size sets the limit, so the test does not depend on
    // the font file found. One and a half words leave room for one "Hello" but not for two, which
    // gives three lines.
    const float one = Label::createWithSystemFont("Hello", "Arial", 24)->getContentSize().width;
    Label* label = Label::createWithSystemFont("Hello Hello Hello", "Arial", 24,
                                               Size(one * 1.5f, 0), TextHAlignment::CENTER);
    EXPECT_EQ(label->getStringNumLines(), 3);
    // Three words of five letters; the spaces at the line breaks add no quads.
    EXPECT_EQ(label->getGlyphQuads().size(), 15u);
    // The content width is the dimension that was set, not the width of the wrapped lines.
    EXPECT_FLOAT_EQ(label->getContentSize().width, one * 1.5f);
    Label* other = Label::createWithSystemFont("Bye", "Arial", 24);
    // The text and the dimensions differ, but font name and size are the same, and that is enough
    // to share an atlas.
    EXPECT_EQ(other->getFontAtlas(), label->getFontAtlas());
    // Changing the size switches to another atlas and lays out again.
    other->setSystemFontSize(36);
    // Only `other` changes its atlas; `label` keeps the one for size 24.
    EXPECT_NE(other->getFontAtlas(), label->getFontAtlas());
}

}  // namespace
}  // namespace engine
