#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

#include "engine/director/Director.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineHarness.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine {
namespace {

using rendertest::QuadNode;
using rendertest::rectQuad;
using testing::EngineHarness;

// A still scene of two quads, drawn through the director with unchanged frames skipped; each
// case changes one thing between two frames and says whether the second must be drawn.
struct ChangeCase {
    const char* name;
    std::function<void(QuadNode* node, Renderer& renderer)> change;
    bool drawn;
};

class UnchangedFrameTest : public ::testing::TestWithParam<ChangeCase> {
protected:
    UnchangedFrameTest() {
        renderer().setSkipUnchangedFrames(true);
        Scene* scene = Scene::create();
        DrawState state;
        state.texture = 0;
        node_ = QuadNode::create(state, {rectQuad(10.f, 10.f, 100.f, 50.f),
                                         rectQuad(200.f, 20.f, 30.f, 30.f)});
        scene->addChild(node_);
        harness_.runScene(scene);
        harness_.step(2);
    }
    Renderer& renderer() { return Director::getInstance().getRenderer(); }
    size_t drawnFrames() { return harness_.backend().frameCount(); }

    EngineHarness harness_;
    QuadNode* node_ = nullptr;
};

TEST_P(UnchangedFrameTest, DrawsExactlyTheFramesThatDiffer) {
    const ChangeCase& c = GetParam();
    ASSERT_TRUE(renderer().wasLastFrameSkipped()) << "a still scene repeats its frame";
    const size_t before = drawnFrames();
    c.change(node_, renderer());
    harness_.step();
    EXPECT_EQ(renderer().wasLastFrameSkipped(), !c.drawn);
    EXPECT_EQ(drawnFrames(), before + (c.drawn ? 1 : 0));
    // Whatever changed, the frame after it repeats it and is skipped again.
    harness_.step();
    EXPECT_TRUE(renderer().wasLastFrameSkipped());
    EXPECT_EQ(drawnFrames(), before + (c.drawn ? 1 : 0));
}

GLProgramState* colourState(float value) {
    GLProgramCache& cache = Director::getInstance().getRenderer().getProgramCache();
    GLProgramState* state = GLProgramState::create(
        cache.getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
    state->setUniformFloat("u_amount", value);
    return state;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, UnchangedFrameTest,
    ::testing::Values(
        ChangeCase{"nothing", [](QuadNode*, Renderer&) {}, false},
        ChangeCase{"moved one pixel",
                   [](QuadNode* n, Renderer&) { n->setPosition(n->getPosition() + Vec2{1.f, 0.f}); },
                   true},
        ChangeCase{"scaled by a thousandth",
                   [](QuadNode* n, Renderer&) { n->setScale(1.001f); }, true},
        ChangeCase{"another texture",
                   [](QuadNode* n, Renderer&) {
                       DrawState state;
                       state.texture = 99;
                       n->setDrawState(state);
                   },
                   true},
        ChangeCase{"hidden", [](QuadNode* n, Renderer&) { n->setVisible(false); }, true},
        ChangeCase{"context lost and made again",
                   [](QuadNode*, Renderer& r) { r.onContextRecreated(); }, true},
        ChangeCase{"a read-back asked for", [](QuadNode*, Renderer& r) { r.requestDraw(); },
                   true}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        }
        return name;
    });

TEST(UnchangedFrames, ProgramStateValuesAndCustomCommandsAreComparedOrNeverSkipped) {
    EngineHarness harness;
    Renderer& renderer = Director::getInstance().getRenderer();
    renderer.setSkipUnchangedFrames(true);
    Scene* scene = Scene::create();
    GLProgramState* state = colourState(0.25f);
    DrawState draw;
    draw.program = state->getHandle();
    QuadNode* node = QuadNode::create(draw, {rectQuad(0.f, 0.f, 10.f, 10.f)});
    node->keep(state);
    scene->addChild(node);
    harness.runScene(scene);
    harness.step(2);
    EXPECT_TRUE(renderer.wasLastFrameSkipped());

    // Same vertices, a uniform's value changed: drawn.
    state->setUniformFloat("u_amount", 0.5f);
    harness.step();
    EXPECT_FALSE(renderer.wasLastFrameSkipped());
    harness.step();
    EXPECT_TRUE(renderer.wasLastFrameSkipped());

    // A value fed by a callback is not known before it runs: every frame is drawn.
    state->setUniformCallback("u_time", [](GLProgram*, GLProgramState::Uniform*) {});
    harness.step(3);
    EXPECT_FALSE(renderer.wasLastFrameSkipped());

    // Likewise a custom command, whatever it does.
    EngineHarness second;
    Director::getInstance().getRenderer().setSkipUnchangedFrames(true);
    Scene* custom = Scene::create();
    custom->addChild(rendertest::CommandNode::create([] {}, nullptr));
    second.runScene(custom);
    second.step(3);
    EXPECT_FALSE(Director::getInstance().getRenderer().wasLastFrameSkipped());
}

TEST(UnchangedFrames, OffByDefaultSoEveryFrameIsDrawn) {
    EngineHarness harness;
    Scene* scene = Scene::create();
    scene->addChild(QuadNode::create(DrawState{}, {rectQuad(0.f, 0.f, 10.f, 10.f)}));
    harness.runScene(scene);
    const size_t before = harness.backend().frameCount();
    harness.step(3);
    EXPECT_EQ(harness.backend().frameCount(), before + 3);
    EXPECT_EQ(Director::getInstance().getRenderer().getSkippedFrameCount(), 0u);
}

}  // namespace
}  // namespace engine
