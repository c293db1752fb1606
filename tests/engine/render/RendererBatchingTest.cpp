/*
 * Drives a renderer on the null back end and checks how submitted quads are grouped into draw
 * calls. Tests queue quads and callbacks through the fixture, call render(), then compare the
 * recorded calls with the expected textures, quad numbers and order. Global z, texture, blend
 * function and program state are varied in turn to show what splits a batch and what lets quads
 * merge. The last test looks at the program left bound after a frame, which tells what the
 * renderer picked when the draw state names none.
 */
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/NullRenderBackend.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine {
namespace {

using rendertest::rectQuad;

// A renderer of its own on the null back end; quads are numbered through their x so the
// order in which they reach the back end can be read back.
class BatchingTest : public ::testing::Test {
protected:
    BatchingTest() {
        auto backend = std::make_unique<NullRenderBackend>();
        // The raw pointer is taken before the move, because the move leaves the local unique_ptr
        // empty. The renderer holds the back end from then on, so backend_ must not be deleted
        // here or used after renderer_ is gone.
        backend_ = backend.get();
        renderer_.setBackend(std::move(backend));
    }
    // Nothing steps a director here, so give the pool's references back as a frame would.
    ~BatchingTest() override { AutoreleasePool::getInstance().clear(); }
    // Numbers run on across calls: a submission of 2 quads followed by one of 1 gives x = 0, 1 and
    // 2. The quads only wait in the renderer until render() is called.
    void submit(float z, const DrawState& state, int count) {
        for (int i = 0; i < count; ++i) {
            renderer_.addQuad(z, state, rectQuad(static_cast<float>(next_++), 0.f, 1.f, 1.f),
                              AffineTransform::IDENTITY);
        }
    }
    void render() { renderer_.render(Size{64.f, 64.f}, AffineTransform::IDENTITY); }

    Renderer renderer_;
    NullRenderBackend* backend_ = nullptr;
    int next_ = 0;
};

// The program field keeps its default, so the choice of program is left to the renderer. Texture 0
// means untextured.
DrawState textured(uint32_t texture, BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED) {
    DrawState state;
    state.texture = texture;
    state.blend = blend;
    return state;
}

TEST_F(BatchingTest, FiveHundredQuadsOfOneTextureAreOneDrawCall) {
    submit(0.f, textured(7), 500);
    render();
    ASSERT_EQ(backend_->drawCalls().size(), 1u);
    EXPECT_EQ(backend_->drawCalls()[0].quads.size(), 500u);
    EXPECT_EQ(backend_->drawCalls()[0].state.texture, 7u);
    EXPECT_EQ(renderer_.getDrawCallsLastFrame(), 1u);
    EXPECT_EQ(renderer_.getQuadsLastFrame(), 500u);
    // Submission order kept inside the batch.
    for (int i = 0; i < 500; ++i) {
        // An ASSERT stops at the first quad out of place instead of reporting up to 500
        // mismatches.
        ASSERT_EQ(backend_->drawCalls()[0].quads[i].bl.position.x, static_cast<float>(i));
    }
}

// Each submission: z, texture, blend, quad count. Expected: per draw call, texture and the
// submission numbers (first quad index) in order.
struct Submission {
    float z;
    uint32_t texture;
    BlendFunc blend;
    int count;
};
struct ExpectedCall {
    uint32_t texture;
    std::vector<int> quadIds;
};
struct BatchCase {
    const char* name;
    std::vector<Submission> submissions;
    std::vector<ExpectedCall> calls;
};

// In the third case the quads are numbered 0 and 1 (z 5, texture 1), 2 (z -1), 3 (z 5, texture 3)
// and 4 (z -1). Sorting by z with ties kept in order gives 2, 4, 0, 1, 3, and the texture changes
// cut that into {2, 4}, {0, 1} and {3}.
TEST_F(BatchingTest, GlobalZAndStateDecideTheBatches) {
    const BlendFunc pre = BlendFunc::ALPHA_PREMULTIPLIED;
    const BlendFunc add = BlendFunc::ADDITIVE;
    const BatchCase cases[] = {
        {"two textures interleaved at one z split at every change",
         {{0, 1, pre, 1}, {0, 2, pre, 1}, {0, 1, pre, 1}, {0, 2, pre, 1}},
         {{1, {0}}, {2, {1}}, {1, {2}}, {2, {3}}}},
        {"interleaved by global z: the sort brings each texture together",
         {{0, 1, pre, 1}, {1, 2, pre, 1}, {0, 1, pre, 1}, {1, 2, pre, 1}, {0, 1, pre, 1}},
         {{1, {0, 2, 4}}, {2, {1, 3}}}},
        {"lower z first whatever the submission order; equal z keeps order",
         {{5, 1, pre, 2}, {-1, 2, pre, 1}, {5, 3, pre, 1}, {-1, 2, pre, 1}},
         {{2, {2, 4}}, {1, {0, 1}}, {3, {3}}}},
        {"a different blend function splits one texture",
         {{0, 1, pre, 2}, {0, 1, add, 1}, {0, 1, pre, 1}},
         {{1, {0, 1}}, {1, {2}}, {1, {3}}}},
        {"untextured and textured quads never share a call",
         {{0, 0, pre, 1}, {0, 4, pre, 1}, {0, 0, pre, 1}},
         {{0, {0}}, {4, {1}}, {0, {2}}}},
    };
    for (const BatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so numbering starts over here; otherwise the ids of the
        // second case would follow on from the first.
        next_ = 0;
        for (const Submission& s : c.submissions) {
            submit(s.z, textured(s.texture, s.blend), s.count);
        }
        render();
        const auto& calls = backend_->drawCalls();
        // This has to be an ASSERT: the loop below indexes c.calls with the same i and would run
        // past its end if the sizes differed.
        ASSERT_EQ(calls.size(), c.calls.size());
        for (size_t i = 0; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].state.texture, c.calls[i].texture) << "call " << i;
            std::vector<int> ids;
            for (const Quad& q : calls[i].quads) {
                ids.push_back(static_cast<int>(q.bl.position.x));
            }
            EXPECT_EQ(ids, c.calls[i].quadIds) << "call " << i;
        }
        // The frame must have used up its commands, or they would be drawn again in the next case.
        EXPECT_EQ(renderer_.getPendingCommandCount(), 0u);
    }
}

// All four quads have the same state and z, yet two calls are expected: the command at z 0 sits
// between the two pairs and keeps them apart. It logs a count of 1, so the first pair must already
// be drawn when it runs.
TEST_F(BatchingTest, CustomCommandsRunInZOrderBetweenBatches) {
    std::vector<std::string> log;
    submit(0.f, textured(1), 2);
    // The lambdas hold references to log and run during render(), so log has to outlive that call.
    renderer_.addCustomCommand(0.f, [&] {
        log.push_back("command after " + std::to_string(backend_->drawCallCount()) + " calls");
    });
    submit(0.f, textured(1), 2);
    renderer_.addCustomCommand(-1.f, [&] { log.push_back("first, before any call"); });
    render();
    EXPECT_EQ(log, (std::vector<std::string>{"first, before any call", "command after 1 calls"}));
    EXPECT_EQ(backend_->drawCalls().size(), 2u);
}

TEST_F(BatchingTest, ProgramStatesSplitBatchesAndFeedTheirUniforms) {
    GLProgram* program = new GLProgram(&renderer_);
    ASSERT_TRUE(program->initWithByteArrays(GLProgram::kPositionTextureColorNoMVPVert,
                                            GLProgram::kPositionTextureColorFrag));
    GLProgramState* first = GLProgramState::create(program);
    GLProgramState* second = GLProgramState::create(program);
    // A DrawState carries just a handle, so these references keep both states alive until the
    // releases at the end of the test.
    first->retain();
    second->retain();
    int callbackRuns = 0;
    GLProgramState::Uniform seen;
    first->setUniformFloat("u_amount", 0.5f);
    first->setUniformCallback("u_hue", [&](GLProgram* p, GLProgramState::Uniform* u) {
        ++callbackRuns;
        seen = *u;
        EXPECT_EQ(p, program);
    });
    DrawState a = textured(1);
    a.program = first->getHandle();
    DrawState b = textured(1);
    b.program = second->getHandle();
    ASSERT_NE(a.program, b.program);
    ASSERT_NE(a.program, 0u);

    // The submissions give batches a (3 quads), b (1) and a (1). The last cannot join the first
    // because b lies between them, so the callback of `first` runs twice.
    submit(0.f, a, 3);
    submit(0.f, b, 1);
    submit(0.f, a, 1);
    render();
    ASSERT_EQ(backend_->drawCalls().size(), 3u);
    EXPECT_EQ(callbackRuns, 2);  // once before each batch drawn with `first`
    EXPECT_EQ(seen.name, "u_hue");
    // GL uses -1 for a uniform that was not found, so the callback has to receive a resolved
    // location.
    EXPECT_GE(seen.location, 0);
    // Both states wrap the same program, so its handle is the bound one whichever state was drawn
    // last.
    EXPECT_EQ(backend_->currentProgram(), program->getHandle());

    // The same state batches with itself, and the shared state is one per program.
    EXPECT_EQ(GLProgramState::getOrCreateWithGLProgram(program),
              GLProgramState::getOrCreateWithGLProgram(program));
    first->release();
    second->release();
    program->release();
}

TEST_F(BatchingTest, StandardProgramsAreCachedUnderTheirNames) {
    GLProgramCache& cache = renderer_.getProgramCache();
    const char* names[] = {
        GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR,
        GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP,
        GLProgram::SHADER_NAME_POSITION_COLOR,
        GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP,
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        GLProgram* program = cache.getGLProgram(name);
        ASSERT_NE(program, nullptr);
        EXPECT_NE(program->getHandle(), 0u);
    }
    EXPECT_EQ(cache.getGLProgram("no such program"), nullptr);
    // Counted after the failed lookup as well: a name that is not found must not leave a program
    // behind.
    EXPECT_EQ(backend_->programCount(), 4u);

    // Untextured quads draw with position-colour, textured with position-texture-colour.
    submit(0.f, textured(0), 1);
    // The frame holds a single quad, so the program still bound afterwards is the one that drew
    // it.
    render();
    EXPECT_EQ(backend_->currentProgram(),
              cache.getGLProgram(GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP)->getHandle());
    submit(0.f, textured(3), 1);
    render();
    EXPECT_EQ(
        backend_->currentProgram(),
        cache.getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP)->getHandle());
}

}  // namespace
}  // namespace engine
