/*
 * Checks the FileUtils singleton against real files: path lookup, reads, property lists,
 * directories, renaming, the writable folder and atomic writes. SetUp makes a temporary root and
 * takes the instance, and TearDown destroys both, so search paths and overrides set in one test do
 * not reach the next. Input is mostly made with put() and results are checked with slurp(),
 * namesIn() or std::filesystem, so a mistake in FileUtils cannot cancel itself out by sitting on
 * both sides. Tests of the writable folder also change the process environment, which ScopedEnv
 * puts back.
 */
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets or unsets an environment variable for one test and restores it afterwards.
class ScopedEnv {
public:
    // A null value means unset. The name is kept as a bare pointer, so it must outlive the object;
    // the tests pass string literals.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            // Copied because the pointer from getenv may stop being valid once the variable is
            // changed below.
            old_ = std::string(old);
        }
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    // Restores what the constructor saw, whatever was done to the variable since, so a test may
    // call setenv directly on a guarded name. The optional keeps "was unset" apart from "was set
    // to an empty string".
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    // A copy would restore the variable a second time, possibly in the middle of another guard's
    // scope.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Each test gets a fresh FileUtils and its own temporary folder.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zorblix-fileutils-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable string
        // and afterwards holds the real folder name.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // The slash at the end lets the tests write root_ + "a/file" without a separator.
        root_ = pattern + "/";
        files_ = FileUtils::getInstance();
    }

    void TearDown() override {
        // The next getInstance() then starts without this test's search paths or writable folder.
        FileUtils::destroyInstance();
        std::error_code ignored;
        // The error_code overload does not throw for a filesystem error, so a failed cleanup does
        // not fail the test.
        fs::remove_all(root_, ignored);
    }

    // Written with the standard library, independently of the code under test.
    void put(const std::string& relative, const std::string& bytes) {
        // Makes the missing parents, since ofstream creates a file but no folders.
        fs::create_directories(fs::path(root_ + relative).parent_path());
        std::ofstream out(root_ + relative, std::ios::binary);
        out << bytes;
    }

    // A file that cannot be opened gives an empty string, so tests for a missing file ask
    // fs::exists instead.
    static std::string slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::vector<std::string> namesIn(const std::string& relative) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(root_ + relative)) {
            names.push_back(entry.path().filename().string());
        }
        // Directory iteration has no defined order; sorting lets the tests compare with a fixed
        // list.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string root_;
    FileUtils* files_ = nullptr;
};

TEST_F(FileUtilsTest, SearchPathsAreStoredAbsoluteWithTrailingSlashAndWithoutDuplicates) {
    // Relative entries are taken against the working directory at the time they are added.
    const std::string cwd = std::filesystem::current_path().string() + "/";
    // "a" and "a/" both become root_ + "a/", so four entries leave three, with the first
    // occurrence keeping its place.
    files_->setSearchPaths({root_ + "a", root_ + "b/", root_ + "a/", "rel"});
    EXPECT_EQ(files_->getSearchPaths(),
              (std::vector<std::string>{root_ + "a/", root_ + "b/", cwd + "rel/"}));
    // With true the entry goes to the front; without it, new entries go to the end.
    files_->addSearchPath(root_ + "c", true);
    files_->addSearchPath(root_ + "b");  // already there: order kept
    // An empty entry stands for the working directory and is stored as cwd.
    files_->addSearchPath("");
    files_->addSearchPath("./");  // the same as the empty entry
    EXPECT_EQ(
        files_->getSearchPaths(),
        (std::vector<std::string>{root_ + "c/", root_ + "a/", root_ + "b/", cwd + "rel/", cwd}));
}

TEST_F(FileUtilsTest, FullPathComesFromTheFirstSearchPathHoldingTheFile) {
    put("a/both.txt", "from a");
    put("b/both.txt", "from b");
    put("b/sub/only-b.txt", "b");
    put("c/both.txt", "from c");
    // A folder with a file's name, placed in the first search path, to show that lookup checks the
    // kind of entry and not just its existence.
    fs::create_directories(root_ + "a/folder.txt");
    files_->setSearchPaths({root_ + "a", root_ + "b"});

    struct Case {
        const char* name;
        std::string expected;
    } cases[] = {
        {"both.txt", root_ + "a/both.txt"},
        {"sub/only-b.txt", root_ + "b/sub/only-b.txt"},
        {"missing.txt", ""},
        {"folder.txt", ""},  // a directory is not a file
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files_->fullPathForFilename(c.name), c.expected);
        // An empty path is the "not found" result, so both calls have to agree for each name.
        EXPECT_EQ(files_->isFileExist(c.name), !c.expected.empty());
    }

    // c/both.txt has been on disk all along but outside the search paths. The name was already
    // resolved to a/ above, so an answer remembered from then would show up here.
    files_->addSearchPath(root_ + "c", true);
    EXPECT_EQ(files_->fullPathForFilename("both.txt"), root_ + "c/both.txt");
    EXPECT_EQ(files_->getStringFromFile("both.txt"), "from c");
}

TEST_F(FileUtilsTest, AbsoluteNamesBypassTheSearchPaths) {
    put("abs/file.bin", "x");
    put("sp" + root_ + "abs/other.bin", "shadow");  // would match if joined to a search path
    files_->setSearchPaths({root_ + "sp"});
    EXPECT_EQ(files_->fullPathForFilename(root_ + "abs/file.bin"), root_ + "abs/file.bin");
    // The file exists only below sp, at sp + root_ + "abs/other.bin". Finding it would mean that
    // the absolute name had been joined to a search path.
    EXPECT_EQ(files_->fullPathForFilename(root_ + "abs/other.bin"), "");

    struct Case {
        const char* path;
        bool absolute;
    } cases[] = {{"/", true}, {"/data/x", true}, {"data/x", false}, {"./x", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(files_->isAbsolutePath(c.path), c.absolute);
    }
}

TEST_F(FileUtilsTest, NameWithZeroByteIsNeverFound) {
    put("res/a", "short name");
    files_->setSearchPaths({root_ + "res"});
    // The explicit length 6 keeps the zero byte and ".png" in the name. Cut at the zero byte, it
    // would become "a", which does exist in res.
    EXPECT_EQ(files_->fullPathForFilename(std::string("a\0.png", 6)), "");
    EXPECT_TRUE(files_->getDataFromFile(std::string("a\0.png", 6)).isNull());
}

TEST_F(FileUtilsTest, ReadsWholeBinaryFiles) {
    // The length is given because the first byte is zero and a plain C string would end there. The
    // 13 bytes are 2 + 4 for "zero" + 2 + 4 for "tail" + 1.
    std::string bytes("\0\x01zero\0\0tail\xff", 13);
    std::string big(1 << 20, '\0');
    for (size_t i = 0; i < big.size(); ++i) {
        // The i / 256 term shifts the pattern by one in each block of 256: byte 0 is 0 and byte
        // 256 is 1. A neighbouring block that is repeated or swapped therefore shows up.
        big[i] = static_cast<char>(i * 7 + i / 256);
    }
    put("res/bin.dat", bytes);
    put("res/big.dat", big);
    put("res/empty.dat", "");
    files_->setSearchPaths({root_ + "res"});

    Data data = files_->getDataFromFile("bin.dat");
    ASSERT_EQ(data.getSize(), 13);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.getBytes()), 13), bytes);
    EXPECT_EQ(files_->getStringFromFile("bin.dat"), bytes);
    EXPECT_EQ(files_->getStringFromFile("big.dat"), big);
    EXPECT_EQ(files_->getFileSize("big.dat"), 1 << 20);

    // An empty file and a missing one both give null Data; getFileSize tells them apart, with 0
    // here and -1 for a missing file.
    EXPECT_TRUE(files_->getDataFromFile("empty.dat").isNull());
    EXPECT_EQ(files_->getFileSize("empty.dat"), 0);
}

TEST_F(FileUtilsTest, MissingFilesGiveEmptyResults) {
    files_->setSearchPaths({root_});
    fs::create_directories(root_ + "dir");
    // A directory has to behave just like a name that does not exist.
    for (const char* name : {"nothing.txt", "dir"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(files_->getDataFromFile(name).isNull());
        EXPECT_EQ(files_->getStringFromFile(name), "");
        EXPECT_EQ(files_->getFileSize(name), -1);
        std::string error;
        EXPECT_TRUE(files_->getValueMapFromFile(name, &error).empty());
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(files_->getValueVectorFromFile(name, &error).empty());
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(FileUtilsTest, ReadsPropertyListsThroughTheSearchPaths) {
    // sheet.plist and root_array.plist come from plistlib (tests/engine/data/gen_plists.py).
    files_->setSearchPaths({root_, std::string(ZORBLIX_TEST_DATA_DIR) + "/plist"});
    std::string error;
    ValueMap sheet = files_->getValueMapFromFile("sheet.plist", &error);
    // Success leaves the error string empty, which is how a caller tells an empty property list
    // from a failed read.
    EXPECT_EQ(error, "");
    EXPECT_EQ(sheet["frames"].asValueMap().size(), 8u);
    EXPECT_EQ(sheet["metadata"].asValueMap()["format"], Value(2));
    EXPECT_EQ(sheet["metadata"].asValueMap()["textureFileName"], Value("p7.png"));

    ValueVector list = files_->getValueVectorFromFile("root_array.plist", &error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(list.size(), 13u);
    EXPECT_EQ(list[0], Value("first"));

    std::string bytes = files_->getStringFromFile("sheet.plist");
    // Parsing bytes already in memory must give the same tree as reading the file by name.
    EXPECT_EQ(files_->getValueMapFromData(bytes.data(), bytes.size()), sheet);
    // The wrong root kind is an error, not a silently empty success.
    EXPECT_TRUE(files_->getValueVectorFromFile("sheet.plist", &error).empty());
    EXPECT_FALSE(error.empty());
}

TEST_F(FileUtilsTest, DirectoriesAreCreatedRecursively) {
    EXPECT_FALSE(files_->isDirectoryExist(root_ + "x"));
    // The doubled slash and the one at the end must not produce empty path components or a
    // failure.
    EXPECT_TRUE(files_->createDirectory(root_ + "x/y//z/"));
    EXPECT_TRUE(fs::is_directory(root_ + "x/y/z"));
    EXPECT_TRUE(files_->isDirectoryExist(root_ + "x/y/z"));
    EXPECT_TRUE(files_->createDirectory(root_ + "x/y"));  // already there

    put("file", "not a folder");
    // A regular file stands where a parent folder is needed, so the call must fail.
    EXPECT_FALSE(files_->createDirectory(root_ + "file/sub"));
    EXPECT_FALSE(files_->isDirectoryExist(root_ + "file"));

    // Relative directory names are looked up through the search paths.
    files_->setSearchPaths({root_ + "x"});
    EXPECT_TRUE(files_->isDirectoryExist("y/z"));
    // z exists only inside x/y; search paths are joined with the name, not searched in depth.
    EXPECT_FALSE(files_->isDirectoryExist("z"));
}

TEST_F(FileUtilsTest, RemovesAndRenamesFiles) {
    put("old.txt", "content");
    put("target.txt", "replaced");
    // Renaming onto an existing file replaces it.
    EXPECT_TRUE(files_->renameFile(root_ + "old.txt", root_ + "target.txt"));
    EXPECT_EQ(slurp(root_ + "target.txt"), "content");
    EXPECT_FALSE(fs::exists(root_ + "old.txt"));
    // The first rename used up the source, so repeating it reports failure.
    EXPECT_FALSE(files_->renameFile(root_ + "old.txt", root_ + "again.txt"));

    EXPECT_TRUE(files_->removeFile(root_ + "target.txt"));
    EXPECT_FALSE(fs::exists(root_ + "target.txt"));
    EXPECT_FALSE(files_->removeFile(root_ + "target.txt"));
}

TEST_F(FileUtilsTest, WritableFolderFollowsOverrideThenEnvironmentThenXdgThenHome) {
    // The steps below go from the weakest source to the strongest, adding one at a time. Both
    // variables are cleared first, so that the settings of the machine running the test cannot
    // win.
    ScopedEnv env("ZORBLIX_WRITABLE_DIR", nullptr);
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", (root_ + "home").c_str());

    EXPECT_EQ(files_->getWritablePath(), root_ + "home/.local/share/zorblix/");
    EXPECT_TRUE(fs::is_directory(root_ + "home/.local/share/zorblix"));  // made on demand

    {
        ScopedEnv relativeXdg("XDG_DATA_HOME", "relative/data");  // invalid: ignored
        EXPECT_EQ(files_->getWritablePath(), root_ + "home/.local/share/zorblix/");
    }
    // Set directly, as the xdg guard above restores the original value at the end. "zorblix/" is
    // appended to this folder, while ZORBLIX_WRITABLE_DIR below is used as it is.
    setenv("XDG_DATA_HOME", (root_ + "xdg").c_str(), 1);
    EXPECT_EQ(files_->getWritablePath(), root_ + "xdg/zorblix/");
    EXPECT_TRUE(fs::is_directory(root_ + "xdg/zorblix"));

    setenv("ZORBLIX_WRITABLE_DIR", (root_ + "from-env").c_str(), 1);
    EXPECT_EQ(files_->getWritablePath(), root_ + "from-env/");

    files_->setWritablePath(root_ + "set");
    EXPECT_EQ(files_->getWritablePath(), root_ + "set/");
    EXPECT_TRUE(fs::is_directory(root_ + "set"));

    // An empty path removes the override, and the environment variable counts again.
    files_->setWritablePath("");
    EXPECT_EQ(files_->getWritablePath(), root_ + "from-env/");
}

TEST_F(FileUtilsTest, AtomicWriteReplacesContentAndLeavesNoTemporaryFiles) {
    fs::create_directories(root_ + "save");
    std::string target = root_ + "save/record.bin";
    // The old content is longer, so writing over it without truncating would leave its tail
    // behind.
    put("save/record.bin", "old content that is longer than the new one");

    std::string bytes("new\0data\0", 9);
    EXPECT_TRUE(files_->writeStringToFile(bytes, target));
    EXPECT_EQ(slurp(target), bytes);
    // A temporary file left beside the target would appear in this listing.
    EXPECT_EQ(namesIn("save"), std::vector<std::string>{"record.bin"});

    Data data;
    data.copy(reinterpret_cast<const unsigned char*>("\xff\0\x01"), 3);
    EXPECT_TRUE(files_->writeDataToFile(data, root_ + "save/fresh.bin"));
    EXPECT_EQ(slurp(root_ + "save/fresh.bin"), std::string("\xff\0\x01", 3));

    EXPECT_TRUE(files_->writeDataToFile(Data(), target));  // an empty file is a valid write
    EXPECT_EQ(fs::file_size(target), 0u);
    EXPECT_EQ(namesIn("save"), (std::vector<std::string>{"fresh.bin", "record.bin"}));
}

// Besides the false result, the checks after the loop show that the neighbouring file is unchanged
// and that no temporary file remains, either in save or inside the occupied directory.
TEST_F(FileUtilsTest, FailedWritesReportFalseAndLeaveNothingBehind) {
    fs::create_directories(root_ + "save/occupied");
    put("save/keep.txt", "keep");
    struct Case {
        const char* name;
        std::string path;
    } cases[] = {
        {"folder missing", root_ + "save/missing/file.txt"},
        {"target is a directory", root_ + "save/occupied"},
        {"path ends with a slash", root_ + "save/keep.txt/"},
        {"empty path", ""},
        {"zero byte in path", root_ + std::string("save/keep.txt\0x", 15)},
    };
    // In the zero-byte case, length 15 is 13 for "save/keep.txt" plus the zero byte and "x". A
    // path cut at the zero byte would overwrite keep.txt, which the slurp below would notice.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(files_->writeStringToFile("data", c.path));
    }
    EXPECT_EQ(slurp(root_ + "save/keep.txt"), "keep");
    EXPECT_EQ(namesIn("save"), (std::vector<std::string>{"keep.txt", "occupied"}));
    EXPECT_TRUE(fs::is_empty(root_ + "save/occupied"));
}

TEST_F(FileUtilsTest, DestroyInstanceStartsOverFromDefaults) {
    files_->setSearchPaths({root_});
    files_->setWritablePath(root_ + "w");
    // files_ dangles from here until it is set to the new instance at the end, so only fresh may
    // be used in between.
    FileUtils::destroyInstance();
    FileUtils* fresh = FileUtils::getInstance();
    EXPECT_TRUE(fresh->getSearchPaths().empty());
    ScopedEnv env("ZORBLIX_WRITABLE_DIR", (root_ + "env").c_str());
    // Were the earlier override still in force, this would be root_ + "w/".
    EXPECT_EQ(fresh->getWritablePath(), root_ + "env/");
    files_ = fresh;
}

}  // namespace
}  // namespace engine
