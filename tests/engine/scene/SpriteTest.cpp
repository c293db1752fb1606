// Index of this file:
//   Quad geometry and texture coordinates
//   Colour, opacity and blending
//   Batching and drawing order
//   Frames and animation

#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "SheetTestSupport.h"
#include "engine/actions/ActionAnimate.h"
#include "engine/actions/Animation.h"
#include "engine/director/Director.h"
#include "engine/platform/Image.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {
namespace {

using sheet_test::ExpectedFrame;
using sheet_test::kSheetDir;

// Gives each sprite test a running scene on top of the loaded sheet expectations. A test adds
// nodes to scene_, calls drawFrame() and compares the recorded draw calls with data_ or with
// values worked out by hand. Tests that check only a sprite's own quad or frame need no scene node
// at all.
class SpriteTest : public sheet_test::SheetTest {
protected:
    // The base goes first: it sets the search path through which the tests name their images and
    // sheets.
    void SetUp() override {
        SheetTest::SetUp();
        scene_ = Scene::create();
        harness_.runScene(scene_);
    }
    // The frames must be in the cache already, so loadAllSheets() comes before this. An unknown
    // name records a failure but the null is still returned, which leaves it to the caller whether
    // to stop.
    Sprite* frameSprite(const std::string& name) {
        Sprite* sprite = Sprite::createWithSpriteFrameName(name);
        EXPECT_NE(sprite, nullptr) << name;
        return sprite;
    }
    // A texture of w × h white texels with the given alpha handling.
    static Texture2D* plainTexture(int w, int h, bool premultiplied) {
        // Four bytes a texel, all 255. Opaque white has the same bytes with straight or
        // premultiplied alpha, so two such textures differ in nothing but the flag passed below.
        // The cast comes first so that the whole product is computed in size_t.
        std::vector<unsigned char> texels(static_cast<size_t>(w) * h * 4, 255);
        auto* texture = new Texture2D();
        EXPECT_TRUE(texture->initWithData(texels.data(), static_cast<ssize_t>(texels.size()),
                                          PixelFormat::RGBA8888, w, h, premultiplied));
        // Hands over the reference that new created, so callers do not release the texture
        // themselves.
        texture->autorelease();
        return texture;
    }
    // Steps the director by one frame and hands back the harness's own list by reference, not a
    // copy. The tests finish reading it before they step again.
    const std::vector<NullRenderBackend::DrawCall>& drawFrame() {
        harness_.step();
        return harness_.drawCalls();
    }

    // Root for the nodes a test wants drawn. googletest builds a new fixture for each test, so no
    // nodes carry over from one to the next.
    Scene* scene_ = nullptr;
};

// [SECTION] Quad geometry and texture coordinates

struct FlipCase {
    // Goes into the trace message, so a failure says which flip was active.
    const char* name;
    bool x;
    bool y;
};
const FlipCase kFlips[] = {
    {"none", false, false}, {"x", true, false}, {"y", false, true}, {"xy", true, true}};

// Takes u and v as fractions of the page, with v = 0 at the first row of the image data, and
// floors to the texel that contains the point: u = 0.1 on a 128-wide page is 12.8, so column 12.
// The data must have four bytes a pixel, and u and v must lie in [0, 1), since nothing is clamped.
// Alpha is left out.
Color3B texelAt(const Image& image, float u, float v) {
    const int x = static_cast<int>(std::floor(u * static_cast<float>(image.getWidth())));
    const int y = static_cast<int>(std::floor(v * static_cast<float>(image.getHeight())));
    const unsigned char* p = image.getData() + (static_cast<size_t>(y) * image.getWidth() + x) * 4;
    return Color3B{p[0], p[1], p[2]};
}

// Makes failures print readable colours. Each channel is at most 255 and so takes two digits; six
// digits and the terminator fit in the eight bytes.
std::string hex(const Color3B& c) {
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

// For every frame of every sheet and every flip: the quad sits where the trimmed picture sat
// on its canvas (mirrored by the flips), and each corner's texture coordinates land on the
// page texels of the picture's matching corner quadrant, so rotation and flips are checked
// against the pixels the generator drew.
TEST_F(SpriteTest, QuadMatchesTheCanvasAndTexelsOfEveryFrame) {
    loadAllSheets();
    for (const ExpectedFrame& f : data_.frames) {
        Image page;
        // The page is decoded straight from its file, apart from the texture the sprite uses, so
        // the colours compared below are the file's own texels.
        ASSERT_TRUE(page.initWithImageFile(kSheetDir + data_.textureOf(f.plist).png));
        for (const FlipCase& flip : kFlips) {
            SCOPED_TRACE(f.name + " flipped " + flip.name);
            Sprite* sprite = frameSprite(f.name);
            ASSERT_NE(sprite, nullptr);
            sprite->setFlippedX(flip.x);
            sprite->setFlippedY(flip.y);
            // The content size is the full canvas, not the trimmed rectangle, and flipping must
            // leave it alone.
            EXPECT_EQ(sprite->getContentSize(), f.sourceSize);

            const float w = f.rect.size.width;
            const float h = f.rect.size.height;
            // A flip mirrors the trimmed part within the canvas, so the margin on the far side
            // becomes the near one. For trim.png, 16 wide at x = 4 on a canvas of 40, the flipped
            // left edge is 40 - 4 - 16 = 20.
            const float x0 =
                flip.x ? f.sourceSize.width - f.canvasBottomLeft.x - w : f.canvasBottomLeft.x;
            const float y0 =
                flip.y ? f.sourceSize.height - f.canvasBottomLeft.y - h : f.canvasBottomLeft.y;
            const Quad& q = sprite->getQuad();
            EXPECT_EQ(q.bl.position, (Vec2{x0, y0}));
            EXPECT_EQ(q.br.position, (Vec2{x0 + w, y0}));
            EXPECT_EQ(q.tl.position, (Vec2{x0, y0 + h}));
            EXPECT_EQ(q.tr.position, (Vec2{x0 + w, y0 + h}));

            // Which upright quadrant each corner shows once flipped.
            const Color3B left[2] = {flip.x ? f.br : f.bl, flip.x ? f.tr : f.tl};  // bottom, top
            const Color3B right[2] = {flip.x ? f.bl : f.br, flip.x ? f.tl : f.tr};
            // The arrays already hold the horizontal flip, so a vertical flip just swaps bottom
            // and top. With both flips the bottom-left corner shows left[1], which is then the
            // upright picture's top-right.
            const Color3B expectBl = flip.y ? left[1] : left[0];
            const Color3B expectTl = flip.y ? left[0] : left[1];
            const Color3B expectBr = flip.y ? right[1] : right[0];
            const Color3B expectTr = flip.y ? right[0] : right[1];
            // The mean of the four corners is the middle of the rectangle whichever way the
            // coordinates are turned or mirrored, so no case is needed for rotated frames.
            const float cu = (q.bl.u + q.br.u + q.tl.u + q.tr.u) / 4.f;
            const float cv = (q.bl.v + q.br.v + q.tl.v + q.tr.v) / 4.f;
            // Sampling at the corner itself could hit a neighbouring texel, as the coordinates lie
            // on the rectangle's edge. Moving a quarter of the way to the centre lands well inside
            // the corner's quadrant: for plain.png, x from 2 to 22 has its centre at 12, so the
            // left corner is sampled at 2 × 0.75 + 12 × 0.25 = 4.5, texel 4.
            auto inward = [&](const Vertex& corner) {
                return texelAt(page, corner.u * 0.75f + cu * 0.25f, corner.v * 0.75f + cv * 0.25f);
            };
            EXPECT_EQ(hex(inward(q.bl)), hex(expectBl)) << "bottom-left";
            EXPECT_EQ(hex(inward(q.br)), hex(expectBr)) << "bottom-right";
            EXPECT_EQ(hex(inward(q.tl)), hex(expectTl)) << "top-left";
            EXPECT_EQ(hex(inward(q.tr)), hex(expectTr)) << "top-right";
        }
    }
}

TEST_F(SpriteTest, TextureCoordinatesSpanTheRectangleExactly) {
    loadAllSheets();
    // plain.png: {{2,2},{20,10}} on a 128 × 64 page; rot.png: {{2,20},{24,10}} rotated, so it
    // covers 10 × 24 texels.
    const Quad& plain = frameSprite("plain.png")->getQuad();
    EXPECT_FLOAT_EQ(plain.bl.u, 2.f / 128);
    EXPECT_FLOAT_EQ(plain.tr.u, 22.f / 128);
    // v grows down the page while the quad's y grows up, so the top corner has the smaller v: 2
    // against 2 + 10 = 12 at the bottom. The values are whole texel edges, with no half-texel
    // inset.
    EXPECT_FLOAT_EQ(plain.tr.v, 2.f / 64);
    EXPECT_FLOAT_EQ(plain.bl.v, 12.f / 64);
    const Quad& rot = frameSprite("rot.png")->getQuad();
    // The picture is stored turned a quarter clockwise, so its upright bottom-left is the top-left
    // of the stored block at (2, 20), and its upright top-right is the block's bottom-right at (2
    // + 10, 20 + 24).
    EXPECT_FLOAT_EQ(rot.bl.u, 2.f / 128);
    EXPECT_FLOAT_EQ(rot.bl.v, 20.f / 64);
    EXPECT_FLOAT_EQ(rot.tr.u, 12.f / 128);
    EXPECT_FLOAT_EQ(rot.tr.v, 44.f / 64);
}

TEST_F(SpriteTest, DrawnQuadIsTheNodeQuadInWorldSpace) {
    loadAllSheets();
    Sprite* sprite = frameSprite("trim.png");  // canvas 40 × 30, trimmed 16 × 12 at (4, 12)
    sprite->setPosition(100, 200);
    // Scaling works about the anchor, so the 40 × 30 canvas grows to 80 × 60 and reaches 40 left
    // of and 30 below the position.
    sprite->setScale(2.f);
    scene_->addChild(sprite);
    const auto& calls = drawFrame();
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].quads.size(), 1u);
    // Anchor in the middle: the canvas's bottom-left is at (100 − 40, 200 − 30).
    EXPECT_EQ(calls[0].quads[0].bl.position, (Vec2{60 + 2 * 4, 170 + 2 * 12}));
    // The trimmed part ends at (4 + 16, 12 + 12) = (20, 24) on the canvas, and scaling doubles
    // that distance from the canvas corner.
    EXPECT_EQ(calls[0].quads[0].tr.position, (Vec2{60 + 2 * 20, 170 + 2 * 24}));
    EXPECT_EQ(calls[0].state.texture, sprite->getTexture()->getName());
}

TEST_F(SpriteTest, CreationFromFilesRectanglesAndTextures) {
    // No sheet is loaded in this test; the file name is resolved through the fixture's search
    // path.
    Sprite* whole = Sprite::create("sheet0.png");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->getContentSize(), (Size{64, 32}));
    EXPECT_EQ(whole->getTextureRect(), (Rect{0, 0, 64, 32}));
    EXPECT_EQ(whole->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);

    Sprite* part = Sprite::create("sheet0.png", Rect{20, 0, 10, 8});
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getTexture(), whole->getTexture());  // one texture through the cache
    EXPECT_EQ(part->getContentSize(), (Size{10, 8}));

    // A missing file, an unknown frame name, a null texture and a null frame must each give null.
    // That differs from Sprite::create() without arguments, which gives a usable sprite with
    // nothing to show.
    EXPECT_EQ(Sprite::create("no-such.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("no-such-frame"), nullptr);
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);

    // A frame that names only its file gets its texture through the cache when shown.
    SpriteFrame* named = SpriteFrame::create("sheet2.png", Rect{2, 2, 20, 10});
    Sprite* fromNamed = Sprite::createWithSpriteFrame(named);
    ASSERT_NE(fromNamed, nullptr);
    // 128 is the width of the whole page, not of the 20-wide rectangle, which shows that the file
    // itself was loaded.
    EXPECT_EQ(fromNamed->getTexture()->getPixelsWide(), 128);
    EXPECT_TRUE(fromNamed->isFrameDisplayed(named));

    // An empty sprite draws nothing.
    scene_->addChild(Sprite::create());
    // The sprites made above were not added to the scene, so the empty list speaks for this one
    // alone.
    EXPECT_TRUE(drawFrame().empty());
}

TEST_F(SpriteTest, TextureRectWithUntrimmedSizeCentresTheRectangle) {
    Sprite* sprite = Sprite::createWithTexture(plainTexture(64, 64, true), Rect{0, 0, 8, 8});
    sprite->setTextureRect(Rect{8, 8, 10, 6}, false, Size{30, 20});
    EXPECT_EQ(sprite->getContentSize(), (Size{30, 20}));
    // The margins are split evenly: (30 - 10) / 2 = 10 across and (20 - 6) / 2 = 7 up.
    EXPECT_EQ(sprite->getQuad().bl.position, (Vec2{10, 7}));
    EXPECT_EQ(sprite->getQuad().tr.position, (Vec2{20, 13}));
    // What is shown can be read back as a frame and shown again elsewhere.
    SpriteFrame* frame = sprite->getSpriteFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getRect(), (Rect{8, 8, 10, 6}));
    EXPECT_TRUE(sprite->isFrameDisplayed(frame));
}

// [SECTION] Colour, opacity and blending

struct ColourCase {
    const char* name;
    // Decides two things at once: whether opacity is multiplied into the vertex RGB, and which
    // blend function the sprite picks by itself.
    bool premultipliedTexture;
    Color3B parentColour;
    unsigned char parentOpacity;
    Color3B colour;
    unsigned char opacity;
    Color4B expected;  // worked out by hand: channel × factor / 255, rounded down
    BlendFunc blend;
};

// Colour passes through two stages, each dropping the fraction: first the sprite's values are
// multiplied by the parent's, then RGB by the resulting opacity if the texture is premultiplied.
// In the cascaded case green goes 100·128/255 = 50, then 50·128/255 = 25.
TEST_F(SpriteTest, VertexColoursFollowColourOpacityCascadeAndAlphaKind) {
    const ColourCase cases[] = {
        {"plain white",
         true,
         Color3B::WHITE,
         255,
         Color3B::WHITE,
         255,
         {255, 255, 255, 255},
         BlendFunc::ALPHA_PREMULTIPLIED},
        // 200·128/255 = 100.4, 100·128/255 = 50.2, 50·128/255 = 25.1
        {"premultiplied",
         true,
         Color3B::WHITE,
         255,
         {200, 100, 50},
         128,
         {100, 50, 25, 128},
         BlendFunc::ALPHA_PREMULTIPLIED},
        {"straight alpha",
         false,
         Color3B::WHITE,
         255,
         {200, 100, 50},
         128,
         {200, 100, 50, 128},
         BlendFunc::ALPHA_NON_PREMULTIPLIED},
        // Parent (255, 128, 0) at 128: colour (200, 50, 0), opacity 128, then premultiplied
        // to (100, 25, 0).
        {"cascaded premultiplied",
         true,
         {255, 128, 0},
         128,
         {200, 100, 50},
         255,
         {100, 25, 0, 128},
         BlendFunc::ALPHA_PREMULTIPLIED},
        {"cascaded straight",
         false,
         {255, 128, 0},
         128,
         {200, 100, 50},
         255,
         {200, 50, 0, 128},
         BlendFunc::ALPHA_NON_PREMULTIPLIED},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* parent = Node::create();
        // Both cascades are switched on for every case. A white parent at 255 multiplies by one,
        // so the first three cases still test the sprite's own values.
        parent->setCascadeColorEnabled(true);
        parent->setCascadeOpacityEnabled(true);
        parent->setColor(c.parentColour);
        parent->setOpacity(c.parentOpacity);
        Sprite* sprite = Sprite::createWithTexture(plainTexture(4, 4, c.premultipliedTexture));
        sprite->setColor(c.colour);
        sprite->setOpacity(c.opacity);
        parent->addChild(sprite);
        scene_->addChild(parent);
        const auto& calls = drawFrame();
        ASSERT_EQ(calls.size(), 1u);
        const Quad& q = calls[0].quads.at(0);
        for (const Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
            // The channels are cast because a stream would print an unsigned char as a character.
            EXPECT_EQ(v->color, c.expected) << int(v->color.r) << "," << int(v->color.g) << ","
                                            << int(v->color.b) << "," << int(v->color.a);
        }
        EXPECT_EQ(calls[0].state.blend, c.blend);
        // drawFrame() draws the whole scene, so a parent left behind would add its quad to the
        // next case's calls.
        parent->removeFromParent();
    }
}

TEST_F(SpriteTest, BlendFunctionSetByHandSticksAcrossTextureChanges) {
    Sprite* sprite = Sprite::createWithTexture(plainTexture(4, 4, true));
    sprite->setBlendFunc(BlendFunc::ADDITIVE);
    // The new texture has the other alpha kind, so a sprite that still chose for itself would
    // change to ALPHA_NON_PREMULTIPLIED here.
    sprite->setTexture(plainTexture(4, 4, false));
    EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::ADDITIVE);
    // Without a hand-set function it follows the texture's alpha.
    Sprite* other = Sprite::createWithTexture(plainTexture(4, 4, false));
    EXPECT_EQ(other->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
    other->setTexture(plainTexture(4, 4, true));
    EXPECT_EQ(other->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
}

// A subclass that colours its top edge red by overriding the colour step.
class TopRedSprite : public Sprite {
public:
    static TopRedSprite* create(Texture2D* texture) {
        auto* sprite = new TopRedSprite();
        return autoreleaseIfInitialised(sprite, sprite->initWithTexture(texture));
    }
    // Counts runs of the colour step. Creation and attaching may run it too, so the test compares
    // against a count taken after set-up.
    int updates = 0;

protected:
    void updateColor() override {
        // The base step has to come first, since it writes the corner colours and would otherwise
        // paint over the red.
        Sprite::updateColor();
        ++updates;
        quad_.tl.color = quad_.tr.color = Color4B{255, 0, 0, 255};
    }
};

TEST_F(SpriteTest, OverriddenColourStepRunsOnEveryColourChange) {
    TopRedSprite* sprite = TopRedSprite::create(plainTexture(4, 4, false));
    Node* parent = Node::create();
    parent->setCascadeColorEnabled(true);
    parent->addChild(sprite);
    scene_->addChild(parent);
    const int before = sprite->updates;
    sprite->setColor(Color3B{0, 0, 255});
    EXPECT_EQ(sprite->updates, before + 1);
    sprite->setOpacity(100);
    EXPECT_EQ(sprite->updates, before + 2);
    // Nothing is called on the sprite itself: the parent's change alone must reach the overridden
    // step.
    parent->setColor(Color3B{0, 255, 0});  // cascades: blue × green = black
    EXPECT_EQ(sprite->updates, before + 3);
    const auto& calls = drawFrame();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].quads[0].tl.color, (Color4B{255, 0, 0, 255}));
    // The bottom corners keep the base result: black from the cascade, and the sprite's own
    // opacity of 100. The top corners have alpha 255 because the override replaces the whole
    // colour.
    EXPECT_EQ(calls[0].quads[0].bl.color, (Color4B{0, 0, 0, 100}));
}

// [SECTION] Batching and drawing order

TEST_F(SpriteTest, FiveHundredSpritesOfOneSheetAreOneDrawCall) {
    loadAllSheets();
    const char* names[] = {"plain.png", "trim.png", "rot.png", "rottrim.png"};
    for (int i = 0; i < 500; ++i) {
        // Cycles through plain, trimmed and rotated frames of one page, so differing rectangles
        // and orientations must not split the batch.
        Sprite* sprite = frameSprite(names[i % 4]);
        // Lays the sprites out 40 to a row; the integer division gives the row, so number 499 is
        // in column 19 of row 12, at (570, 600).
        sprite->setPosition(static_cast<float>(i % 40) * 30, static_cast<float>(i / 40) * 50);
        scene_->addChild(sprite);
    }
    const auto& calls = drawFrame();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].quads.size(), 500u);
}

TEST_F(SpriteTest, TwoTexturesSplitByLocalZAndMergeByGlobalZ) {
    loadAllSheets();
    // a.png and b.png share this texture, while plain.png and rot.png share page2, so each case
    // below mixes two pages.
    const uint32_t page0 =
        SpriteFrameCache::getInstance()->getSpriteFrameByName("a.png")->getTexture()->getName();
    const uint32_t page2 =
        SpriteFrameCache::getInstance()->getSpriteFrameByName("plain.png")->getTexture()->getName();
    struct Child {
        const char* frame;
        int localZ;
        // Compared before localZ: in the last case the lower value draws first although all local
        // values are equal and it was added later.
        float globalZ;
    };
    struct Case {
        const char* name;
        std::vector<Child> children;                     // in order of adding
        std::vector<std::pair<uint32_t, size_t>> calls;  // texture, quads
    };
    const Case cases[] = {
        {"alternating local z",
         {{"a.png", 0, 0}, {"plain.png", 1, 0}, {"b.png", 2, 0}, {"rot.png", 3, 0}},
         {{page0, 1}, {page2, 1}, {page0, 1}, {page2, 1}}},
        // Added interleaved, but local z gathers each page together.
        {"grouped by local z",
         {{"a.png", 0, 0}, {"plain.png", 1, 0}, {"b.png", 0, 0}, {"rot.png", 1, 0}},
         {{page0, 2}, {page2, 2}}},
        // Global z draws page 0 first although it was added second; the two page-2 sprites
        // then meet in one call.
        {"global z",
         {{"plain.png", 0, 1}, {"a.png", 0, 0}, {"rot.png", 0, 1}},
         {{page0, 1}, {page2, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* layer = Node::create();
        for (const Child& child : c.children) {
            Sprite* sprite = frameSprite(child.frame);
            sprite->setGlobalZOrder(child.globalZ);
            sprite->setName(child.frame);
            layer->addChild(sprite, child.localZ);
        }
        scene_->addChild(layer);
        const auto& calls = drawFrame();
        // Must be fatal, because the loop below indexes c.calls with the length of the actual
        // list.
        ASSERT_EQ(calls.size(), c.calls.size());
        for (size_t i = 0; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].state.texture, c.calls[i].first) << "call " << i;
            EXPECT_EQ(calls[i].quads.size(), c.calls[i].second) << "call " << i;
        }
        layer->removeFromParent();
    }
}

TEST_F(SpriteTest, CustomProgramStateDrawsWithItsHandleAndRunsItsCallbacks) {
    loadAllSheets();
    GLProgram* program = GLProgram::createWithByteArrays(GLProgram::kPositionTextureColorNoMVPVert,
                                                         GLProgram::kPositionTextureColorFrag);
    ASSERT_NE(program, nullptr);
    GLProgramState* state = GLProgramState::create(program);
    // The callback captures this by reference, so the state must not be drawn with after the test
    // body ends.
    int uploads = 0;
    state->setUniformCallback("u_hue", [&](GLProgram*, GLProgramState::Uniform* uniform) {
        EXPECT_EQ(uniform->name, "u_hue");
        ++uploads;
    });
    Sprite* plain = frameSprite("plain.png");
    Sprite* tinted = frameSprite("trim.png");
    Sprite* tinted2 = frameSprite("rot.png");
    tinted->setGLProgramState(state);
    tinted2->setGLProgramState(state);
    scene_->addChild(plain);
    scene_->addChild(tinted);
    scene_->addChild(tinted2);
    const auto& calls = drawFrame();
    // All three frames are on one page, so it is the program that splits the batch. The two tinted
    // sprites share one state object and stay together.
    ASSERT_EQ(calls.size(), 2u);
    // A handle of 0 marks a call drawn with the standard program.
    EXPECT_EQ(calls[0].state.program, 0u);
    EXPECT_EQ(calls[1].state.program, state->getHandle());
    EXPECT_EQ(calls[1].quads.size(), 2u);
    // The callback runs once for the shared batch, not once for each sprite, and again on the next
    // frame.
    EXPECT_EQ(uploads, 1);
    drawFrame();
    EXPECT_EQ(uploads, 2);
    // Back to the standard program: one batch again.
    tinted->setGLProgramState(nullptr);
    tinted2->setGLProgramState(nullptr);
    EXPECT_EQ(drawFrame().size(), 1u);
}

// [SECTION] Frames and animation

TEST_F(SpriteTest, AnimateSwitchesTheDisplayedFrame) {
    loadAllSheets();
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    SpriteFrame* start = cache->getSpriteFrameByName("plain.png");
    SpriteFrame* second = cache->getSpriteFrameByName("trim.png");
    SpriteFrame* third = cache->getSpriteFrameByName("rottrim.png");
    Sprite* sprite = Sprite::createWithSpriteFrame(start);
    scene_->addChild(sprite);
    Animation* animation = Animation::createWithSpriteFrames({second, third}, 0.1f);
    // Asks for the starting frame to come back at the end, which the last checks depend on.
    animation->setRestoreOriginalFrame(true);
    sprite->runAction(Animate::create(animation));
    // One step is enough to show the animation's first frame; it does not wait for the first 0.1 s
    // to pass.
    harness_.step();
    EXPECT_TRUE(sprite->isFrameDisplayed(second));
    EXPECT_EQ(sprite->getContentSize(), data_.frame("trim.png").sourceSize);
    harness_.step(6);  // 7 frames ≈ 0.117 s: the second frame
    EXPECT_TRUE(sprite->isFrameDisplayed(third));
    // Compares pointers: the sprite returns the very frame object it was given, not an equal copy.
    EXPECT_EQ(sprite->getSpriteFrame(), third);
    EXPECT_TRUE(sprite->isTextureRectRotated());
    // 17 steps in all, about 0.283 s, against two frames of 0.1 s each.
    harness_.step(10);  // past 0.2 s: the original frame is back
    EXPECT_TRUE(sprite->isFrameDisplayed(start));
    EXPECT_EQ(sprite->getContentSize(), data_.frame("plain.png").sourceSize);
    // rottrim.png is stored rotated and plain.png is not, so going back must reset the rotation
    // flag along with the rectangle.
    EXPECT_FALSE(sprite->isTextureRectRotated());
}

}  // namespace
}  // namespace engine
