// Font choice from a folder of font files, as on Android's /system/fonts: a folder built for
// each case holds only the files the case names.
#include "engine/render/font/FontFolder.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(FontFolderTest, PicksTheFamilysFileThenSansThenTheFirstFontFile) {
    struct Case {
        std::vector<const char*> files;
        const char* family;
        const char* expected;  // "" for none
    };
    const Case cases[] = {
        {{"Roboto-Regular.ttf", "NotoSerif-Regular.ttf", "DroidSansMono.ttf"},
         "Arial",
         "Roboto-Regular.ttf"},
        {{"Roboto-Regular.ttf", "NotoSerif-Regular.ttf"}, "serif", "NotoSerif-Regular.ttf"},
        {{"Roboto-Regular.ttf", "NotoSerif-Regular.ttf"},
         "Times New Roman",
         "NotoSerif-Regular.ttf"},
        {{"Roboto-Regular.ttf", "DroidSansMono.ttf"}, "monospace", "DroidSansMono.ttf"},
        {{"Roboto-Regular.ttf", "NotoSerif-Regular.ttf"}, "Droid Sans", "Roboto-Regular.ttf"},
        // An older phone: no Roboto, Droid Sans instead; no serif face: sans.
        {{"DroidSans.ttf"}, "serif", "DroidSans.ttf"},
        // Only the CJK collection: Chinese texts still find their characters.
        {{"NotoSansCJK-Regular.ttc"}, "", "NotoSansCJK-Regular.ttc"},
        // No known name: the first font file by name; other files are not fonts.
        {{"readme.txt", "Zeta.otf", "Alpha.TTF"}, "sans-serif", "Alpha.TTF"},
        {{"fonts.xml"}, "sans-serif", ""},
    };
    for (const Case& c : cases) {
        std::string pattern = (fs::temp_directory_path() / "zorblix-fonts-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        for (const char* name : c.files) {
            std::ofstream(pattern + "/" + name) << "font";
        }
        fs::create_directory(pattern + "/Roboto-Regular.ttf.d");  // a folder is never a font
        const std::string expected = *c.expected ? pattern + "/" + c.expected : "";
        EXPECT_EQ(FontFolder::match(pattern, c.family), expected)
            << c.family << " with " << c.files.size() << " files";
        fs::remove_all(pattern);
    }
    EXPECT_EQ(FontFolder::match("/nonexistent-zorblix-fonts", "sans-serif"), "");
}

}  // namespace
}  // namespace engine
