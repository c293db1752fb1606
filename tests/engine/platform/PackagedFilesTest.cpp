// Files packed inside the application, reached through FileUtils the way the Android host
// installs the APK's assets: an in-memory package stands in for the asset manager.
#include "engine/platform/PackagedFiles.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "engine/platform/FileUtils.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A package held in memory; records every name it was asked about, so a test can show that
// a refused path never reached it.
class MemoryPackage : public PackagedFiles {
public:
    // The constructor takes the map by value and moves it in, so the package owns its files and
    // its contents stay fixed for its lifetime.
    explicit MemoryPackage(std::map<std::string, std::string> files) : files_(std::move(files)) {}

    bool isFile(const std::string& name) const override {
        asked_.push_back(name);
        return files_.count(name) != 0;
    }
    bool isDirectory(const std::string& name) const override {
        // The name is recorded before the lookup, so a miss leaves a trace in asked_ just as a hit
        // does.
        asked_.push_back(name);
        for (const auto& entry : files_) {
            // There are no folder entries, so a folder exists when some file name starts with it
            // plus a slash. For "music" the first 6 characters of "music/bg.mp3" are compared with
            // "music/" and match, while "musi" fails because "music" is not "musi/".
            if (entry.first.compare(0, name.size() + 1, name + "/") == 0) {
                return true;
            }
        }
        return false;
    }
    bool read(const std::string& name, Data& out) const override {
        asked_.push_back(name);
        auto it = files_.find(name);
        if (it == files_.end()) {
            return false;
        }
        // The length is passed explicitly, so zero bytes inside a file are copied like any others.
        out.copy(reinterpret_cast<const unsigned char*>(it->second.data()),
                 static_cast<ssize_t>(it->second.size()));
        return true;
    }
    // Unlike the other three lookups, this one adds nothing to asked_, so an empty list says
    // nothing about size queries. A missing name gives -1, which keeps it apart from an empty
    // file's 0.
    std::int64_t size(const std::string& name) const override {
        auto it = files_.find(name);
        return it == files_.end() ? -1 : static_cast<std::int64_t>(it->second.size());
    }

    // Mutable because the const lookups append to it.
    mutable std::vector<std::string> asked_;

private:
    std::map<std::string, std::string> files_;
};

TEST(PackagedFilesPathTest, MapsPackagedPathsToPackageNames) {
    struct Case {
        const char* path;
        bool ok;
        const char* name;
    };
    const Case cases[] = {
        {"@assets/qvfiles.dat", true, "qvfiles.dat"},
        {"@assets/music/bg.mp3", true, "music/bg.mp3"},
        {"@assets/./fonts//j-32.fnt", true, "fonts/j-32.fnt"},
        {"@assets/particle/", true, "particle"},
        {"@assets/", true, ""},
        {"@assets/a/../../etc/passwd", false, ""},
        {"@assets/..", false, ""},
        {"/data/app/qvfiles.dat", false, ""},
        {"assets/qvfiles.dat", false, ""},
        {"@asset/qvfiles.dat", false, ""},
    };
    for (const Case& c : cases) {
        // The starting value matters for "@assets/", whose expected name is empty: the case passes
        // only if the call really overwrites the string. For refused paths the name is not
        // checked.
        std::string name = "unchanged";
        EXPECT_EQ(PackagedFiles::toPackageName(c.path, &name), c.ok) << c.path;
        if (c.ok) {
            EXPECT_EQ(name, c.name) << c.path;
        }
    }
    // The length counts 8 characters of prefix plus 'a', the zero byte and 'b'. Without it the
    // string would end at "@assets/a" and the zero byte would go untested.
    std::string withZero("@assets/a\0b", 11);
    std::string name;
    EXPECT_FALSE(PackagedFiles::toPackageName(withZero, &name));
}

class PackagedFileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zorblix-packaged-XXXXXX").string();
        // mkdtemp replaces the X's in the buffer itself, so pattern holds the real folder name
        // afterwards. If it fails, the assertion leaves SetUp and the test body is skipped, so no
        // test uses a null files_.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern + "/";
        auto package = std::make_unique<MemoryPackage>(std::map<std::string, std::string>{
            {"qvfiles.dat", std::string("\x78\x9c\0\x01", 4)},
            {"music/bg.mp3", "ID3 music"},
            {"p1-title.png", "packaged picture"},
        });
        // Taken before the move empties the unique_ptr. This pointer only borrows the package, so
        // it must not be used once another package has been installed.
        package_ = package.get();
        files_ = FileUtils::getInstance();
        files_->setPackagedFiles(std::move(package));
    }
    void TearDown() override {
        // FileUtils is a shared instance, so it is destroyed to keep one test's package and search
        // paths out of the next.
        FileUtils::destroyInstance();
        fs::remove_all(folder_);
    }

    std::string folder_;
    FileUtils* files_ = nullptr;
    MemoryPackage* package_ = nullptr;
};

TEST_F(PackagedFileUtilsTest, SearchPathsFindAndReadPackagedFilesWholeBehindAFolderOverride) {
    // A folder ahead of the package overrides one file; the rest come from the package.
    std::ofstream(folder_ + "p1-title.png") << "override";
    // Order decides the winner: "p1-title.png" exists in both places, and the folder is listed
    // first.
    files_->setSearchPaths({folder_, PackagedFiles::kPackagedPrefix});
    EXPECT_EQ(files_->getSearchPaths().back(), "@assets/") << "not made relative to the cwd";

    EXPECT_EQ(files_->fullPathForFilename("p1-title.png"), folder_ + "p1-title.png");
    EXPECT_EQ(files_->getStringFromFile("p1-title.png"), "override");
    EXPECT_EQ(files_->fullPathForFilename("music/bg.mp3"), "@assets/music/bg.mp3");
    EXPECT_EQ(files_->getStringFromFile("music/bg.mp3"), "ID3 music");
    EXPECT_EQ(files_->getStringFromFile("qvfiles.dat"), std::string("\x78\x9c\0\x01", 4))
        << "zero bytes kept";
    EXPECT_EQ(files_->getFileSize("qvfiles.dat"), 4);
    EXPECT_TRUE(files_->isFileExist("@assets/music/bg.mp3")) << "a full packaged path";
    EXPECT_TRUE(files_->isDirectoryExist("music"));
    EXPECT_FALSE(files_->isFileExist("missing.png"));
    EXPECT_TRUE(files_->getDataFromFile("missing.png").isNull());
}

TEST_F(PackagedFileUtilsTest, PackageIsReadOnlyAndClimbingNamesNeverReachIt) {
    files_->setSearchPaths({PackagedFiles::kPackagedPrefix});
    EXPECT_FALSE(files_->writeStringToFile("x", "@assets/new.txt"));
    EXPECT_FALSE(files_->removeFile("@assets/qvfiles.dat"));
    EXPECT_FALSE(files_->createDirectory("@assets/sub"));
    EXPECT_FALSE(fs::exists("@assets")) << "no folder named after the prefix in the cwd";

    // Forgets names recorded by the calls above, so that the final check covers just the two
    // climbing paths.
    package_->asked_.clear();
    EXPECT_FALSE(files_->isFileExist("../qvfiles.dat"));
    EXPECT_TRUE(files_->getDataFromFile("music/../../qvfiles.dat").isNull());
    // Both paths end in a name the package does hold, and an empty list shows they were refused
    // before any recorded lookup, not merely looked up and missed.
    EXPECT_TRUE(package_->asked_.empty());
}

TEST_F(PackagedFileUtilsTest, WithoutAPackageInstalledPackagedPathsNameNothing) {
    files_->setPackagedFiles(nullptr);
    files_->setSearchPaths({PackagedFiles::kPackagedPrefix});
    EXPECT_FALSE(files_->isFileExist("qvfiles.dat"));
    // The same -1 that the package reports for a name it lacks.
    EXPECT_EQ(files_->getFileSize("@assets/qvfiles.dat"), -1);
}

}  // namespace
}  // namespace engine
