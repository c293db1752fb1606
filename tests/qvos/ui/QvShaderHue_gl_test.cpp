// The hue programs drawing for real on GLES2 in a headless EGL context: pixel probes show the
// hue turned, the vertex colour ignored and the node's opacity applied to colour and alpha.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/GLProgramCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "qvos/ui/QvShader.h"
#include "qvos/ui/QvShaderHueState.h"
#include "qvos/ui/QvSprite.h"
#include "tests/engine/render/GLTestSupport.h"
#include "tests/qvos/ui/UiTestSupport.h"

namespace {

using engine::Color4B;
using engine::rendertest::GLHarness;

constexpr int kSize = 64;

class QvShaderHueGLTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        gl_ = GLHarness::create(kSize, kSize, &error);
        if (!gl_) {
            GTEST_SKIP() << "no headless EGL context here: " << error;
        }
        QvShader::getInstance();
    }
    void TearDown() override {
        QvShader::destroyInstance();
        gl_.reset();
    }

    // A 32 × 32 picture of one colour in the middle of a background, drawn with the hue
    // program under `key`; the probe reads the middle pixel.
    QvSprite* draw(const Color4B& picture, const Color4B& background, const char* key, float hue) {
        const std::string name = "hue-" + std::to_string(counter_++) + ".png";
        folder_.writePng(name, 32, 32, picture.r, picture.g, picture.b);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::LayerColor::create(background, kSize, kSize));
        QvSprite* sprite = QvSprite::create(name);
        sprite->setPosition(kSize / 2.f, kSize / 2.f);
        QvShaderHueState* state = QvShaderHueState::create(
            sprite, engine::GLProgramCache::getInstance()->getGLProgram(key));
        EXPECT_NE(state, nullptr);
        sprite->setGLProgramState(state);
        state->setHue(hue);
        scene->addChild(sprite);
        gl_->harness().runScene(scene);
        return sprite;
    }

    void expectMiddle(const Color4B& expected, const char* what) {
        engine::rendertest::expectProbes(GLHarness::readBack(),
                                         {{what, kSize / 2, kSize / 2, expected}}, 2);
    }

    std::unique_ptr<GLHarness> gl_;
    ui_test::ScratchFolder folder_;
    int counter_ = 0;
};

const Color4B kBlack{0, 0, 0, 255};
const Color4B kWhite{255, 255, 255, 255};
const Color4B kRed{255, 0, 0, 255};
const Color4B kGreen{0, 255, 0, 255};
const Color4B kBlue{0, 0, 255, 255};

TEST_F(QvShaderHueGLTest, TurnsTheHueOfEveryPixel) {
    struct Case {
        const char* what;
        Color4B picture;
        float hue;
        Color4B expected;
        const char* key;
    };
    const Case cases[] = {
        {"red at 0", kRed, 0.f, kRed, QvShader::HUE_KEY},
        {"red at 120", kRed, 120.f, kGreen, QvShader::HUE_KEY},
        {"green at 120", kGreen, 120.f, kBlue, QvShader::HUE_KEY},
        {"blue at 120", kBlue, 120.f, kRed, QvShader::HUE_KEY},
        {"red at 240", kRed, 240.f, kBlue, QvShader::HUE_KEY},
        {"red at 360", kRed, 360.f, kRed, QvShader::HUE_KEY},
        {"a brown at 0", Color4B{200, 100, 50, 255}, 0.f, Color4B{200, 100, 50, 255},
         QvShader::HUE_KEY},
        {"grey at 77", Color4B{90, 90, 90, 255}, 77.f, Color4B{90, 90, 90, 255}, QvShader::HUE_KEY},
        {"red at 120 without MVP", kRed, 120.f, kGreen, QvShader::HUE_KEY_NOMVP},
        {"blue at 240 without MVP", kBlue, 240.f, kGreen, QvShader::HUE_KEY_NOMVP},
    };
    for (const Case& c : cases) {
        draw(c.picture, kBlack, c.key, c.hue);
        expectMiddle(c.expected, c.what);
    }
}

// Over white, a green at half opacity shows as (127, 255, 127) only when both the colour and
// the alpha are scaled by 128 / 255; the blue tint would blacken it under the standard program.
TEST_F(QvShaderHueGLTest, KeepsTheOpacityAndIgnoresTheTint) {
    QvSprite* sprite = draw(kRed, kWhite, QvShader::HUE_KEY, 120.f);
    expectMiddle(kGreen, "opaque");

    sprite->setColor(engine::Color3B{0, 0, 255});
    sprite->setOpacity(128);
    gl_->harness().step();
    expectMiddle(Color4B{127, 255, 127, 255}, "half opacity over white");
}

}  // namespace
