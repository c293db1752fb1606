#pragma once
// Drawing for real in tests: a headless EGL context with an engine harness that renders into
// it through the GLES2 back end, and pixel probes of what it drew.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/platform/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GLES2RenderBackend.h"
#include "engine/render/gl/HeadlessEGLContext.h"
#include "engine/testing/EngineHarness.h"

namespace engine {
namespace rendertest {

// The EGL context lives as long as this object; the harness can be started again on it with
// another design size. Destroys the harness before the context.
class GLHarness {
public:
    // Null, with the reason in *error, where EGL cannot be set up at all.
    static std::unique_ptr<GLHarness> create(int width, int height, std::string* error) {
        auto context = HeadlessEGLContext::create(width, height, error);
        if (!context) {
            return nullptr;
        }
        std::unique_ptr<GLHarness> gl(new GLHarness(std::move(context), width, height));
        gl->start(Size{static_cast<float>(width), static_cast<float>(height)});
        return gl;
    }
    ~GLHarness() { harness_.reset(); }

    // A fresh director drawing into the context, the frame fitted to `design`.
    void start(Size design, ResolutionPolicy policy = ResolutionPolicy::NO_BORDER) {
        harness_.reset();
        harness_ = std::make_unique<testing::EngineHarness>(
            Size{static_cast<float>(width_), static_cast<float>(height_)}, design, policy);
        Director::getInstance().getRenderer().setBackend(std::make_unique<GLES2RenderBackend>());
    }

    testing::EngineHarness& harness() { return *harness_; }
    HeadlessEGLContext& context() { return *context_; }

    // The frame just drawn (Image is a Ref and not copyable, so it is handed out owned).
    static std::unique_ptr<Image> readBack() {
        auto image = std::make_unique<Image>();
        EXPECT_TRUE(Director::getInstance().getRenderer().readPixels(*image));
        return image;
    }

private:
    GLHarness(std::unique_ptr<HeadlessEGLContext> context, int width, int height)
        : context_(std::move(context)), width_(width), height_(height) {}

    std::unique_ptr<HeadlessEGLContext> context_;
    std::unique_ptr<testing::EngineHarness> harness_;
    int width_;
    int height_;
};

struct Probe {
    const char* what;
    int x, y;  // frame pixels, y up from the bottom as GL counts
    Color4B expected;
};

// Each probe's colour channels within `tolerance` of what it expects.
inline void expectProbes(const Image& image, const std::vector<Probe>& probes, int tolerance = 2) {
    for (const Probe& p : probes) {
        ASSERT_TRUE(p.x >= 0 && p.y >= 0 && p.x < image.getWidth() && p.y < image.getHeight())
            << p.what << " lies outside the frame";
        const unsigned char* d =
            image.getData() +
            (static_cast<size_t>(image.getHeight() - 1 - p.y) * image.getWidth() + p.x) * 4;
        const int got[3] = {d[0], d[1], d[2]};
        const int want[3] = {p.expected.r, p.expected.g, p.expected.b};
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(got[c], want[c], tolerance)
                << p.what << " at (" << p.x << ", " << p.y << ") channel " << c << ": got "
                << got[0] << "," << got[1] << "," << got[2];
        }
    }
}
inline void expectProbes(const std::unique_ptr<Image>& image, const std::vector<Probe>& probes,
                         int tolerance = 2) {
    expectProbes(*image, probes, tolerance);
}

}  // namespace rendertest
}  // namespace engine
