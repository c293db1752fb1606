/*
 * Builds a 1280 × 720 showcase in one pass and leaves later movement to actions and scheduled
 * steps. init() lays down the background and title band, then calls one builder per panel; each
 * builder makes a card, adds it to the scene and fills it in the card's own coordinates. The
 * builders share nothing but the constants below, so none relies on another having run. Sprites
 * are looked up by frame name, so the sheet has to be loaded before create() is called. Tapping
 * the menu button hands a newly made second scene to the Director.
 */
#include "samples/SampleScene.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/actions/ActionAnimate.h"
#include "engine/actions/ActionFade.h"
#include "engine/actions/ActionJump.h"
#include "engine/actions/ActionRepeat.h"
#include "engine/actions/ActionRotate.h"
#include "engine/actions/ActionScale.h"
#include "engine/actions/ActionSequence.h"
#include "engine/actions/Animation.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "samples/SampleAssets.h"
#include "samples/SampleWidgets.h"
#include "samples/ScissorClipNode.h"
#include "samples/SecondScene.h"

namespace sample {

using namespace engine;

namespace {

// A 3 × 2 grid of panels under the title band.
constexpr float kPanelW = 392.f;
constexpr float kPanelH = 262.f;
// Gaps are 24 wide and side margins 28: the first panel ends at 28 + 392 = 420, the next starts at
// 444, and the last ends at 1252 of 1280. Changing kPanelW means working these out again.
constexpr float kColumns[3] = {28.f, 444.f, 860.f};
// The top row ends at 330 + 262 = 592, 16 points below the title band at 608; the bottom row ends
// at 306, 24 points below the top one.
constexpr float kRows[2] = {330.f, 44.f};  // top row, bottom row

// Rows count downwards although y grows upwards, so (2, 1) is the bottom right panel with its
// origin at (860, 44). Column must be 0 to 2 and row 0 or 1, since they index the arrays directly.
Rect panelRect(int column, int row) {
    return Rect{kColumns[column], kRows[row], kPanelW, kPanelH};
}

const Color3B kNote{150, 160, 204};
// The loops below use a literal 5 for the length of this list, so they must change with it. Its
// order is also the frame order of the animation.
const char* const kCandies[] = {"candy_red.png", "candy_green.png", "candy_blue.png",
                                "candy_yellow.png", "candy_purple.png"};

}  // namespace

// init() runs while the arguments are evaluated, so the scene is already built, or has already
// failed, when the helper takes it over.
SampleScene* SampleScene::create() {
    auto* scene = new SampleScene();
    return autoreleaseIfInitialised(scene, scene->init());
}

bool SampleScene::init() {
    if (!Scene::init()) {
        return false;
    }
    setName("sample_main");
    // Backgrounds go in before what lies on them: first the full canvas, then the band, which
    // spans y 608 to 720, then the text and panels.
    addChild(LayerColor::create(Color4B{20, 23, 44, 255}, 1280.f, 720.f));
    LayerColor* band = LayerColor::create(Color4B{28, 32, 62, 255}, 1280.f, 112.f);
    band->setPosition(0.f, 608.f);
    addChild(band);

    Label* title = makeBitmapText("ZORBLIX ENGINE SAMPLE");
    title->setPosition(640.f, 676.f);
    addChild(title);
    Label* subtitle =
        makeText("Every kind of node the engine draws, on a 1280 \xC3\x97 720 design canvas", 20.f,
                 Color3B{176, 186, 230});
    subtitle->setPosition(640.f, 630.f);
    addChild(subtitle);

    addSpritesPanel();
    addLabelsPanel();
    addProgressPanel();
    addParticlesPanel();
    addMenuPanel();
    addClippingPanel();
    return true;
}

// Five sweets from the sheet, each with its own action (the last one plays a frame
// animation through all five), over an arrow whose frame is stored rotated in the sheet and
// a flipped copy of it.
void SampleScene::addSpritesPanel() {
    LayerColor* panel = makePanel("Sprites from a sheet", panelRect(0, 0));
    addChild(panel);
    std::vector<Sprite*> candies;
    for (int i = 0; i < 5; ++i) {
        Sprite* candy = makeSprite(kCandies[i]);
        candy->setScale(0.7f);
        // Centres fall at 56, 126, 196, 266 and 336, symmetrical about 196, the middle of the
        // 392-wide panel.
        candy->setPosition(56.f + static_cast<float>(i) * 70.f, 134.f);
        panel->addChild(candy);
        candies.push_back(candy);
    }
    // A zero displacement makes both hops land where they began, so repeating the jump never
    // carries the sweet away.
    candies[0]->runAction(RepeatForever::create(JumpBy::create(1.2f, Vec2{0.f, 0.f}, 34.f, 2)));
    candies[1]->runAction(RepeatForever::create(RotateBy::create(2.5f, 360.f)));
    // ScaleTo aims at absolute sizes, so only the first pass starts from 0.7; later passes swing
    // between 0.55 and 0.9.
    candies[2]->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.6f, 0.9f), ScaleTo::create(0.6f, 0.55f))));
    candies[3]->runAction(RepeatForever::create(
        Sequence::create(FadeTo::create(0.8f, 70), FadeTo::create(0.8f, 255))));
    // Five frames at 0.35 s each make a loop of 1.75 s. The frames are taken from the cache by
    // name, in list order.
    std::vector<SpriteFrame*> frames;
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (const char* name : kCandies) {
        frames.push_back(cache->getSpriteFrameByName(name));
    }
    candies[4]->runAction(
        RepeatForever::create(Animate::create(Animation::createWithSpriteFrames(frames, 0.35f))));

    Sprite* arrow = makeSprite("arrow.png");
    arrow->setScale(0.8f);
    arrow->setPosition(110.f, 58.f);
    panel->addChild(arrow);
    Sprite* flipped = makeSprite("arrow.png");
    flipped->setScale(0.8f);
    flipped->setFlippedX(true);
    flipped->setPosition(282.f, 58.f);
    panel->addChild(flipped);
    Label* note = makeText("rotated in the sheet  \xC2\xB7  flipped", 15.f, kNote);
    note->setPosition(196.f, 18.f);
    panel->addChild(note);
}

void SampleScene::addLabelsPanel() {
    LayerColor* panel = makePanel("Labels", panelRect(1, 0));
    addChild(panel);
    Label* bitmap = makeBitmapText("Bitmap font 123");
    bitmap->setScale(0.82f);
    bitmap->setPosition(196.f, 160.f);
    panel->addChild(bitmap);
    // The literal is split after the opening quote's bytes because a hex escape takes in every hex
    // digit that follows: joined up, \x9C would swallow the "A" of "Arial".
    Label* system = makeText(
        "A system-font label in \xE2\x80\x9C"
        "Arial\xE2\x80\x9D (DejaVu Sans here), wrapped and "
        "centred inside 330 points.",
        19.f, Color3B{214, 222, 255}, 330.f);
    system->setPosition(196.f, 76.f);
    panel->addChild(system);
}

// Two bars over the same track: one fills from the left edge, one grows out of its middle;
// both follow one slow back-and-forth percentage.
void SampleScene::addProgressPanel() {
    LayerColor* panel = makePanel("Progress bars", panelRect(2, 0));
    addChild(panel);
    const float rows[2] = {150.f, 64.f};
    ProgressTimer* bars[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; ++i) {
        Sprite* track = makeSprite("bar_back.png");
        track->setPosition(196.f, rows[i]);
        panel->addChild(track);
        ProgressTimer* bar = ProgressTimer::create(makeSprite("bar_fill.png"));
        bar->setBarChangeRate(Vec2{1.f, 0.f});
        // The midpoint is the fixed point of the fill: x = 0 pins the left edge, x = 0.5 lets the
        // bar grow both ways from its centre.
        bar->setMidpoint(i == 0 ? Vec2{0.f, 0.5f} : Vec2{0.5f, 0.5f});
        bar->setPosition(196.f, rows[i]);
        panel->addChild(bar);
        bars[i] = bar;
    }
    Label* percent = makeText("0 %", 20.f, Color3B{255, 226, 140});
    percent->setPosition(196.f, 112.f);
    panel->addChild(percent);
    Label* note = makeText("from the midpoint", 15.f, kNote);
    note->setPosition(196.f, 26.f);
    panel->addChild(note);

    // The step changes its state through shared pointers, so the call made here and the copy given
    // to the scheduler continue from the same time.
    auto elapsed = std::make_shared<float>(0.f);
    // No percentage rounds to -1, so the first step is sure to replace the label's initial text.
    auto shown = std::make_shared<int>(-1);
    // The bars and the label are held as plain pointers. They are children of the panel that runs
    // the step, and must stay there as long as it is scheduled.
    auto step = [bars, percent, elapsed, shown](float dt) {
        *elapsed += dt;
        // A cosine with a period of 5 s, moving between 0 and 100 and slowing at both ends. At 5/3
        // s the cosine is -0.5, so the value is 75: the first bar shows 75, the second 25.
        float value = 50.f - 50.f * std::cos(*elapsed * 6.2831853f / 5.f);
        bars[0]->setPercentage(value);
        bars[1]->setPercentage(100.f - value);
        // Adding 0.5 before truncation rounds to the nearest whole number, as the value is not
        // negative; the text is then set only when that number changes.
        int whole = static_cast<int>(value + 0.5f);
        if (whole != *shown) {
            *shown = whole;
            char text[16];
            std::snprintf(text, sizeof text, "%d %%", whole);
            percent->setString(text);
        }
    };
    // Start at a third of the cycle, so the first frames already show a partly filled bar.
    step(5.f / 3.f);
    panel->schedule(step, "progress");
}

void SampleScene::addParticlesPanel() {
    LayerColor* panel = makePanel("Particles", panelRect(0, 1));
    addChild(panel);
    Sprite* grate = makeSprite("bar_back.png");
    grate->setScale(0.4f, 0.5f);
    grate->setPosition(196.f, 48.f);
    panel->addChild(grate);
    // If the particle system cannot be created, the panel still appears with its grate and note.
    if (ParticleSystemQuad* flame = ParticleSystemQuad::create(kFlamePlist)) {
        flame->setPosition(196.f, 56.f);
        panel->addChild(flame);
    }
    Label* note = makeText("a flame from a property list", 15.f, kNote);
    note->setPosition(196.f, 18.f);
    panel->addChild(note);
}

void SampleScene::addMenuPanel() {
    LayerColor* panel = makePanel("Menu and transition", panelRect(1, 1));
    addChild(panel);
    // The second scene is made at each tap, not while this panel is built, so every visit starts
    // with a new one.
    MenuItemSprite* play = makeButton("PLAY", [](Ref*) {
        Director::getInstance().pushScene(
            TransitionSlideIn::create(0.6f, SecondScene::create(), TransitionSlideIn::From::Right));
    });
    play->setPosition(196.f, 124.f);
    playButton_ = play;
    Menu* menu = Menu::createWithArray({play});
    // With the menu at the panel's origin, the button's (196, 124) is also its position in the
    // panel.
    menu->setPosition(0.f, 0.f);
    panel->addChild(menu);
    Label* note = makeText("Tap to push a second scene with a slide transition", 15.f, kNote);
    note->setPosition(196.f, 44.f);
    panel->addChild(note);
}

// A window onto a row of sweets and a line of text that scroll past forever; the window's
// edges cut them through the view's scissor.
void SampleScene::addClippingPanel() {
    LayerColor* panel = makePanel("Clipping (scissor)", panelRect(2, 1));
    addChild(panel);
    const Size window{340.f, 150.f};
    // The frame is 6 points larger than the window and starts 3 points lower and further left,
    // which leaves an even 3-point border around it.
    LayerColor* frame =
        LayerColor::create(Color4B{255, 176, 64, 255}, window.width + 6.f, window.height + 6.f);
    frame->setPosition(23.f, 43.f);
    panel->addChild(frame);
    ScissorClipNode* clip = ScissorClipNode::create(window);
    clip->setPosition(26.f, 46.f);
    panel->addChild(clip);
    clip->addChild(LayerColor::create(Color4B{16, 18, 36, 255}, window.width, window.height));

    const float kSpacing = 84.f;
    Node* train = Node::create();
    // Two rounds of the five sweets: sweet i + 5 looks like sweet i and sits 420 points to its
    // right, which hides the jump when the train wraps.
    for (int i = 0; i < 10; ++i) {
        Sprite* candy = makeSprite(kCandies[i % 5]);
        candy->setScale(0.6f);
        candy->setPosition(static_cast<float>(i) * kSpacing, 96.f);
        train->addChild(candy);
    }
    clip->addChild(train);
    Label* ticker = makeBitmapText("SCISSOR CLIPPING");
    ticker->setScale(0.7f);
    clip->addChild(ticker);

    // The ticker enters at the right edge and leaves past the left one before it wraps.
    auto offsets = std::make_shared<Vec2>(0.f, 0.f);
    // Both offsets wrap every 6 s: the train after 420 points at 70 per second, the ticker after
    // 660 at 110, moving from x = 500 to -160. Changing the spacing or the number of kinds changes
    // the train's wrap distance.
    auto step = [train, ticker, offsets, kSpacing](float dt) {
        offsets->x = std::fmod(offsets->x + dt * 70.f, kSpacing * 5.f);
        offsets->y = std::fmod(offsets->y + dt * 110.f, 660.f);
        train->setPositionX(-offsets->x);
        ticker->setPosition(500.f - offsets->y, 34.f);
    };
    // Starting 2.2 s in puts the train at -154 and the ticker at 500 - 242 = 258, so the first
    // frame already shows both inside the window.
    step(2.2f);
    panel->schedule(step, "scroll");
    Label* note = makeText("children cut at the window's edges", 15.f, kNote);
    note->setPosition(196.f, 20.f);
    panel->addChild(note);
}

}  // namespace sample
