#pragma once
// Scratch folders and picture files for the UI kit's tests.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"

namespace ui_test {

// A fresh folder under the system's temporary directory, first in the search paths while it
// lives; removed (with the search paths reset) afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qvos-ui-XXXXXX").string();
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        engine::FileUtils::getInstance()->setSearchPaths({root_.string() + "/"});
    }
    ~ScratchFolder() {
        engine::FileUtils::destroyInstance();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string path(const std::string& name) const { return (root_ / name).string(); }

    void write(const std::string& name, const std::string& content) const {
        std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
        std::ofstream(path(name), std::ios::binary) << content;
    }
    void remove(const std::string& name) const { std::filesystem::remove(path(name)); }

    // A w × h PNG of one opaque colour.
    void writePng(const std::string& name, int w, int h, unsigned char r = 255,
                  unsigned char g = 255, unsigned char b = 255) const {
        std::vector<unsigned char> rgba;
        for (int i = 0; i < w * h; ++i) {
            rgba.insert(rgba.end(), {r, g, b, 255});
        }
        engine::Image image;
        ASSERT_TRUE(image.initWithRawData(rgba.data(), w, h));
        std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
        ASSERT_TRUE(image.saveToFile(path(name), false));
    }

private:
    std::filesystem::path root_;
};

}  // namespace ui_test
