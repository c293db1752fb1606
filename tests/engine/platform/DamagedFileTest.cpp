// Resource files that are there but cannot be used: each decoder reports the file with a reason,
// and each file once however often it is asked for, while a file that is fine says nothing.
#include "engine/platform/DamagedFile.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/testing/EngineHarness.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

class DamagedFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "damaged-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        FileUtils::getInstance()->setSearchPaths({dir_.string() + "/"});
        resetDamagedFileReports();
        setDamagedFileHandler([this](const std::string& path, const std::string& reason) {
            reports_[path].push_back(reason);
        });
    }
    void TearDown() override {
        setDamagedFileHandler(nullptr);
        resetDamagedFileReports();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    std::string full(const std::string& name) const { return (dir_ / name).string(); }

    engine::testing::EngineHarness harness_;
    fs::path dir_;
    std::map<std::string, std::vector<std::string>> reports_;
};

std::string garbage(size_t n) {
    std::mt19937 rng(7);
    std::string bytes(n, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(rng());
    }
    return bytes;
}

TEST_F(DamagedFileTest, EachDecoderNamesItsDamagedFileOnce) {
    // A real PNG, cut after its header: it is recognised but its pixels are not all there.
    std::vector<unsigned char> rgba(64 * 64 * 4, 0x7f);
    Image good;
    ASSERT_TRUE(good.initWithRawData(rgba.data(), 64, 64));
    ASSERT_TRUE(good.saveToFile(full("good.png"), false));
    std::string png;
    {
        std::ifstream in(dir_ / "good.png", std::ios::binary);
        png.assign(std::istreambuf_iterator<char>(in), {});
    }
    write("cut.png", png.substr(0, 60));
    write("junk.plist", garbage(3000));
    write("junk.fnt", garbage(3000));
    write("fire.plist", garbage(2000));

    struct Case {
        const char* file;
        std::function<bool()> load;  // true when the file loaded
    };
    const Case cases[] = {
        {"cut.png", [] { return Image().initWithImageFile("cut.png"); }},
        {"junk.plist",
         [] { return !FileUtils::getInstance()->getValueMapFromFile("junk.plist").empty(); }},
        {"junk.fnt",
         [] { return Label::createWithBMFont("junk.fnt", "12")->getFontAtlas() != nullptr; }},
        {"missing.fnt",
         [] { return Label::createWithBMFont("missing.fnt", "12")->getFontAtlas() != nullptr; }},
        {"fire.plist", [] { return ParticleSystemQuad::create("fire.plist") != nullptr; }},
        {"good.png", [] { return Image().initWithImageFile("good.png"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const bool fine = std::string(c.file) == "good.png";
        EXPECT_EQ(c.load(), fine);
        EXPECT_EQ(c.load(), fine) << "asked again";
        const std::string path = std::string(c.file) == "missing.fnt" ? c.file : full(c.file);
        if (fine) {
            EXPECT_EQ(reports_.count(path), 0u);
            continue;
        }
        ASSERT_EQ(reports_[path].size(), 1u) << "one report per file";
        EXPECT_FALSE(reports_[path][0].empty()) << "with its reason";
        EXPECT_TRUE(isReportedDamaged(path));
    }
    // Particles read their file as a property list: the one report is the reader's.
    EXPECT_EQ(reports_.size(), 5u);
}

}  // namespace
