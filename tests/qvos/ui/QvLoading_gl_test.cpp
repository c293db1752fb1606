// The loading screen's built-in bar pictures drawn on GLES2 in a headless EGL context: pixel
// probes down one column of the bar, empty (the olive track shows) and full (the yellow fill
// covers it), over the black clear colour.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "qvos/ui/QvLoading.h"
#include "tests/engine/render/GLTestSupport.h"

namespace {

using engine::Color4B;
using engine::rendertest::GLHarness;
using engine::rendertest::Probe;

// 256 points wide: the 128-pixel bar is stretched twice and covers frame rows 0..15.
constexpr int kWidth = 256;
constexpr int kHeight = 256;  // the text stays clear of the bar

// Picture row r (0 at the top) lies on frame row 15 − r. Rows 1..3 and 13..15 fade, so the
// premultiplied colour there is the row colour × alpha / 255 (probed on the track alone; the
// fill's fading rows blend with the track's).
std::vector<Probe> column(int x, int edge, int centre, int blue, bool fades) {
    auto grey = [](int level, int b) {
        return Color4B{static_cast<unsigned char>(level), static_cast<unsigned char>(level),
                       static_cast<unsigned char>(b), 255};
    };
    std::vector<Probe> probes = {
        {"row 0, transparent", x, 15, Color4B{0, 0, 0, 255}},
        {"row 4, edge colour", x, 11, grey(edge, blue)},
        {"row 8, brightest", x, 7, grey(centre, blue)},
        {"row 12, edge colour", x, 3, grey(edge, blue)},
        {"above the bar", x, 16, Color4B{0, 0, 0, 255}},
    };
    if (fades) {
        probes.push_back({"row 2, alpha 128", x, 13, grey(edge * 128 / 255, blue * 128 / 255)});
        probes.push_back({"row 15, alpha 52", x, 0, grey(edge * 52 / 255, blue * 52 / 255)});
    }
    return probes;
}

TEST(QvLoadingGLTest, BarPicturesShowTrackThenFill) {
    std::string error;
    std::unique_ptr<GLHarness> gl = GLHarness::create(kWidth, kHeight, &error);
    if (!gl) {
        GTEST_SKIP() << "no headless EGL context here: " << error;
    }
    QvScene* scene = QvLoading::createScene({[] {}, [] {}}, [] { return QvScene::create(); });
    gl->harness().runScene(scene);
    engine::rendertest::expectProbes(GLHarness::readBack(), column(20, 87, 151, 23, true), 2);

    gl->harness().step();  // one task of two: the left half is filled
    engine::rendertest::expectProbes(GLHarness::readBack(), column(20, 128, 255, 0, false), 2);
    engine::rendertest::expectProbes(GLHarness::readBack(), column(kWidth - 20, 87, 151, 23, false),
                                     2);

    gl->harness().step();  // both: the bar is full
    engine::rendertest::expectProbes(GLHarness::readBack(), column(kWidth - 20, 128, 255, 0, false),
                                     2);
}

}  // namespace
