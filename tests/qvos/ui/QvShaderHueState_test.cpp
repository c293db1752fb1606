// The hue state's colour matrix on the null renderer: it turns the RGB cube about its grey
// diagonal (grey stays grey, lengths are kept, 120 degrees permutes the primaries) and is
// premultiplied by the node's opacity, which it follows through QvSprite's colour hook.

#include "qvos/ui/QvShaderHueState.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/testing/EngineHarness.h"
#include "qvos/ui/QvShader.h"
#include "qvos/ui/QvSprite.h"
#include "tests/qvos/ui/UiTestSupport.h"

namespace {

using Rgb = std::array<float, 3>;

// matrix × colour, with the matrix column-major as the program receives it.
Rgb apply(const float (&m)[9], const Rgb& v) {
    Rgb out{};
    for (int r = 0; r < 3; ++r) {
        // Column c starts at m[3 * c], so a pure red input reads back m[0], m[1], m[2] unchanged,
        // and the primaries in the tests each check one column.
        out[r] = m[r] * v[0] + m[3 + r] * v[1] + m[6 + r] * v[2];
    }
    return out;
}

// The tolerance is absolute because many expected channels are 0, where sine and cosine rounding
// leaves a tiny residue that a relative comparison would reject.
void expectRgb(const Rgb& got, const Rgb& want, const char* what) {
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(got[c], want[c], 1e-5f) << what << ", channel " << c;
    }
}

class QvShaderHueStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.writePng("hue-red.png", 8, 8, 255, 0, 0);
        program_ = engine::GLProgramCache::getInstance()->getGLProgram(QvShader::HUE_KEY);
        // A fatal failure here ends SetUp and keeps the test body from running, so no test
        // dereferences a null program.
        ASSERT_NE(program_, nullptr);
        sprite_ = QvSprite::create("hue-red.png");
        state_ = QvShaderHueState::create(sprite_, program_);
        ASSERT_NE(state_, nullptr);
        sprite_->setGLProgramState(state_);
    }
    // Runs before the members are destroyed, so the shader instance goes while the harness still
    // exists.
    void TearDown() override { QvShader::destroyInstance(); }

    engine::testing::EngineHarness harness_;
    ui_test::ScratchFolder folder_;
    // Members initialise in declaration order: the harness is up before this call, and the
    // instance exists before SetUp asks the cache for its program.
    QvShader* shader_ = QvShader::getInstance();
    engine::GLProgram* program_ = nullptr;
    QvSprite* sprite_ = nullptr;
    QvShaderHueState* state_ = nullptr;
};

TEST_F(QvShaderHueStateTest, BothProgramsAreCachedUnderTheirKeys) {
    engine::GLProgramCache* cache = engine::GLProgramCache::getInstance();
    engine::GLProgram* noMvp = cache->getGLProgram(QvShader::HUE_KEY_NOMVP);
    ASSERT_NE(noMvp, nullptr);
    EXPECT_NE(noMvp, program_);
    EXPECT_STREQ(QvShader::HUE_KEY, "HUE_MVP_QV_SHADER");
    EXPECT_STREQ(QvShader::HUE_KEY_NOMVP, "HUE_NO_MVP_QV_SHADER");
    // A null program yields no state at all, rather than one that fails later.
    EXPECT_EQ(QvShaderHueState::create(sprite_, nullptr), nullptr);
}

TEST_F(QvShaderHueStateTest, WholeTurnsPermuteThePrimaries) {
    const Rgb red{1, 0, 0}, green{0, 1, 0}, blue{0, 0, 1};
    struct Case {
        float degrees;
        Rgb fromRed, fromGreen, fromBlue;
    };
    // Angles outside one turn wrap in effect: -120 matches 240, and 480 matches 120.
    const Case cases[] = {
        {0.f, red, green, blue},   {120.f, green, blue, red},  {240.f, blue, red, green},
        {360.f, red, green, blue}, {-120.f, blue, red, green}, {480.f, green, blue, red},
    };
    EXPECT_EQ(state_->getHue(), 0.f);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "hue " << c.degrees);
        // One state serves all rows, so the angle must replace the previous one; adding 240 to the
        // earlier 120 would give a full turn and leave red as red.
        state_->setHue(c.degrees);
        // The getter returns the angle as given, so 480 is not reduced to 120.
        EXPECT_EQ(state_->getHue(), c.degrees);
        expectRgb(apply(state_->getColorMatrix(), red), c.fromRed, "red");
        expectRgb(apply(state_->getColorMatrix(), green), c.fromGreen, "green");
        expectRgb(apply(state_->getColorMatrix(), blue), c.fromBlue, "blue");
    }
}

TEST_F(QvShaderHueStateTest, AnyAngleKeepsGreyAndLengths) {
    for (float degrees : {17.f, 45.f, 90.f, 200.f, 333.f}) {
        SCOPED_TRACE(::testing::Message() << "hue " << degrees);
        state_->setHue(degrees);
        expectRgb(apply(state_->getColorMatrix(), {1, 1, 1}), {1, 1, 1}, "grey");
        expectRgb(apply(state_->getColorMatrix(), {0.25f, 0.25f, 0.25f}), {0.25f, 0.25f, 0.25f},
                  "dark grey");
        const Rgb turned = apply(state_->getColorMatrix(), {1, 0, 0});
        EXPECT_NEAR(std::hypot(turned[0], turned[1], turned[2]), 1.f, 1e-5f);
        // An identity matrix would pass the grey and length checks too. Even the smallest angle,
        // 17 degrees, brings red down to about 0.971, well clear of this margin.
        EXPECT_GT(std::fabs(turned[0] - 1.f), 1e-3f) << "the colour did not turn";
    }
}

// Opacity set after the state is attached reaches it through QvSprite's colour hook.
TEST_F(QvShaderHueStateTest, OpacityPremultipliesTheMatrix) {
    state_->setHue(120.f);
    // The hue is not set again afterwards, so the opacity change alone has to update the matrix:
    // red becomes about (0, 0.502, 0).
    sprite_->setOpacity(128);
    const float alpha = 128.f / 255.f;
    EXPECT_FLOAT_EQ(state_->getAlpha(), alpha);
    expectRgb(apply(state_->getColorMatrix(), {1, 0, 0}), {0, alpha, 0}, "red at 128");
    expectRgb(apply(state_->getColorMatrix(), {1, 1, 1}), {alpha, alpha, alpha}, "grey at 128");

    // Going back to full opacity shows that the factor is not accumulated; scaling the already
    // scaled matrix by 1 would leave green at 0.502.
    sprite_->setOpacity(255);
    EXPECT_FLOAT_EQ(state_->getAlpha(), 1.f);
    expectRgb(apply(state_->getColorMatrix(), {1, 0, 0}), {0, 1, 0}, "red at 255");
}

}  // namespace
