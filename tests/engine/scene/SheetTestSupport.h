#pragma once

// Shared by the sprite, frame-cache and progress-timer tests: the sheets written by
// tests/engine/data/gen_sheets.py, what that script says each frame is, and a fixture with a
// director on the null renderer that finds the sheets through the search paths.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/testing/EngineHarness.h"

namespace engine {
namespace sheet_test {

inline const std::string kSheetDir = std::string(ZORBLIX_TEST_DATA_DIR) + "/sheets/";

struct ExpectedTexture {
    std::string plist;
    std::string png;
    int width = 0;
    int height = 0;
};

// One "frame" line of expected.txt.
struct ExpectedFrame {
    std::string plist;
    std::string name;
    Rect rect;  // in the page, upright size
    bool rotated = false;
    Vec2 offset;             // trimmed centre from canvas centre, y up
    Size sourceSize;         // canvas
    Vec2 canvasBottomLeft;   // of the trimmed part on the canvas, y up
    Color3B tl, tr, bl, br;  // quadrant colours of the upright picture
};

struct SheetData {
    std::vector<ExpectedTexture> textures;
    std::vector<ExpectedFrame> frames;

    const ExpectedFrame& frame(const std::string& name) const {
        for (const ExpectedFrame& f : frames) {
            if (f.name == name) {
                return f;
            }
        }
        ADD_FAILURE() << "no expected frame " << name;
        return frames.front();
    }
    const ExpectedTexture& textureOf(const std::string& plist) const {
        for (const ExpectedTexture& t : textures) {
            if (t.plist == plist) {
                return t;
            }
        }
        ADD_FAILURE() << "no expected texture for " << plist;
        return textures.front();
    }
};

inline Color3B parseColour(const std::string& hex) {
    unsigned r = 0, g = 0, b = 0;
    std::sscanf(hex.c_str(), "%2x%2x%2x", &r, &g, &b);
    return Color3B{static_cast<unsigned char>(r), static_cast<unsigned char>(g),
                   static_cast<unsigned char>(b)};
}

inline SheetData readSheetData() {
    SheetData data;
    std::ifstream in(kSheetDir + "expected.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "texture") {
            ExpectedTexture t;
            fields >> t.plist >> t.png >> t.width >> t.height;
            data.textures.push_back(t);
        } else if (kind == "frame") {
            ExpectedFrame f;
            int rotated = 0;
            std::string tl, tr, bl, br;
            fields >> f.plist >> f.name >> f.rect.origin.x >> f.rect.origin.y >>
                f.rect.size.width >> f.rect.size.height >> rotated >> f.offset.x >> f.offset.y >>
                f.sourceSize.width >> f.sourceSize.height >> f.canvasBottomLeft.x >>
                f.canvasBottomLeft.y >> tl >> tr >> bl >> br;
            f.rotated = rotated != 0;
            f.tl = parseColour(tl);
            f.tr = parseColour(tr);
            f.bl = parseColour(bl);
            f.br = parseColour(br);
            data.frames.push_back(f);
        }
    }
    EXPECT_FALSE(data.frames.empty()) << "expected.txt missing in " << kSheetDir;
    return data;
}

// A director on the null renderer; sheets found through the search path. Tear-down drops
// the frame cache and hooks before the director (and with it the textures) goes.
class SheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance()->setSearchPaths({kSheetDir});
        data_ = readSheetData();
        ASSERT_FALSE(data_.frames.empty());
    }
    void TearDown() override {
        SpriteFrameCache::destroyInstance();
        setSpriteFramePlistHook(nullptr);
        setSpriteFramePlistTextureHook(nullptr);
        FileUtils::destroyInstance();
    }
    void loadAllSheets() {
        for (const ExpectedTexture& t : data_.textures) {
            SpriteFrameCache::getInstance()->addSpriteFramesWithFile(t.plist);
        }
    }

    testing::EngineHarness harness_;
    SheetData data_;
};

}  // namespace sheet_test
}  // namespace engine
