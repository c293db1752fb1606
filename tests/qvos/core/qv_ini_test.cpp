// Index of this file:
//   Parsing rules, each file tried plain and enciphered
//   Lookups
//   Reloading and reference lifetime
//   Start-up check
//   Dump

#include "qvos/core/qv_ini.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <zlib.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "RecordingHost.h"
#include "engine/platform/FileUtils.h"
#include "qvos/core/qv_cipher.h"
#include "qvos/core/qv_file.h"

namespace {

namespace fs = std::filesystem;

// GBK bytes written out (from Python's gbk codec), so inputs do not depend on our converter.
const std::string kGbkScore = "\xB7\xD6\xCA\xFD";  // 分数
const std::string kGbkName = "\xC3\xFB\xD7\xD6";   // 名字

using Box = RecordingHost::Call;

// The host receives every box as UTF-8; these are the texts the player is shown.
Box box(const std::string& title, const std::string& text) {
    // The first field is the name under which RecordingHost files the call. Box comparison covers
    // that name and both texts, so one changed byte in a title or message fails a test.
    return {"doMsgBoxOnGL", {title, text}};
}
// As in the builders below, the text opens by repeating the title; a change to the wording has to
// be made in both strings.
Box noFile(const std::string& file) {
    return box("取不到INI文件数据", "取不到INI文件数据, file=" + file);
}
Box noSection(const std::string& file, const std::string& section) {
    return box("找不到节section", "找不到节section, ini=" + file + ", section=" + section);
}
Box noKey(const std::string& file, const std::string& section, const std::string& key) {
    return box("找不到键key", "找不到键key, ini=" + file + ", section=" + section + ", key=" + key);
}
// The punctuation between the fields is full-width here, while the other builders use ASCII
// commas. The content is the line as it stands in the file, leading blanks included.
Box badLine(const std::string& file, int line, const std::string& content) {
    return box("非法INI格式", "非法INI格式, 文件：" + file + ", 行：" + std::to_string(line) +
                                  "，内容：\"" + content + "\"");
}
// This message carries no file name, only the line number, and its title differs from that of
// badLine by its first characters.
Box emptyKey(int line, const std::string& content) {
    return box("不合法INI格式",
               "不合法INI格式, line(" + std::to_string(line) + ")=\"" + content + "\"");
}
// Names the section, key and line but not the file. The line is that of the second occurrence, the
// one that was refused.
Box duplicateKey(const std::string& section, const std::string& key, int line,
                 const std::string& content) {
    return box("重复键key", "重复键key, section=" + section + ", key=" + key + ", line(" +
                                std::to_string(line) + ")=\"" + content + "\"");
}

// A fresh resource root and save directory per test, an empty INI cache and a recording host.
class QvIniTest : public ::testing::Test {
protected:
    // The order matters: the directories must exist before FileUtils is pointed at them, and the
    // cached directories and INI files are dropped last, so that nothing remembered from an
    // earlier test is used under the new paths.
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // string; afterwards it holds the real path.
        std::string pattern = (fs::temp_directory_path() / "qvini-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        resDir_ = dir_ / "res";
        saveDir_ = dir_ / "save";
        fs::create_directories(resDir_);
        fs::create_directories(saveDir_);
        auto* files = engine::FileUtils::getInstance();
        // FileUtils is one shared instance, so its paths are kept here and put back in TearDown;
        // otherwise later tests would search a deleted directory.
        oldSearchPaths_ = files->getSearchPaths();
        oldWritable_ = files->getWritablePath();
        files->setSearchPaths({resDir_.string()});
        files->setWritablePath(saveDir_.string());
        qv_fileResetCachedDirs();
        qv_iniResetForTests();
    }
    // Undoes SetUp: the INI cache goes first, then the old paths return, and only then are the
    // cached directories dropped, so they cannot be left pointing into this test's tree.
    void TearDown() override {
        qv_iniResetForTests();
        auto* files = engine::FileUtils::getInstance();
        files->setSearchPaths(oldSearchPaths_);
        files->setWritablePath(oldWritable_);
        qv_fileResetCachedDirs();
        std::error_code ec;
        // The overload with an error code does not throw, so a failed clean-up does not fail the
        // test.
        fs::remove_all(dir_, ec);
    }

    // Creates the parent directories too, which names such as "sub/desktop.ini" need. Binary mode
    // keeps CR LF pairs and enciphered bytes unchanged, and the stream closes on return, so a
    // lookup right after the call sees the full content.
    void writeRaw(const std::string& name, const std::string& bytes) {
        fs::create_directories((resDir_ / name).parent_path());
        std::ofstream out(resDir_ / name, std::ios::binary);
        out << bytes;
    }
    // The text as the packaging stores it: signature + enciphered payload.
    void writeEnciphered(const std::string& name, const std::string& text) {
        const std::vector<unsigned char> file = qv_cipherEncryptC(text.data(), text.size());
        // Built from a range rather than a C string, because enciphered bytes may include zeros.
        writeRaw(name, std::string(file.begin(), file.end()));
    }
    void writeIni(const std::string& name, const std::string& text, bool enciphered) {
        if (enciphered) {
            writeEnciphered(name, text);
        } else {
            writeRaw(name, text);
        }
    }
    // A file that cannot be opened also reads as an empty string, so a test that expects empty
    // content must first check that the dump succeeded.
    std::string readSaved(const std::string& name) {
        std::ifstream in(saveDir_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Returns the boxes recorded since the last call and forgets them, so each check covers only
    // the lookups made in between.
    std::vector<Box> takeBoxes() {
        std::vector<Box> boxes = host_.calls;
        host_.calls.clear();
        return boxes;
    }

    // A new fixture object is made for each test, so the recording starts empty. Being constructed
    // is enough for it to receive the boxes; no test here installs it.
    RecordingHost host_;
    fs::path dir_, resDir_, saveDir_;
    std::vector<std::string> oldSearchPaths_;
    std::string oldWritable_;
};

// [SECTION] Parsing rules, each file tried plain and enciphered

// One lookup of a case and the boxes it shows; the first lookup also loads the file, so it
// carries the boxes of a parse error.
struct Probe {
    std::string section;
    std::string key;
    // An empty string either for a failed lookup or for a key whose value is empty; the boxes tell
    // the two apart, since a key that is found shows none.
    std::string value;
    std::vector<Box> boxes;
};

struct ParseCase {
    const char* name;
    std::string text;
    // Run in order against one load of the file. A parse error must therefore be listed with the
    // first probe only, ahead of that probe's own lookup box.
    std::vector<Probe> probes;
};

// The cases share this one name, which is why the cache has to be reset between them.
const std::string kF = "t.ini";
const std::string kBom = "\xEF\xBB\xBF";  // the UTF-8 byte-order mark

std::vector<ParseCase> parseCases() {
    return {
        {"plain pairs, blanks around key and value dropped",
         "a=1\n  b =  two words \t\nc\t=\t3",
         {{"", "a", "1", {}}, {"", "b", "two words", {}}, {"", "c", "3", {}}}},
        {"byte-order mark on the first line is dropped",
         kBom + "a=1\nb=2\n",
         {{"", "a", "1", {}}, {"", "b", "2", {}}}},
        {"byte-order mark before the first header", kBom + "[s]\nk=v\n", {{"s", "k", "v", {}}}},
        {"byte-order mark on a later line stays in the key",
         "x=0\n" + kBom + "a=1\n",
         {{"", kBom + "a", "1", {}}, {"", "a", "", {noKey(kF, "", "a")}}}},
        {"whole-line comments only; a semicolon after a value belongs to it",
         "; note\n# note\n   ; indented note\nk=v ; not a comment\n#k=2\n",
         {{"", "k", "v ; not a comment", {}}, {"", "#k", "", {noKey(kF, "", "#k")}}}},
        {"the first equals sign splits; a trailing one gives an empty value",
         "a = b = c\nempty=\nspaced =   \n",
         {{"", "a", "b = c", {}}, {"", "empty", "", {}}, {"", "spaced", "", {}}}},
        {"pairs before the first header belong to the default section",
         "top=1\n[s]\ninner=2\n",
         {{"", "top", "1", {}},
          {"s", "inner", "2", {}},
          {"s", "top", "", {noKey(kF, "s", "top")}},
          {"", "inner", "", {noKey(kF, "", "inner")}}}},
        {"section names keep inner blanks; the header line itself is trimmed",
         "  [ s p ]  \nk=1\n",
         {{" s p ", "k", "1", {}}, {"s p", "k", "", {noSection(kF, "s p")}}}},
        {"repeated headers continue one section",
         "[s]\na=1\n[t]\nx=0\n[s]\nb=2\n",
         {{"s", "a", "1", {}}, {"s", "b", "2", {}}, {"t", "x", "0", {}}}},
        {"CR LF line ends read like LF",
         "[s]\r\na=1\r\nb=\r\n\r\n",
         {{"s", "a", "1", {}}, {"s", "b", "", {}}}},
        {"an empty header section is still a section",
         "[empty]\n[full]\nk=1\n",
         {{"empty", "k", "", {noKey(kF, "empty", "k")}}, {"full", "k", "1", {}}}},
        {"GBK keys match byte for byte", kGbkScore + "=12abc\n", {{"", kGbkScore, "12abc", {}}}},
        {"a line starting with equals empties the whole file",
         "good=1\n[s]\nk=2\n  = v\n",
         {{"", "good", "", {emptyKey(4, "  = v"), noSection(kF, "")}},
          {"s", "k", "", {noSection(kF, "s")}}}},
        {"a duplicate key empties the file; the message quotes the untrimmed line",
         "a=1\n a = 2\r\nb=3\n",
         {{"", "b", "", {duplicateKey("", "a", 2, " a = 2\r"), noSection(kF, "")}}}},
        {"the same key under two headers of one section is a duplicate",
         "[s]\na=1\n[t]\na=1\n[s]\na=2\n",
         {{"t", "a", "", {duplicateKey("s", "a", 6, "a=2"), noSection(kF, "t")}}}},
        {"empty brackets are an error",
         "k=1\n[]\n",
         {{"", "k", "", {badLine(kF, 2, "[]"), noSection(kF, "")}}}},
        {"a header without its closing bracket is an error",
         "[abc\nk=1\n",
         {{"", "k", "", {badLine(kF, 1, "[abc"), noSection(kF, "")}}}},
        {"text after the closing bracket is an error",
         "[s] x\n",
         {{"s", "k", "", {badLine(kF, 1, "[s] x"), noSection(kF, "s")}}}},
        {"a line without equals is an error; line numbers count blank and comment lines",
         "; head\n\nk=1\n\n# c\n\tjunk line\n",
         {{"", "k", "", {badLine(kF, 6, "\tjunk line"), noSection(kF, "")}}}},
        {"the first error stops the parse",
         "[\nx\n",
         {{"", "x", "", {badLine(kF, 1, "["), noSection(kF, "")}}}},
        {"an empty file holds only the empty default section",
         "",
         {{"", "k", "", {noKey(kF, "", "k")}}, {"s", "k", "", {noSection(kF, "s")}}}},
    };
}

// The enciphered round expects the same values, boxes and line numbers as the plain one, so
// deciphering has to happen before the parser sees any text.
TEST_F(QvIniTest, ParsesEveryRulePlainAndEnciphered) {
    for (const bool enciphered : {false, true}) {
        for (const ParseCase& c : parseCases()) {
            SCOPED_TRACE(std::string(c.name) + (enciphered ? " (enciphered)" : " (plain)"));
            // Without this the first lookup would answer from the sections of the previous case,
            // because rewriting a file does not refresh the cache.
            qv_iniResetForTests();
            host_.calls.clear();
            writeIni(kF, c.text, enciphered);
            for (const Probe& p : c.probes) {
                SCOPED_TRACE("section [" + p.section + "] key [" + p.key + "]");
                EXPECT_EQ(qv_iniChar(p.key, p.section, kF), p.value);
                // Must follow the lookup, which is what produces the boxes. Taking them also when
                // none are expected proves that successful lookups stay silent.
                EXPECT_EQ(takeBoxes(), p.boxes);
            }
        }
    }
}

// qv_iniParse works on the bytes it is given; no file called mem.ini or other.ini exists, and the
// name serves only for error messages.
TEST_F(QvIniTest, ParseIsAvailableOnABufferAndNamesTheFileInMessages) {
    const QvIniSections ok = qv_iniParse("a=1\n[s]\nb=2\n", "mem.ini");
    const QvIniSections expected = {{"", {{"a", "1"}}}, {"s", {{"b", "2"}}}};
    EXPECT_EQ(ok, expected);
    EXPECT_TRUE(takeBoxes().empty());

    // Zero bytes are ordinary bytes of a value.
    const QvIniSections zeros = qv_iniParse(std::string("k=a\0b\n", 6), "mem.ini");
    // Both strings are built with an explicit length, since the constructor from a plain C string
    // would stop at the zero. The input is 6 bytes long and the value between "=" and the line end
    // is 3.
    EXPECT_EQ(zeros.at("").at("k"), std::string("a\0b", 3));

    // The result is empty altogether: the valid first pair is thrown away and not even the default
    // section remains. The empty input below, by contrast, yields one section, named "" and
    // holding no keys.
    EXPECT_TRUE(qv_iniParse("ok=1\nnot a pair\n", "other.ini").empty());
    EXPECT_EQ(takeBoxes(), std::vector<Box>{badLine("other.ini", 2, "not a pair")});
    EXPECT_TRUE(qv_iniParse("", "mem.ini") == (QvIniSections{{"", {}}}));
}

// [SECTION] Lookups

TEST_F(QvIniTest, LooksUpTheDefaultFileAndSection) {
    // Leaving out the file argument means qv.ini, and leaving out the section as well means the
    // unnamed section before the first header.
    writeEnciphered("qv.ini", "Game=7\n[ui]\nfont=j-32\n");
    EXPECT_EQ(qv_iniInt("Game"), 7);
    EXPECT_EQ(qv_iniChar("font", "ui"), "j-32");
    EXPECT_TRUE(takeBoxes().empty());
}

// A space or tab at either end triggers the trim, and the trim then removes CR and LF as well. So
// " \r\na\r\n " finds a, while "a\r" is looked up unchanged and fails. A key of length zero is
// refused with its own box, but " " passes that check, is trimmed to nothing and is reported as a
// missing key.
TEST_F(QvIniTest, KeysAreTrimmedOnlyWhenTheyStartOrEndWithSpaceOrTab) {
    writeRaw(kF, "a=1\n");
    struct Case {
        std::string key;
        std::string value;
        std::vector<Box> boxes;
    } cases[] = {
        {" a", "1", {}},
        {"a\t", "1", {}},
        {" \r\na\r\n ", "1", {}},  // once trimmed, CR and LF go too
        {"a\r", "", {noKey(kF, "", "a\r")}},
        {"\na", "", {noKey(kF, "", "\na")}},
        {"", "", {box("Error", "键值不合法,0长度")}},
        {" ", "", {noKey(kF, "", "")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("key [" + c.key + "]");
        EXPECT_EQ(qv_iniChar(c.key, "", kF), c.value);
        EXPECT_EQ(takeBoxes(), c.boxes);
    }
}

// Failures are not remembered or muted: two rounds of two failing lookups give four boxes, in call
// order.
TEST_F(QvIniTest, FailedLookupsShowTheirBoxEveryTime) {
    writeRaw(kF, "[s]\nk=1\n");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(qv_iniChar("x", "s", kF), "");
        EXPECT_EQ(qv_iniChar("k", "nope", kF), "");
    }
    EXPECT_EQ(takeBoxes(), (std::vector<Box>{noKey(kF, "s", "x"), noSection(kF, "nope"),
                                             noKey(kF, "s", "x"), noSection(kF, "nope")}));
}

// A file that does not exist behaves like an empty one. The default section is there, so the first
// lookup lacks only the key, whereas the second lacks section s. Neither shows the box for
// unavailable file data.
TEST_F(QvIniTest, AMissingFileReadsAsEmpty) {
    EXPECT_EQ(qv_iniChar("k", "", "absent.ini"), "");
    EXPECT_EQ(qv_iniInt("k", "s", "absent.ini"), 0);
    EXPECT_EQ(takeBoxes(),
              (std::vector<Box>{noKey("absent.ini", "", "k"), noSection("absent.ini", "s")}));
}

// A name is refused when it contains "desktop.ini" anywhere, even in a subdirectory or with more
// text around it. The files are really written, so the refusal comes from the name and not from a
// missing file.
TEST_F(QvIniTest, DesktopIniIsNeverLoaded) {
    for (const std::string name : {"desktop.ini", "sub/desktop.ini", "my_desktop.ini.bak"}) {
        SCOPED_TRACE(name);
        writeRaw(name, "k=1\n");
        // Reloading reports success even for a refused name, so the return value does not prove
        // that data was loaded.
        EXPECT_TRUE(qv_iniReload(name));
        EXPECT_EQ(qv_iniChar("k", "", name), "");
        EXPECT_EQ(qv_iniChar("k", "", name), "");
        // The box for unavailable data stands alone here: no missing-section or missing-key box
        // follows it, unlike with a file that is merely absent.
        EXPECT_EQ(takeBoxes(), (std::vector<Box>{noFile(name), noFile(name)}));
    }
    // The test is on the exact bytes: other spellings load.
    writeRaw("Desktop.ini", "k=1\n");
    EXPECT_EQ(qv_iniChar("k", "", "Desktop.ini"), "1");
}

// Reading takes the longest numeric start of the value and ignores the rest. A value without such
// a start gives 0 and no box.
TEST_F(QvIniTest, NumbersReadLikeTheCLibraryDecimalParsers) {
    writeRaw(kF,
             "i1=12abc\ni2=abc\ni3=-7\ni4=+5x\ni5=3.9\ni6=0x1A\ni7=99999999999\n"
             "i8=-99999999999\ni9=\ni10=- 4\n"
             "f1=0.5\nf2=3.5kg\nf3=-1e3\nf4=.25\nf5=x1\nf6=1e300\nf7=-1e300\nf8=1e-50\n");
    // "3.9" stops at the point and gives 3; "0x1A" stops at the x and gives 0; "- 4" gives 0
    // because a blank follows the sign. Values beyond the range of int are clamped to its nearest
    // end rather than wrapped.
    struct IntCase {
        const char* key;
        int value;
    } ints[] = {{"i1", 12}, {"i2", 0},       {"i3", -7},      {"i4", 5}, {"i5", 3},
                {"i6", 0},  {"i7", INT_MAX}, {"i8", INT_MIN}, {"i9", 0}, {"i10", 0}};
    for (const IntCase& c : ints) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(qv_iniInt(c.key, "", kF), c.value);
    }
    // 1e300 does not fit a float and becomes infinity with the sign kept, while 1e-50 is too small
    // and becomes 0.
    struct FloatCase {
        const char* key;
        float value;
    } floats[] = {{"f1", 0.5f}, {"f2", 3.5f},      {"f3", -1000.0f},   {"f4", 0.25f},
                  {"f5", 0.0f}, {"f6", HUGE_VALF}, {"f7", -HUGE_VALF}, {"f8", 0.0f}};
    for (const FloatCase& c : floats) {
        SCOPED_TRACE(c.key);
        // Exact comparison works because the finite expected values, such as 0.5 and 3.5, have
        // exact binary forms.
        EXPECT_EQ(qv_iniFloat(c.key, "", kF), c.value);
    }
    // A failed lookup reads as 0 in both getters.
    EXPECT_EQ(qv_iniInt("none", "", kF), 0);
    EXPECT_EQ(qv_iniFloat("none", "", kF), 0.0f);
    // Just two boxes for the whole test, both from the missing key. The unreadable "abc" and the
    // empty i9 also gave 0, but silently, so only the box separates them from a failed lookup.
    EXPECT_EQ(takeBoxes(), (std::vector<Box>{noKey(kF, "", "none"), noKey(kF, "", "none")}));
}

TEST_F(QvIniTest, U8GettersConvertANonAsciiKeyToUtf8) {
    // A file written in UTF-8: 名字=张三, 分数=42, plain=0.5.
    writeRaw("u8.ini",
             "\xE5\x90\x8D\xE5\xAD\x97=\xE5\xBC\xA0\xE4\xB8\x89\n"
             "\xE5\x88\x86\xE6\x95\xB0=42\nplain=0.5\n");
    // The key goes in as GBK and is found as UTF-8, but the value comes back as the bytes stored
    // in the file.
    EXPECT_EQ(qv_iniCharU8(kGbkName, "", "u8.ini"), "\xE5\xBC\xA0\xE4\xB8\x89");
    EXPECT_EQ(qv_iniIntU8(kGbkScore, "", "u8.ini"), 42);
    // An ASCII key has the same bytes in both encodings, so the conversion leaves it as it is.
    EXPECT_EQ(qv_iniFloatU8("plain", "", "u8.ini"), 0.5f);
    EXPECT_TRUE(takeBoxes().empty());
    // The plain getter looks up the GBK bytes, which the UTF-8 file does not hold; the box
    // shows the key as the player reads it.
    EXPECT_EQ(qv_iniChar(kGbkName, "", "u8.ini"), "");
    EXPECT_EQ(takeBoxes(), std::vector<Box>{noKey("u8.ini", "", "名字")});
}

// [SECTION] Reloading and reference lifetime

TEST_F(QvIniTest, ReloadReplacesTheSectionsAndKeepsEarlierReferencesValid) {
    writeRaw(kF, "[s]\nk=old value that is long enough to live on the heap\ngone=1\n");
    // Bound as a reference, not copied: the checks after the reload are meaningful only while this
    // still refers to the cache's own string.
    const std::string& before = qv_iniChar("k", "s", kF);
    // This value is short enough that common string implementations store it inside the string
    // object itself, so it tests that the object survives, not just a heap buffer. Its key is also
    // absent from the new file.
    const std::string& gone = qv_iniChar("gone", "s", kF);
    ASSERT_EQ(before, "old value that is long enough to live on the heap");

    // The file changes from plain to enciphered as well, so the reload has to determine the form
    // anew.
    writeEnciphered(kF, "[s]\nk=new\n[t]\nx=1\n");
    // The cache does not notice the change on disk until the file is reloaded.
    EXPECT_EQ(qv_iniChar("k", "s", kF), before);
    EXPECT_TRUE(qv_iniReload(kF));
    EXPECT_EQ(qv_iniChar("k", "s", kF), "new");
    EXPECT_EQ(qv_iniInt("x", "t", kF), 1);
    EXPECT_EQ(qv_iniChar("gone", "s", kF), "");
    // A key dropped from the file is truly gone after the reload; old references keep its text,
    // but lookups no longer find it.
    EXPECT_EQ(takeBoxes(), std::vector<Box>{noKey(kF, "s", "gone")});
    // References taken before the reload still read what they read then (ASan would report a
    // read of freed memory here).
    EXPECT_EQ(before, "old value that is long enough to live on the heap");
    EXPECT_EQ(gone, "1");

    // A reload into a parse error empties the file; older references survive that too.
    const std::string& fresh = qv_iniChar("k", "s", kF);
    writeRaw(kF, "broken\n");
    qv_iniReload(kF);
    EXPECT_EQ(qv_iniChar("k", "s", kF), "");
    // The first box comes from parsing during the reload, the second from the lookup, which finds
    // no section s because the failed parse left none.
    EXPECT_EQ(takeBoxes(), (std::vector<Box>{badLine(kF, 1, "broken"), noSection(kF, "s")}));
    EXPECT_EQ(fresh, "new");
}

TEST_F(QvIniTest, ReloadingAnUnchangedFileKeepsTheSameValues) {
    writeRaw(kF, "k=v\n");
    // Keeps the address instead of a copy, so the final comparison shows that the very same string
    // object is returned, not merely an equal one.
    const std::string* first = &qv_iniChar("k", "", kF);
    for (int i = 0; i < 3; ++i) {
        qv_iniReload(kF);
    }
    EXPECT_EQ(&qv_iniChar("k", "", kF), first);
}

TEST_F(QvIniTest, AFailedLookupReturnsTheSharedEmptyString) {
    // Fails on the key alone, while the next line fails on the section of an absent file. Both
    // give the same address, so callers can bind the result to a reference even on failure.
    const std::string& a = qv_iniChar("", "", kF);
    const std::string& b = qv_iniChar("x", "none", "absent.ini");
    EXPECT_EQ(&a, &b);
    EXPECT_TRUE(a.empty());
}

// [SECTION] Start-up check

std::string zlibCompress(const std::string& s) {
    // compressBound gives the worst-case size, so the output buffer cannot be too small. compress
    // then overwrites n with the size actually used.
    uLongf n = compressBound(static_cast<uLong>(s.size()));
    std::string out(n, '\0');
    EXPECT_EQ(compress(reinterpret_cast<Bytef*>(out.data()), &n,
                       reinterpret_cast<const Bytef*>(s.data()), static_cast<uLong>(s.size())),
              Z_OK);
    // Cuts off the unused tail; without this the file would end in stray zero bytes after the
    // compressed data.
    out.resize(n);
    return out;
}

TEST_F(QvIniTest, InitWarnsOnceAboutTheFirstPlainIniFile) {
    writeEnciphered("enc.ini", "k=1\n");
    writeRaw("notes.txt", "plain text\n");
    writeRaw("conf/Plain.INI", "k=1\n");
    writeRaw("later.ini", "k=2\n");
    // The list is compressed text with one name per line, and its order decides which file is
    // named. notes.txt is no INI file, enc.ini is enciphered and the blank line is skipped, so
    // conf/Plain.INI is the first hit, its upper-case extension notwithstanding. later.ini is
    // plain too but gets no box of its own.
    writeRaw("qvfiles.dat",
             zlibCompress("notes.txt\nenc.ini\n\nconf/Plain.INI\nlater.ini\nmissing.ini\n"));
    qv_iniInit();
    EXPECT_EQ(takeBoxes(),
              std::vector<Box>{box("INI没有加密编码", "INI没有加密编码, conf/Plain.INI")});
    // The second call stays quiet although the plain files are still there.
    qv_iniInit();
    EXPECT_TRUE(takeBoxes().empty());
    // Nothing was cached: the dump holds no file.
    ASSERT_TRUE(qv_iniDumpToFile("dump.txt"));
    EXPECT_EQ(readSaved("dump.txt"), "");
}

TEST_F(QvIniTest, InitIsQuietWhenEveryIniIsEnciphered) {
    writeEnciphered("a.ini", "k=1\n");
    // Even an empty text gets the signature when enciphered, so a file without any content still
    // counts as enciphered.
    writeEnciphered("b.Ini", "");
    writeRaw("readme.txt", "x");
    writeRaw("qvfiles.dat", zlibCompress("a.ini\nb.Ini\nreadme.txt\n"));
    qv_iniInit();
    EXPECT_TRUE(takeBoxes().empty());
}

TEST_F(QvIniTest, InitCountsAListedButMissingIniAsPlain) {
    writeRaw("qvfiles.dat", zlibCompress("gone.ini\n"));
    // The file's absence shows the same box as a plain file, with no separate message about
    // missing data.
    qv_iniInit();
    EXPECT_EQ(takeBoxes(), std::vector<Box>{box("INI没有加密编码", "INI没有加密编码, gone.ini")});
}

// [SECTION] Dump

TEST_F(QvIniTest, DumpWritesEveryCachedFileInOrder) {
    // Sections and keys are deliberately out of order, and b.ini is loaded before a.ini, so the
    // sorted dump cannot come from load or file order.
    writeRaw("b.ini", "[z]\nk=1\n[a]\ny=2\nx=\n");
    writeEnciphered("a.ini", "top=1\n");
    writeRaw("bad.ini", "oops\n");
    // A reload also brings in a file that was never looked up, which fills the cache without any
    // lookup boxes.
    qv_iniReload("b.ini");
    qv_iniReload("a.ini");
    qv_iniReload("bad.ini");
    // Discards the parse error box of bad.ini, which this test does not examine.
    takeBoxes();
    ASSERT_TRUE(qv_iniDumpToFile("dump.txt"));

    const std::string file = "\xCE\xC4\xBC\xFE-----------------------";  // 文件 + 23 hyphens
    const std::string section = "\xBD\xDA------";                        // 节 + 6 hyphens
    // Each file has its heading and name, a blank line, its sections and then two line ends. Each
    // section has its heading and name, a blank line, one line per pair and one more line end. The
    // empty default section of b.ini therefore shows as three line ends in a row, and a key with
    // an empty value is still written, as "x=".
    const std::string expected =
        file + "a.ini\r\n\r\n" +                  //
        section + "\r\n\r\ntop=1\r\n\r\n" +       // default section, present in every file
        "\r\n\r\n" +                              //
        file + "b.ini\r\n\r\n" +                  //
        section + "\r\n\r\n\r\n" +                // empty default section
        section + "a\r\n\r\nx=\r\ny=2\r\n\r\n" +  // sections and keys in byte order
        section + "z\r\n\r\nk=1\r\n\r\n" +        //
        "\r\n\r\n" +                              //
        file + "bad.ini\r\n\r\n" +                // a failed parse has no section at all
        "\r\n\r\n";
    EXPECT_EQ(readSaved("dump.txt"), expected);
}

}  // namespace
