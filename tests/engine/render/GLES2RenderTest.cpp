/*
 * Renders small scenes through the GLES2 back end into a headless EGL context and checks the
 * pixels that come back. The fixture starts a GLHarness whose design size equals its frame, so a
 * design point is one pixel unless a test restarts the director. A test builds nodes, hands the
 * scene to runScene, then reads the frame back and compares it with values worked out by hand.
 * Reading has to follow drawing, since readBack returns the frame just drawn. Probe y counts up
 * from the bottom while image rows run from the top; expectProbes converts between the two.
 */
#include "engine/render/gl/GLES2RenderBackend.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/platform/Image.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/render/gl/HeadlessEGLContext.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineHarness.h"
#include "tests/engine/render/GLTestSupport.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine {
namespace {

using rendertest::CommandNode;
using rendertest::expectProbes;
using rendertest::GLHarness;
using rendertest::Probe;
using rendertest::QuadNode;
using rendertest::rectQuad;
using testing::EngineHarness;

// Positions and probes below are worked out for this size: it halves evenly to 64 × 48 design
// points and splits into eight strips of 16 pixels.
constexpr int kWidth = 128;
constexpr int kHeight = 96;

const Color4B kRed{255, 0, 0, 255};
const Color4B kGreen{0, 255, 0, 255};
const Color4B kBlue{0, 0, 255, 255};
const Color4B kWhite{255, 255, 255, 255};
// Also what a pixel reads back as where nothing was drawn, alpha 255 included.
const Color4B kBlack{0, 0, 0, 255};

// A headless EGL context of kWidth × kHeight and a director drawing into it with the GLES2
// back end. Skipped, with the reason, only where EGL cannot be set up at all.
class GLES2RenderTest : public ::testing::Test {
protected:
    // GTEST_SKIP returns from SetUp and keeps the test body from running, so the bodies can use
    // gl_ without a null check.
    void SetUp() override {
        std::string error;
        gl_ = GLHarness::create(kWidth, kHeight, &error);
        if (!gl_) {
            GTEST_SKIP() << "no headless EGL context here: " << error;
        }
    }
    // Runs after a skipped SetUp too, where gl_ is null and the reset does nothing. Otherwise the
    // harness goes before the context it draws into.
    void TearDown() override { gl_.reset(); }

    // Replaces the harness and the back end on the same context. Call it before building nodes or
    // textures, because they belong to the director that is running when they are made.
    void startDirector(Size design) { gl_->start(design); }
    EngineHarness& harness() { return gl_->harness(); }
    static Renderer& renderer() { return Director::getInstance().getRenderer(); }
    static std::unique_ptr<Image> readBack() { return GLHarness::readBack(); }

    // A texture of w × h RGBA pixels (top row first), nearest filtering so probes are exact.
    static Texture2D* makeTexture(const std::vector<Color4B>& texels, int w, int h,
                                  PixelFormat format = PixelFormat::RGBA8888) {
        // Lives just for this call: the texture takes its texels from it in initWithImage.
        Image image;
        EXPECT_TRUE(
            image.initWithRawData(reinterpret_cast<const unsigned char*>(texels.data()), w, h));
        Texture2D* texture = new Texture2D();
        EXPECT_TRUE(texture->initWithImage(&image, format));
        texture->setAliasTexParameters();
        // Gives up the creating reference, so the caller owns nothing. Whoever wants the texture
        // beyond the autorelease pool has to retain it, as texturedQuad does through keep.
        texture->autorelease();
        return texture;
    }
    // The rectangle is in node space with its origin at the bottom left; rectQuad sets the texture
    // coordinates so that the first texel row appears at the top.
    static QuadNode* texturedQuad(Texture2D* texture, float x, float y, float w, float h,
                                  BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED) {
        DrawState state;
        state.texture = texture->getName();
        state.blend = blend;
        QuadNode* node = QuadNode::create(state, {rectQuad(x, y, w, h)});
        // The draw state holds just the texture's name, which keeps nothing alive. The node's own
        // reference lasts until its destructor releases it.
        node->keep(texture);
        return node;
    }

    std::unique_ptr<GLHarness> gl_;
};

// The textured 2 × 2 picture: red, green on the top row; blue, white below.
const std::vector<Color4B> kQuadrants = {kRed, kGreen, kBlue, kWhite};

// Half-transparent red over blue is the worked case: red 255 × 128 / 255 = 128 and blue 255 × 127
// / 255 = 127. The layer and the texel reach it by different routes and must agree.
TEST_F(GLES2RenderTest, KnownSceneShowsColourPositionAndOpacity) {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(kBlue, kWidth, kHeight));
    LayerColor* opaque = LayerColor::create(kRed, 20, 20);
    opaque->setPosition(10, 10);
    scene->addChild(opaque);
    LayerColor* half = LayerColor::create(Color4B{255, 0, 0, 128}, 20, 20);
    half->setPosition(40, 10);
    scene->addChild(half);
    scene->addChild(texturedQuad(makeTexture(kQuadrants, 2, 2), 70, 10, 40, 40));
    // Straight alpha 128 becomes premultiplied on upload and blends with ONE, 1 - SRC_ALPHA.
    scene->addChild(texturedQuad(makeTexture({Color4B{255, 0, 0, 128}}, 1, 1), 10, 50, 20, 20));
    harness().runScene(scene);

    std::unique_ptr<Image> image = readBack();
    ASSERT_EQ(image->getWidth(), kWidth);
    ASSERT_EQ(image->getHeight(), kHeight);
    // A layer at x = 10 and 20 wide covers columns 10 to 29, so 29 is red and 30 is blue again.
    // The texture spans x 70 to 109 and y 10 to 49, 20 pixels per texel, so its quadrants meet at
    // x = 90 and y = 30.
    expectProbes(image, {
                            {"background", 5, 5, kBlue},
                            {"opaque layer", 15, 15, kRed},
                            {"opaque layer's last column", 29, 15, kRed},
                            {"just right of it", 30, 15, kBlue},
                            {"half-transparent layer over blue", 50, 20, Color4B{128, 0, 127, 255}},
                            {"texture top-left", 75, 45, kRed},
                            {"texture top-right", 105, 45, kGreen},
                            {"texture bottom-left", 75, 15, kBlue},
                            {"texture bottom-right", 105, 15, kWhite},
                            {"premultiplied texel over blue", 20, 60, Color4B{128, 0, 127, 255}},
                        });
    // The three layers share the untextured state and batch; each texture is a call of its own.
    EXPECT_EQ(renderer().getDrawCallsLastFrame(), 3u);
}

TEST_F(GLES2RenderTest, ReadBackStartsWithTheTopLeftPixel) {
    Scene* scene = Scene::create();
    LayerColor* corner = LayerColor::create(kRed, 4, 4);
    // Puts the square in rows 92 to 95 counted from the bottom, the top four of the frame. A
    // picture handed over bottom row first would begin with black instead.
    corner->setPosition(0, kHeight - 4);
    scene->addChild(corner);
    harness().runScene(scene);
    std::unique_ptr<Image> image = readBack();
    const unsigned char* first = image->getData();
    // Four bytes per pixel make 128 × 96 × 4 = 49152 bytes, so the bottom right pixel starts at
    // 49148.
    const unsigned char* last = image->getData() + image->getDataLen() - 4;
    // Compares alpha as well, which expectProbes leaves out.
    EXPECT_EQ((Color4B{first[0], first[1], first[2], first[3]}), kRed);
    EXPECT_EQ((Color4B{last[0], last[1], last[2], last[3]}), kBlack);
}

// The layer covers design points 20 to 30 across and 10 to 15 up. At scale 2 that is columns 40 to
// 59 and rows 20 to 29, and the probes sit on both sides of those edges.
TEST_F(GLES2RenderTest, DesignPointsAreScaledToFramePixels) {
    startDirector(Size{kWidth / 2.f, kHeight / 2.f});  // every design point is 2 × 2 pixels
    Scene* scene = Scene::create();
    LayerColor* layer = LayerColor::create(kGreen, 10, 5);
    layer->setPosition(20, 10);
    scene->addChild(layer);
    harness().runScene(scene);
    expectProbes(readBack(), {
                                 {"inside", 45, 25, kGreen},
                                 {"first pixel", 40, 20, kGreen},
                                 {"last pixel", 59, 29, kGreen},
                                 {"left of it", 39, 25, kBlack},
                                 {"right of it", 60, 25, kBlack},
                                 {"above it", 45, 30, kBlack},
                             });
}

TEST_F(GLES2RenderTest, ScissorClipsBetweenItsCommands) {
    Scene* scene = Scene::create();
    // Both functions are queued as commands among the draws instead of running while the tree is
    // visited. Called directly during the visit, they would have set and cleared the scissor
    // before the queued quads were drawn.
    CommandNode* clip = CommandNode::create(
        [] { Director::getInstance().getOpenGLView()->setScissorInPoints(20, 20, 30, 10); },
        [] { Director::getInstance().getOpenGLView()->disableScissor(); });
    // Large enough to fill the frame, so that the scissor alone decides the visible edges: columns
    // 20 to 49 and rows 20 to 29.
    clip->addChild(LayerColor::create(kWhite, kWidth, kHeight));
    scene->addChild(clip);
    // Lies wholly outside the scissor rectangle. It would vanish if the scissor stayed on, or if
    // its quad were merged into the white layer's batch.
    LayerColor* after = LayerColor::create(kGreen, 10, 10);
    after->setPosition(100, 80);
    scene->addChild(after);
    harness().runScene(scene);
    expectProbes(readBack(), {
                                 {"inside the scissor", 30, 25, kWhite},
                                 {"its first pixel", 20, 20, kWhite},
                                 {"its last pixel", 49, 29, kWhite},
                                 {"left of it", 19, 25, kBlack},
                                 {"right of it", 50, 25, kBlack},
                                 {"above it", 30, 30, kBlack},
                                 {"below it", 30, 19, kBlack},
                                 {"drawn after the scissor ended", 105, 85, kGreen},
                             });
}

// The quadrant colours use just 0 and 255 per channel. These map to the lowest and highest step of
// a channel of any depth, 255 to 15 of 15 in four bits or 31 of 31 in five, and back without loss,
// hence the tolerance of 0.
TEST_F(GLES2RenderTest, PixelFormatsUploadTheirTexelsFaithfully) {
    struct Case {
        PixelFormat format;
    };
    const Case cases[] = {
        {PixelFormat::RGBA8888},
        {PixelFormat::RGBA4444},
        {PixelFormat::RGB565},
        {PixelFormat::RGB888},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        Scene* scene = Scene::create();
        Texture2D* texture = makeTexture(kQuadrants, 2, 2, c.format);
        // Makes sure the texture kept the requested format; a silent fall back to RGBA8888 would
        // pass the pixel probes without testing anything.
        EXPECT_EQ(texture->getPixelFormat(), c.format);
        scene->addChild(texturedQuad(texture, 0, 0, 40, 40));
        harness().runScene(scene);
        // Full and empty channels survive every format exactly.
        expectProbes(readBack(),
                     {
                         {"top-left", 10, 30, kRed},
                         {"top-right", 30, 30, kGreen},
                         {"bottom-left", 10, 10, kBlue},
                         {"bottom-right", 30, 10, kWhite},
                     },
                     0);
    }
}

// The colour-matrix shape of a hue shader: rgb multiplied by a 3 × 3 uniform fed by a
// callback, alpha by a float uniform.
const char* const kMatrixFragment = R"(
precision mediump float;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform mat3 u_hue;
uniform float u_alpha;
void main() {
    vec4 c = texture2D(u_texture, v_texCoord);
    gl_FragColor = vec4(u_hue * c.rgb, c.a) * u_alpha;
}
)";

// The array reference fixes the length at nine, so a matrix of another size does not compile. The
// program is shared by its states, while the uniform values belong to the state returned here.
GLProgramState* matrixState(GLProgram* program, const float (&matrix)[9], float alpha) {
    GLProgramState* state = GLProgramState::create(program);
    // Copied because the callback runs later, when the state is applied, and must not depend on
    // the caller's array still existing.
    std::vector<float> m(matrix, matrix + 9);
    state->setUniformCallback("u_hue", [m](GLProgram* p, GLProgramState::Uniform* u) {
        // One matrix of nine floats, columns first, as GLSL lays out a mat3.
        p->setUniformLocationWithMatrix3fv(u->location, m.data(), 1);
    });
    state->setUniformFloat("u_alpha", alpha);
    return state;
}

// Three quads show the same red texel, two through states of one custom program and one through
// the standard program. The colours differ only if each draw gets its own uniforms and the last
// one is not left with a custom program.
TEST_F(GLES2RenderTest, CustomProgramsDrawWithTheirOwnUniforms) {
    GLProgram* program =
        GLProgram::createWithByteArrays(GLProgram::kPositionTextureColorNoMVPVert, kMatrixFragment);
    ASSERT_NE(program, nullptr);
    // Source that does not compile has to give null rather than a program that fails when drawn.
    EXPECT_EQ(GLProgram::createWithByteArrays(GLProgram::kPositionTextureColorNoMVPVert,
                                              "void main() { oops }"),
              nullptr);
    // Column-major: red goes to green, green to blue, blue to red.
    const float rotate[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};
    // Leaves the colour alone, so that alpha is the sole effect: red times 0.5 is about 128, and
    // blue shows through with the remaining half, about 127.
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    GLProgramState* rotating = matrixState(program, rotate, 1.f);
    GLProgramState* fading = matrixState(program, identity, 0.5f);

    Texture2D* red = makeTexture({kRed}, 1, 1);
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(kBlue, kWidth, kHeight));
    QuadNode* a = texturedQuad(red, 0, 0, 20, 20);
    QuadNode* b = texturedQuad(red, 30, 0, 20, 20);
    QuadNode* c = texturedQuad(red, 60, 0, 20, 20);
    // setDrawState replaces the whole state that texturedQuad made, so the texture has to be named
    // again; the blend is DrawState's default.
    DrawState state;
    state.texture = red->getName();
    state.program = rotating->getHandle();
    a->setDrawState(state);
    a->keep(rotating);
    // The node copied the state, so reusing the local here leaves the first quad on the rotating
    // program.
    state.program = fading->getHandle();
    b->setDrawState(state);
    b->keep(fading);
    scene->addChild(a);
    scene->addChild(b);
    scene->addChild(c);
    harness().runScene(scene);
    expectProbes(readBack(), {
                                 {"red turned green", 10, 10, kGreen},
                                 {"red at half alpha over blue", 40, 10, Color4B{128, 0, 127, 255}},
                                 {"standard program", 70, 10, kRed},
                             });
}

// Draws of more quads than one vertex buffer holds, frame after frame: each draw lands in
// the buffer it was written to, also once the ring has come round within a single frame.
TEST_F(GLES2RenderTest, DrawsLargerThanAVertexBufferKeepTheirOwnVertices) {
    constexpr int kStrips = 8;  // twice round the ring in every frame
    constexpr float kStripWidth = static_cast<float>(kWidth) / kStrips;
    // Three quarters of the limit lets a strip go out as one draw, while two strips together, at
    // one and a half times the limit, cannot share one.
    const size_t quadsPerDraw = GLES2RenderBackend::kMaxQuadsPerDraw * 3 / 4;
    std::vector<Color4B> colours;
    Scene* scene = Scene::create();
    for (int strip = 0; strip < kStrips; ++strip) {
        // Runs from (0, 255, 60) for strip 0 to (210, 45, 200) for strip 7, within a byte
        // throughout. No two strips match, so vertices taken from another draw show up as a wrong
        // colour.
        const Color4B colour{static_cast<uint8_t>(30 * strip),
                             static_cast<uint8_t>(255 - 30 * strip),
                             static_cast<uint8_t>(strip % 2 ? 200 : 60), 255};
        colours.push_back(colour);
        // Alternate blends keep the strips from merging into one draw.
        DrawState state;
        // The colours are opaque, so both blends leave the same pixels; they differ just to break
        // the batch.
        state.blend = strip % 2 ? BlendFunc::DISABLE : BlendFunc::ALPHA_PREMULTIPLIED;
        // One-pixel quads fill the draw; its last quad covers the strip.
        std::vector<Quad> quads(quadsPerDraw, rectQuad(strip * kStripWidth, 0, 1, 1, colour));
        // Placed last, so that the strip fills in only when the draw's vertices arrive right to
        // the end.
        quads.back() = rectQuad(strip * kStripWidth, 0, kStripWidth, kHeight, colour);
        scene->addChild(QuadNode::create(state, quads));
    }
    // Filled completely before any probe is made: a Probe stores a bare pointer from c_str, and a
    // growing vector would move the strings and leave it dangling.
    std::vector<std::string> names;
    for (int strip = 0; strip < kStrips; ++strip) {
        names.push_back("strip " + std::to_string(strip));
    }
    std::vector<Probe> probes;
    for (int strip = 0; strip < kStrips; ++strip) {
        // The middle of a 16-pixel strip: 8 for the first, 24 for the next, 120 for the last.
        const int x = static_cast<int>((strip + 0.5f) * kStripWidth);
        probes.push_back({names[strip].c_str(), x, kHeight / 2, colours[strip]});
    }
    harness().runScene(scene);
    // Further frames write into buffers that earlier frames have already used, which a single
    // frame would not show.
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        harness().step();
        std::unique_ptr<Image> image = readBack();
        expectProbes(image, probes);
        // Eight calls mean that no strip was split and no two were merged.
        EXPECT_EQ(renderer().getDrawCallsLastFrame(), static_cast<size_t>(kStrips));
    }
}

// Draws one scene before and after the context is replaced, with a texture from a file, one from
// raw pixels and a custom program, as each has to be restored from a different source.
TEST_F(GLES2RenderTest, ALostContextRendersTheNextFrameIdentically) {
    std::string pattern = ::testing::TempDir() + "zorblix-gles2-XXXXXX";
    // mkdtemp writes the final name into the string itself, and dir points into it, so pattern has
    // to stay unchanged until rmdir.
    const char* dir = mkdtemp(&pattern[0]);
    ASSERT_NE(dir, nullptr);
    const std::string path = std::string(dir) + "/quadrants.png";
    Image picture;
    ASSERT_TRUE(
        picture.initWithRawData(reinterpret_cast<const unsigned char*>(kQuadrants.data()), 2, 2));
    ASSERT_TRUE(picture.saveToFile(path, false));

    Texture2D* fromFile = Director::getInstance().getTextureCache()->addImage(path);
    ASSERT_NE(fromFile, nullptr);
    fromFile->setAliasTexParameters();
    // Has no file to be decoded from again, so its texels must come from a copy kept in memory.
    Texture2D* fromPixels = makeTexture({kWhite, kRed, kGreen, kBlue}, 2, 2);
    GLProgram* program =
        GLProgram::createWithByteArrays(GLProgram::kPositionTextureColorNoMVPVert, kMatrixFragment);
    ASSERT_NE(program, nullptr);
    const float rotate[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};
    GLProgramState* custom = matrixState(program, rotate, 1.f);

    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B{30, 60, 90, 255}, kWidth, kHeight));
    scene->addChild(texturedQuad(fromFile, 0, 0, 40, 40));
    scene->addChild(texturedQuad(fromPixels, 50, 0, 40, 40));
    QuadNode* shaded = texturedQuad(fromFile, 0, 50, 40, 40);
    DrawState state;
    state.texture = fromFile->getName();
    state.program = custom->getHandle();
    shaded->setDrawState(state);
    shaded->keep(custom);
    scene->addChild(shaded);
    harness().runScene(scene);
    std::unique_ptr<Image> before = readBack();
    // Checks the first frame by itself, since two equally wrong frames would still compare equal
    // below.
    expectProbes(before, {
                             {"file texture", 10, 30, kRed},
                             {"kept texels", 60, 30, kWhite},
                             {"custom program", 10, 80, kGreen},  // red rotated to green
                         });

    std::string error;
    // The order matters: first a new context, then the director's notice to restore what was lost,
    // then a frame. The nodes are left untouched and still have to draw correctly.
    ASSERT_TRUE(gl_->context().recreateContext(&error)) << error;
    Director::getInstance().onContextRecreated();
    harness().step();
    std::unique_ptr<Image> after = readBack();
    // Stops the test on a different size, as memcmp would otherwise read past the shorter picture.
    ASSERT_EQ(after->getDataLen(), before->getDataLen());
    EXPECT_EQ(0, std::memcmp(after->getData(), before->getData(),
                             static_cast<size_t>(before->getDataLen())));

    // The file goes first, because rmdir removes only an empty folder.
    std::remove(path.c_str());
    rmdir(dir);
}

}  // namespace
}  // namespace engine
