// The pictures that the round draws on its cells and the canvas rule of screen pictures, read
// back from the generated sheets pixel by pixel.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "GameAssetNames.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"

namespace fs = std::filesystem;

namespace {

std::vector<double> numbers(const std::string& text) {
    std::vector<double> out;
    std::string cleaned;
    for (char c : text)
        cleaned += (c == '{' || c == '}' || c == ',') ? ' ' : c;
    std::istringstream in(cleaned);
    double v;
    while (in >> v)
        out.push_back(v);
    return out;
}

struct Frame {
    std::string page;  // texture file of the sheet
    std::vector<double> rect, source, canvas;
};

// A picture on its whole canvas, alpha only (what covers what and where the shape lies).
struct Alpha {
    int w = 0, h = 0;
    std::vector<unsigned char> a;
    unsigned char at(int x, int y) const { return a[static_cast<size_t>(y * w + x)]; }
};

class PackPictures : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new fs::path(fs::temp_directory_path() /
                            ("zorblix_pictures_test_" + std::to_string(::getpid())));
        fs::remove_all(*dir_);
        std::string cmd = std::string("\"") + ZORBLIX_PACK_TOOL + "\" --out \"" + dir_->string() +
                          "\" > /dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        engine::FileUtils::destroyInstance();
        engine::FileUtils::getInstance()->setSearchPaths({dir_->string() + "/"});
        frames_ = new std::map<std::string, Frame>;
        for (const auto& e : fs::directory_iterator(*dir_)) {
            if (e.path().extension() != ".plist")
                continue;
            engine::ValueMap sheet =
                engine::FileUtils::getInstance()->getValueMapFromFile(e.path().filename().string());
            if (!sheet.count("frames") || !sheet.count("metadata"))
                continue;
            const std::string page = sheet["metadata"].asValueMap()["textureFileName"].asString();
            for (const auto& [key, value] : sheet["frames"].asValueMap()) {
                engine::ValueMap f = value.asValueMap();
                (*frames_)[key] = Frame{page, numbers(f["frame"].asString()),
                                        numbers(f["sourceColorRect"].asString()),
                                        numbers(f["sourceSize"].asString())};
            }
        }
    }
    static void TearDownTestSuite() {
        fs::remove_all(*dir_);
        delete dir_;
        delete frames_;
        for (auto& [name, image] : pages_)
            image->release();
        pages_.clear();
    }

    static const Frame* frame(const std::string& key) {
        auto it = frames_->find(key);
        return it == frames_->end() ? nullptr : &it->second;
    }

    // The alpha of sheet frame `key` put back on its untrimmed canvas.
    static Alpha alpha(const std::string& key) {
        Alpha out;
        const Frame* f = frame(key);
        if (f == nullptr || f->rect.size() != 4 || f->source.size() != 4 || f->canvas.size() != 2) {
            ADD_FAILURE() << "no frame " << key;
            return out;
        }
        engine::Image*& page = pages_[f->page];
        if (page == nullptr) {
            page = new engine::Image();
            EXPECT_TRUE(page->initWithImageFile((*dir_ / f->page).string())) << f->page;
        }
        out.w = static_cast<int>(f->canvas[0]);
        out.h = static_cast<int>(f->canvas[1]);
        out.a.assign(static_cast<size_t>(out.w * out.h), 0);
        const int fx = static_cast<int>(f->rect[0]), fy = static_cast<int>(f->rect[1]);
        const int sx = static_cast<int>(f->source[0]), sy = static_cast<int>(f->source[1]);
        for (int y = 0; y < static_cast<int>(f->rect[3]); ++y) {
            for (int x = 0; x < static_cast<int>(f->rect[2]); ++x) {
                const size_t from =
                    (static_cast<size_t>(fy + y) * page->getWidth() + fx + x) * 4 + 3;
                out.a[static_cast<size_t>((sy + y) * out.w + sx + x)] = page->getData()[from];
            }
        }
        return out;
    }

    static std::string boardPicture(int n, int lane) {
        const char* suffix[3] = {"-01", "", "-02"};
        char name[32];
        std::snprintf(name, sizeof name, "p10-%02d%s.png", n, suffix[lane]);
        return name;
    }

private:
    static fs::path* dir_;
    static std::map<std::string, Frame>* frames_;
    static std::map<std::string, engine::Image*> pages_;
};
fs::path* PackPictures::dir_ = nullptr;
std::map<std::string, Frame>* PackPictures::frames_ = nullptr;
std::map<std::string, engine::Image*> PackPictures::pages_;

// The round hit-tests a lane with the kind-30 picture's content size and sizes every candy by
// its kind picture, so all board pictures must share one square canvas.
TEST_F(PackPictures, BoardPicturesShareOneSquareCanvas) {
    const Frame* first = frame(boardPicture(1, 1));
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->canvas.size(), 2u);
    EXPECT_EQ(first->canvas[0], first->canvas[1]);
    EXPECT_LT(first->canvas[0], 200) << "a candy is a free picture, not a screen canvas";
    for (int n = 1; n <= 17; ++n) {
        for (int lane = 0; lane < 3; ++lane) {
            const Frame* f = frame(boardPicture(n, lane));
            ASSERT_NE(f, nullptr) << boardPicture(n, lane);
            EXPECT_EQ(f->canvas, first->canvas) << boardPicture(n, lane);
        }
    }
}

// While the shield is up the player must not see what is under it: every clearly drawn pixel
// of a colour candy or prop lies under an opaque shield pixel, in every lane.
TEST_F(PackPictures, ShieldHidesEveryCandyAndProp) {
    for (int lane = 0; lane < 3; ++lane) {
        const Alpha shield = alpha(boardPicture(9, lane));
        for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16, 17}) {
            const Alpha candy = alpha(boardPicture(n, lane));
            ASSERT_EQ(candy.w, shield.w);
            ASSERT_EQ(candy.h, shield.h);
            int uncovered = 0;
            for (int y = 0; y < candy.h; ++y) {
                for (int x = 0; x < candy.w; ++x) {
                    if (candy.at(x, y) >= 128 && shield.at(x, y) < 230)
                        ++uncovered;
                }
            }
            EXPECT_EQ(uncovered, 0) << boardPicture(n, lane) << " shows beside the shield";
        }
    }
}

// Side-lane pictures lean with the road: the left lane's top lies right of its bottom, the
// right lane's top left of it, and the middle lane stands upright.
TEST_F(PackPictures, SideLanePicturesLeanTowardsTheMiddle) {
    auto meanX = [](const Alpha& p, int y0, int y1) {
        double sum = 0, count = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = 0; x < p.w; ++x) {
                if (p.at(x, y) >= 128) {
                    sum += x;
                    count += 1;
                }
            }
        }
        return count > 0 ? sum / count : 0.0;
    };
    for (int n : {1, 2, 9, 11, 17}) {  // circle, square, shield, lane clear, clock stop
        double lean[3];
        for (int lane = 0; lane < 3; ++lane) {
            const Alpha p = alpha(boardPicture(n, lane));
            ASSERT_GT(p.h, 0);
            lean[lane] = meanX(p, 0, p.h / 3) - meanX(p, p.h * 2 / 3, p.h);
        }
        SCOPED_TRACE(n);
        EXPECT_GT(lean[0], 2.0);
        EXPECT_LT(lean[2], -2.0);
        EXPECT_NEAR(lean[1], 0.0, 1.0);
        EXPECT_NEAR(lean[0], -lean[2], 1.0) << "the two side lanes lean alike";
    }
}

// A "png1" name carries the design position of its visible pixels only if the picture was
// drawn on the 1280 x 720 screen canvas.
TEST_F(PackPictures, ScreenPicturesAreDrawnOnTheScreenCanvas) {
    const std::string suffix = ".png1";
    for (const pack::GameAssetName& n : pack::gameAssetNames()) {
        if (n.name.size() < suffix.size() ||
            n.name.compare(n.name.size() - suffix.size(), suffix.size(), suffix) != 0) {
            continue;
        }
        const Frame* f = frame(n.name.substr(0, n.name.size() - 1));
        if (f == nullptr)
            continue;  // a missing picture is reported by the name test
        ASSERT_EQ(f->canvas.size(), 2u) << n.name;
        EXPECT_EQ(f->canvas[0], 1280) << n.name;
        EXPECT_EQ(f->canvas[1], 720) << n.name;
    }
}

}  // namespace
