/*
 * Checks file access relative to two directories taken from the engine: a resource root for
 * reading and a save directory for writing. Names arrive in GBK and reach the disk as UTF-8, and
 * writes must either replace the whole target or leave things as they were. The resource listing
 * comes from a zlib-compressed text, qvfiles.dat, and is handed to a callback line by line. The
 * directories are cached, so the fixture resets that cache each time it changes the engine's
 * paths. Suffix matching and comparison of data blocks are tested without the fixture.
 */
#include "qvos/core/qv_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "qvos/core/qv_gbk_text.h"

namespace {

namespace fs = std::filesystem;

// A fresh resource root and save directory per test, installed in the engine's FileUtils.
class QvFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qvfile-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        resDir_ = dir_ / "res";
        saveDir_ = dir_ / "save";
        fs::create_directories(resDir_);
        fs::create_directories(saveDir_);
        auto* files = engine::FileUtils::getInstance();
        // FileUtils is shared by the whole process, so its settings are kept here and put back in
        // TearDown.
        oldSearchPaths_ = files->getSearchPaths();
        oldWritable_ = files->getWritablePath();
        // The first search path serves as the resource root; "other" is never created and must not
        // be picked.
        files->setSearchPaths({resDir_.string(), (dir_ / "other").string()});
        files->setWritablePath(saveDir_.string());
        // Has to follow the path changes: directories cached earlier would still point at the
        // previous paths.
        qv_fileResetCachedDirs();
    }
    void TearDown() override {
        auto* files = engine::FileUtils::getInstance();
        files->setSearchPaths(oldSearchPaths_);
        files->setWritablePath(oldWritable_);
        // Clears the cached paths of the directory that is about to be removed, so later code asks
        // the engine again.
        qv_fileResetCachedDirs();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // A file that cannot be opened gives an empty string, just like an empty file. Where the
    // difference matters, the tests ask fs::exists.
    static std::string readFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Replaces any previous content. The parent directory has to exist, and the stream is closed
    // on return, so the file is complete for the code under test.
    static void writeFile(const fs::path& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    // directory_iterator gives no fixed order, so a caller comparing several names has to sort
    // them first.
    static std::vector<std::string> entries(const fs::path& dir) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) {
            names.push_back(e.path().filename().string());
        }
        return names;
    }

    fs::path dir_, resDir_, saveDir_;
    std::vector<std::string> oldSearchPaths_;
    std::string oldWritable_;
};

std::string zlibCompress(const std::string& s) {
    // compressBound gives the largest size the output can need. compress then changes n to the
    // size really used, and the string is cut to that.
    uLongf n = compressBound(static_cast<uLong>(s.size()));
    std::string out(n, '\0');
    EXPECT_EQ(compress(reinterpret_cast<Bytef*>(out.data()), &n,
                       reinterpret_cast<const Bytef*>(s.data()), static_cast<uLong>(s.size())),
              Z_OK);
    out.resize(n);
    return out;
}

TEST_F(QvFileTest, DirectoriesComeFromTheEngineAndPathsArePlainJoins) {
    // The fixture sets both directories without a trailing slash, while the functions return them
    // with one, so a plain join gives a valid path.
    const std::string res = resDir_.string() + "/";
    const std::string save = saveDir_.string() + "/";
    EXPECT_EQ(qv_fileGetResourceDir(), res);
    EXPECT_EQ(qv_fileGetSaveDir(), save);
    EXPECT_EQ(qv_fileGetResourcePath("qv.ini"), res + "qv.ini");
    EXPECT_EQ(qv_fileGetResourceFile("music/a.mp3"), res + "music/a.mp3");
    EXPECT_EQ(qv_fileGetSavePath("dump.ini"), save + "dump.ini");
    EXPECT_EQ(qv_fileGetSavePath("/x"), save + "/x");  // no separator removed
}

TEST_F(QvFileTest, DirectoriesAreCachedUntilReset) {
    const std::string save = qv_fileGetSaveDir();
    engine::FileUtils::getInstance()->setWritablePath(dir_.string());
    // The engine already has the new path, but the cached one is returned until the reset below.
    EXPECT_EQ(qv_fileGetSaveDir(), save);
    qv_fileResetCachedDirs();
    EXPECT_EQ(qv_fileGetSaveDir(), dir_.string() + "/");
}

TEST_F(QvFileTest, ResourceReadsKeepEveryByte) {
    // The length is given because of the embedded zero: 4 + 3 + 4 = 11 bytes. The bytes 0xff and
    // 0x80 are not valid UTF-8, so any text conversion of the content would change it.
    const std::string bytes("head\0\xff\x80tail", 11);
    fs::create_directories(resDir_ / "sub");
    writeFile(resDir_ / "sub" / "blob.bin", bytes);
    const engine::Data data = qv_fileGetResourceData("sub/blob.bin");
    // Fatal on purpose, as the next check reads 11 bytes from the block.
    ASSERT_EQ(data.getSize(), 11);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.getBytes()), 11), bytes);
    EXPECT_EQ(qv_fileGetResourceString("sub/blob.bin"), bytes);

    // A missing file is reported through the value itself: a null Data or an empty string.
    EXPECT_TRUE(qv_fileGetResourceData("missing.bin").isNull());
    EXPECT_EQ(qv_fileGetResourceString("missing.bin"), "");
}

TEST_F(QvFileTest, GbkNamesReachTheDiskAsUtf8) {
    // The file is created under its UTF-8 name and then asked for in GBK, so the read succeeds
    // only if the name is converted. The write below checks the other direction.
    writeFile(resDir_ / "关卡.ini", "k=v");
    EXPECT_EQ(qv_fileGetResourceString(QV_GBK("关卡.ini")), "k=v");
    ASSERT_TRUE(qv_fileWrite(QV_GBK("存档.txt"), std::string("gbk")));
    EXPECT_EQ(readFile(saveDir_ / "存档.txt"), "gbk");
}

TEST_F(QvFileTest, WriteGoesToAbsolutePathsOrTheSaveDirectory) {
    // An absolute path is used as it stands, so this file lands next to the save directory and is
    // absent from the listing at the end.
    const std::string absolute = (dir_ / "abs.bin").string();
    const std::string payload("a\0b", 3);
    ASSERT_TRUE(qv_fileWrite(absolute, payload.data(), payload.size()));
    EXPECT_EQ(readFile(absolute), payload);

    ASSERT_TRUE(qv_fileWrite("bare.txt", std::string("first, longer content")));
    ASSERT_TRUE(qv_fileWrite("bare.txt", std::string("second")));
    EXPECT_EQ(readFile(saveDir_ / "bare.txt"), "second");  // replaced, not partly overwritten

    engine::Data data;
    const unsigned char raw[] = {0, 1, 2, 255};
    data.copy(raw, 4);
    ASSERT_TRUE(qv_fileWrite("data.bin", data));
    EXPECT_EQ(readFile(saveDir_ / "data.bin"), std::string("\0\1\2\xff", 4));

    // Null is accepted when the size is zero and creates an empty file; with a size of 5 it is
    // refused, as the next test shows.
    ASSERT_TRUE(qv_fileWrite("empty.bin", nullptr, 0));
    EXPECT_TRUE(fs::exists(saveDir_ / "empty.bin"));
    EXPECT_EQ(fs::file_size(saveDir_ / "empty.bin"), 0u);

    // Only the finished files remain: no temporary file is left behind.
    auto names = entries(saveDir_);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"bare.txt", "data.bin", "empty.bin"}));
}

TEST_F(QvFileTest, WriteFailsWhenTheDirectoryIsMissing) {
    // Missing parent directories are not created, whether the name is relative or absolute.
    EXPECT_FALSE(qv_fileWrite("nodir/file.txt", std::string("x")));
    EXPECT_FALSE(qv_fileWrite((dir_ / "nodir" / "file.txt").string(), std::string("x")));
    EXPECT_FALSE(fs::exists(saveDir_ / "nodir"));
    EXPECT_FALSE(fs::exists(dir_ / "nodir"));
    EXPECT_FALSE(qv_fileWrite("null.bin", nullptr, 5));
    // None of the failed writes, the null one included, may leave a partial or temporary file.
    EXPECT_TRUE(entries(saveDir_).empty());
}

TEST_F(QvFileTest, FailedWriteLeavesTheOldFileIntact) {
    ASSERT_TRUE(qv_fileWrite("keep.txt", std::string("old")));
    // A directory in the way of the target cannot be replaced by a file.
    fs::create_directories(saveDir_ / "blocked");
    EXPECT_FALSE(qv_fileWrite("blocked", std::string("new")));
    // The obstacle must still be there: a failed write may not clear the target away first.
    EXPECT_TRUE(fs::is_directory(saveDir_ / "blocked"));
    EXPECT_EQ(readFile(saveDir_ / "keep.txt"), "old");
}

TEST(QvFileSuffix, MatchesDottedSuffixesIgnoringAsciiCase) {
    struct Case {
        const char* name;
        const char* suffix;
        bool expected;
    };
    // A suffix counts only if it starts with a dot and has something after it, so "png", "." and
    // the empty string never match. A name that consists of the suffix alone does match. "a.plist"
    // fails for ".list" because the dot has to match too, and the GBK bytes in front of ".ini" do
    // no harm.
    const Case cases[] = {
        {"a.png", ".png", true},        {"A.PNG", ".png", true},  {"x.Ini", ".INI", true},
        {"png", ".png", false},         {".png", ".png", true},   {"a.png", "png", false},
        {"a.png", ".", false},          {"a.", ".", false},       {"a.png", "", false},
        {"a.pngx", ".png", false},      {"a.jpg", ".png", false}, {"a.plist", ".list", false},
        {"\xb9\xd8.ini", ".ini", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qv_fileIsSuffix(c.name, c.suffix), c.expected)
            << "'" << c.name << "' '" << c.suffix << "'";
    }
}

TEST(QvFileDataEquals, ComparesSizeAndBytes) {
    auto make = [](const std::string& s) {
        engine::Data d;
        d.copy(reinterpret_cast<const unsigned char*>(s.data()), static_cast<ssize_t>(s.size()));
        return d;
    };
    const engine::Data abc = make("abc");
    const engine::Data abc2 = make("abc");
    const engine::Data abd = make("abd");
    const engine::Data ab = make("ab");
    const engine::Data null1, null2;
    EXPECT_TRUE(qv_fileIsDataEquals(abc, abc));
    EXPECT_TRUE(qv_fileIsDataEquals(abc, abc2));
    // Two null blocks are equal, but null differs from a block with content, whichever side it is
    // on.
    EXPECT_TRUE(qv_fileIsDataEquals(null1, null2));
    EXPECT_FALSE(qv_fileIsDataEquals(abc, abd));
    // "ab" is the beginning of "abc", so comparing only the shorter length would call them equal.
    // Both orders are tried because either side may be the short one.
    EXPECT_FALSE(qv_fileIsDataEquals(abc, ab));
    EXPECT_FALSE(qv_fileIsDataEquals(ab, abc));
    EXPECT_FALSE(qv_fileIsDataEquals(abc, null1));
    EXPECT_FALSE(qv_fileIsDataEquals(null1, abc));
}

TEST_F(QvFileTest, ResourceListGivesEveryNonEmptyLineInOrder) {
    using Names = std::vector<std::string>;
    struct Case {
        const char* name;
        std::string text;
        Names expected;
    };
    // Only a line feed separates names. A carriage return or a space belongs to the name, and
    // empty lines yield none, so "\n\n\n" produces no call at all.
    const Case cases[] = {
        {"trailing newline", "a.png\nmusic/b.mp3\nqv.ini\n", {"a.png", "music/b.mp3", "qv.ini"}},
        {"no trailing newline", "a.png\nmusic/b.mp3\nqv.ini", {"a.png", "music/b.mp3", "qv.ini"}},
        {"empty lines", "\n\na.png\n\n\nqv.ini\n\n", {"a.png", "qv.ini"}},
        {"only line feeds", "\n\n\n", {}},
        {"empty text", "", {}},
        {"carriage return is part of the name", "a.png\r\nb", {"a.png\r", "b"}},
        {"spaces are kept", " x y \n", {" x y "}},
        {"gbk name", "\xb9\xd8\xbf\xa8.ini\n", {"\xb9\xd8\xbf\xa8.ini"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(resDir_ / "qvfiles.dat", zlibCompress(c.text));
        Names seen;
        // Returning false from the callback asks for the next name; the overall false means that
        // no call stopped the listing.
        EXPECT_FALSE(qv_fileEnumResource([&](const std::string& p) {
            seen.push_back(p);
            return false;
        }));
        EXPECT_EQ(seen, c.expected);
        Names viaDot;
        // "." names the resource root, so this must give the same names in the same order.
        EXPECT_FALSE(qv_osEnumResources(".", [&](const std::string& p) {
            viaDot.push_back(p);
            return false;
        }));
        EXPECT_EQ(viaDot, c.expected);
    }
}

TEST_F(QvFileTest, ResourceListingStopsWhenTheCallbackSaysSo) {
    writeFile(resDir_ / "qvfiles.dat", zlibCompress("a\nb\nc\n"));
    std::vector<std::string> seen;
    // True reports that the callback ended the listing. The name it stopped at has been delivered,
    // while "c" is never passed on.
    EXPECT_TRUE(qv_fileEnumResource([&](const std::string& p) {
        seen.push_back(p);
        return p == "b";
    }));
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
}

TEST_F(QvFileTest, ResourceListingOutsideTheRootOrWithoutAListCallsNothing) {
    writeFile(resDir_ / "qvfiles.dat", zlibCompress("a\nb\n"));
    int calls = 0;
    auto count = [&](const std::string&) {
        ++calls;
        return false;
    };
    // The directory is compared as text, not resolved: "./" and "/" list nothing, and neither does
    // the root's own folder name.
    for (const char* dir : {"music", "./", "/", "res"}) {
        EXPECT_FALSE(qv_osEnumResources(dir, count)) << dir;
    }
    EXPECT_EQ(calls, 0);

    // Both texts hold names, but no callback may run on a list that does not unpack completely,
    // not even for the part before the damage.
    const std::string damaged[] = {"a\nb\n" /* not compressed */,
                                   zlibCompress("a\nb\n").substr(0, 6) /* truncated */};
    for (const auto& bytes : damaged) {
        writeFile(resDir_ / "qvfiles.dat", bytes);
        // A list that is damaged or absent gives the same false as one read to its end, so only
        // the number of calls shows the difference.
        EXPECT_FALSE(qv_fileEnumResource(count));
    }
    fs::remove(resDir_ / "qvfiles.dat");
    EXPECT_FALSE(qv_fileEnumResource(count));
    EXPECT_EQ(calls, 0);
}

}  // namespace
