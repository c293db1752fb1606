// The level selection on the real pictures, stepped at fixed dt: the bag view of a fresh
// player (breathing first bag, grey locked bags with swinging locks), the decorations with
// their kinds, anchors and drawing orders, swiping between bags and coming back to the same
// bag, presses on the centred and on a neighbouring bag, the grid of a bag (numbers, stars,
// locks, the staggered entrance), where each button leads, the opening of a newly reached bag
// with its save, the daily check on entry only, and the back button on two screen shapes.

#include "game/screens/PageLevelBag.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "MenuScreenFixture.h"
#include "engine/scene/Layer.h"
#include "game/screens/PageDaily.h"
#include "game/state/PageData.h"
#include "qvos/ui/QvLabel.h"
#include "qvos/ui/QvMenu.h"
#include "qvos/ui/QvPageView.h"
#include "qvos/ui/QvParticle.h"
#include "qvos/ui/QvSprite.h"
#include "qvos/ui/qv_gate.h"
#include "qvos/ui/qv_screen.h"

namespace {

using engine::Node;
using engine::Vec2;
using Kind = engine::NullAudioBackend::Call::Kind;

// Counts per bag, indexed from 0: the fifth and ninth bags carry 6 decorations and the fourth and
// sixth carry 2. The loops over d stop at these counts, and the grey-decoration case compares them
// with the sprites it finds on a page.
constexpr int kDecorations[10] = {3, 4, 4, 2, 6, 2, 4, 3, 6, 4};
// Animation kind of decoration d of bag b: entry 4b + d (0 still, 1 swing, 2 squash).
constexpr int kKinds[40] = {1, 1, 2, 0, 2, 1, 1, 1, 2, 2, 1, 1, 2, 2, 0, 0, 1, 1, 1, 2,
                            2, 1, 0, 0, 2, 1, 1, 2, 2, 2, 2, 0, 1, 1, 1, 1, 2, 1, 1, 1};

// A pattern with a single number leaves b unused, which printf-style formatting allows:
// picture("p4-%02d.png1", 3) gives "p4-03.png1". Two numbers give names such as "p4-05-06.png1",
// well within the 32 characters; a longer name would be cut off by snprintf.
std::string picture(const char* pattern, int a, int b = 0) {
    char name[32];
    std::snprintf(name, sizeof name, pattern, a, b);
    return name;
}

// Bags and decorations count from 0 in the code but from 1 in the picture names, so traces add 1:
// bag 4, d 5 reads "bag 5 decoration 6", which belongs to "p4-05-06.png1".
std::string decorationName(int bag, int d) {
    return "bag " + std::to_string(bag + 1) + " decoration " + std::to_string(d + 1);
}

// Adds to the menu fixture a fixed day, a silenced daily panel and lookups into the built node
// tree. The lookups identify nodes by type, tag, size, anchor or drawing order, so a change to one
// of these in the screen can break a helper rather than the case that calls it.
class PageLevelBagTest : public MenuScreenFixture {
protected:
    // The base set-up runs first, and the sheets are parsed before a case builds a screen, because
    // both the screen and the expected values look pictures up by name.
    void SetUp() override {
        MenuScreenFixture::SetUp();
        for (const char* sheet : {"p2.plist", "p3.plist", "p4.plist", "p5.plist"}) {
            qv_gateParsePlist(sheet);
        }
        // A fixed day keeps the daily check from depending on the date on which the tests run.
        PageDaily::setClock([] { return DailyDay{2026, 12, 23}; });
        // Most cases are not about the daily panel, which would cover the screen.
        PageData::getInstance()->dailyShown = true;
    }
    // The clock is set through a static function and would outlive this case, so it is reset here,
    // before the base fixture is taken down.
    void TearDown() override {
        PageDaily::setClock(nullptr);
        MenuScreenFixture::TearDown();
    }

    // Each call builds a new scene and screen from the current PageData. Fields such as curBag,
    // bagView and levelUnlocked therefore have to be set before the call to shape what is built.
    PageLevelBag* showBag() { return show<PageLevelBag>(PageLevelBag::createScene()); }

    // Levels 1..n unlocked.
    static void unlockUpTo(int n) {
        // levelUnlocked counts from 0, so level n sits at index n - 1. A bag holds 20 levels: 40
        // opens the first two bags and 200 opens all ten. Entries beyond n are left as they were,
        // so a smaller n later does not lock anything again.
        for (int i = 0; i < n; ++i) {
            PageData::getInstance()->levelUnlocked[i] = 1;
        }
    }

    // Works in the bag view only: pageView is null while the grid is showing.
    static Node* page(PageLevelBag* screen, int bag) { return screen->pageView->getPage(bag); }
    // A bag's button carries the tag bag + 1, so bag 0 is found under tag 1. The result is null if
    // the page has no such button.
    static QvMenu* bagButton(PageLevelBag* screen, int bag) {
        return dynamic_cast<QvMenu*>(page(screen, bag)->getChildByTag(bag + 1));
    }
    // The lock of a bag's page: its only sprite with the lock's size.
    static QvSprite* lockOf(PageLevelBag* screen, int bag) {
        // The size comes from a sprite made for the comparison, so new artwork needs no change
        // here. The anchor at the middle of the top edge separates the lock from the decorations,
        // which are anchored at the middle of their bottom edge. Null means that the page has no
        // lock, as with an open bag.
        const engine::Size lockSize = QvSprite::create("p4-11.png")->getContentSize();
        for (Node* child : page(screen, bag)->getChildren()) {
            auto* sprite = dynamic_cast<QvSprite*>(child);
            if (sprite && sprite->getContentSize() == lockSize &&
                sprite->getAnchorPoint() == Vec2{0.5f, 1.f}) {
                return sprite;
            }
        }
        return nullptr;
    }
    // An empty result is meaningful: the bag opening is checked once before its particles appear
    // and once after.
    static std::vector<QvParticle*> particlesOn(Node* node) {
        std::vector<QvParticle*> found;
        for (Node* child : node->getChildren()) {
            if (auto* p = dynamic_cast<QvParticle*>(child)) {
                found.push_back(p);
            }
        }
        return found;
    }
    // The panel is looked for among the direct children of the scene, beside the screen, and not
    // among the screen's own children.
    static bool sceneHasDaily(PageLevelBag* screen) {
        for (Node* child : screen->getQvScene()->getChildren()) {
            if (dynamic_cast<PageDaily*>(child)) {
                return true;
            }
        }
        return false;
    }
    // The argument is a position in the audio call log. Cases note audio().calls().size() before a
    // tap, so clicks from earlier taps are not counted.
    int clicksSince(size_t from) { return audioCalls(Kind::PlayEffect, "music/menu.wav", from); }

    // A drag across the lower, empty part of the bag view.
    void swipe(float fromX, float toX) {
        // The height lies 15% above the lower edge of the visible area, where the drag does not
        // begin on a bag's button.
        const float y = qv_vsY() + 0.15f * qv_vsHeight();
        harness().press({fromX, y});
        harness().step();
        const int steps = 8;
        // Eight equal moves with a frame after each make a drag instead of a jump. From 0.7 to
        // 0.35 of the width, each move covers about 0.044 of it. The last move lands exactly on
        // toX, so the release adds no further distance.
        for (int i = 1; i <= steps; ++i) {
            harness().move({fromX + (toX - fromX) * i / steps, y});
            harness().step();
        }
        harness().release({toX, y});
        harness().step();
    }

    // The cells of the grid in the order they were built (k = 0..19).
    static std::vector<Node*> cells(PageLevelBag* screen) {
        // Copies the pointers, not the cells, so the vector is of use only while this grid exists.
        // Entry k is cell k as long as the layer keeps its children in the order they were added.
        std::vector<Node*> found(screen->levelLayer->getChildren().begin(),
                                 screen->levelLayer->getChildren().end());
        return found;
    }
    // Returns the cell's first QvMenu, or null if it has none.
    static QvMenu* cellButton(Node* cell) {
        for (Node* child : cell->getChildren()) {
            if (auto* button = dynamic_cast<QvMenu*>(child)) {
                return button;
            }
        }
        return nullptr;
    }
    // Looks for type and drawing order together. In a grid cell, order 1 holds the star or lock
    // picture and order 2 the level number. The first match wins, and null means no such child,
    // which is what a locked cell must give for its number.
    template <class T>
    static T* childAt(Node* parent, int zOrder) {
        for (Node* child : parent->getChildren()) {
            auto* typed = dynamic_cast<T*>(child);
            if (typed && child->getLocalZOrder() == zOrder) {
                return typed;
            }
        }
        return nullptr;
    }
};

TEST_F(PageLevelBagTest, FreshPlayerSeesTheFirstBagBreathingAndTheOthersGreyAndLocked) {
    // Nothing is unlocked here, so the open first bag and the starting bag view come from the
    // defaults of the player data.
    PageData* data = PageData::getInstance();
    PageLevelBag* screen = showBag();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->pageView, nullptr);
    EXPECT_EQ(screen->levelLayer, nullptr);
    EXPECT_TRUE(data->bagView);
    EXPECT_EQ(data->curScreen, 1);
    EXPECT_EQ(screen->pageView->getPageCount(), 10);
    EXPECT_FLOAT_EQ(screen->pageView->getPageMarginRadio(), -0.55f);
    EXPECT_EQ(screen->pageView->getIndicatorPosition(), qv_vsAt(0.5f, 0.07f));
    EXPECT_EQ(screen->pageView->getParent(), screen->bagLayer);

    QvMenu* first = bagButton(screen, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isEnabled());
    EXPECT_EQ(first->getColor(), (engine::Color3B{255, 255, 255}));
    EXPECT_EQ(first->getPosition(), qv_gateGetPositionOfPng1InScreen("p4-01.png1"));
    EXPECT_FLOAT_EQ(first->getEffectScale(), 1.05f);
    EXPECT_EQ(first->getEffectOffset(), Vec2::ZERO);
    EXPECT_EQ(lockOf(screen, 0), nullptr);
    EXPECT_FLOAT_EQ(page(screen, 0)->getScale(), 1.f);

    for (int bag = 1; bag < 10; ++bag) {
        SCOPED_TRACE("bag " + std::to_string(bag + 1));
        QvMenu* button = bagButton(screen, bag);
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->isEnabled());
        EXPECT_EQ(button->getColor(), (engine::Color3B{150, 150, 150}));
        EXPECT_FLOAT_EQ(page(screen, bag)->getScale(), 0.75f);
        QvSprite* lock = lockOf(screen, bag);
        ASSERT_NE(lock, nullptr);
        EXPECT_EQ(lock->getLocalZOrder(), 1);
        EXPECT_FLOAT_EQ(lock->getPositionX(), button->getPositionX());
        // The lock is anchored at its top edge, which sits 1.5 lock heights above the button's
        // lower edge. A lock 60 units high thus covers the stretch from 30 to 90 units above that
        // edge.
        EXPECT_FLOAT_EQ(lock->getPositionY(), button->getPositionY() -
                                                  button->getContentSize().height / 2.f +
                                                  1.5f * lock->getContentSize().height);
    }

    // The lock swings +30, back, -30, back every 2 s; the open bag breathes over 6 s.
    QvSprite* lock = lockOf(screen, 4);
    // The last probe repeats the first one 16 full cycles later (32.5 = 16 x 2 + 0.5), so a swing
    // that slowly drifts out of time would show up.
    const struct {
        float at;
        float rotation;
    } swing[] = {{0.5f, 30.f}, {1.f, 0.f}, {1.5f, -30.f}, {2.f, 0.f}, {32.5f, 30.f}};
    // The probe times are absolute, while stepping is relative. Keeping the time reached so far
    // means that only the difference is stepped.
    float now = 0.f;
    for (const auto& s : swing) {
        stepSeconds(s.at - now);
        now = s.at;
        EXPECT_NEAR(lock->getRotation(), s.rotation, 1e-2f) << "at " << s.at << " s";
    }
    stepSeconds(33.f - now);  // 33 s = 5.5 breathing cycles: half-way, fully stretched
    EXPECT_NEAR(first->getScaleX(), 0.98f, 1e-3f);
    EXPECT_NEAR(first->getScaleY(), 1.02f, 1e-3f);
    // 36 s is exactly six cycles, so the bag is back in the wide, low shape in which a cycle
    // begins and ends.
    stepSeconds(3.f);
    EXPECT_NEAR(first->getScaleX(), 1.02f, 1e-3f);
    EXPECT_NEAR(first->getScaleY(), 0.98f, 1e-3f);
    EXPECT_FLOAT_EQ(bagButton(screen, 1)->getScaleX(), 1.f) << "a locked bag does not breathe";

    // The daily button beside the pages, breathing from the start.
    QvMenu* daily = dynamic_cast<QvMenu*>(screen->bagLayer->getChildren().front());
    // The cast depends on the daily button being the first child of bagLayer, ahead of the page
    // view.
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily->getPosition(), qv_gateGetPositionOfPng1InScreen("p3-11.png1"));
    EXPECT_TRUE(host.calls.empty()) << "a picture of the screen could not be found";
}

TEST_F(PageLevelBagTest, DecorationsStandOnTheirBagWithTheirKindAndDrawingOrder) {
    // With all 200 levels open no page carries a lock.
    unlockUpTo(200);
    PageLevelBag* screen = showBag();
    ASSERT_NE(screen, nullptr);
    struct Sample {
        // The start of each animation is random, so a value at a fixed moment cannot be predicted.
        // The largest rotation and the largest change of height seen over many frames can.
        QvSprite* sprite;
        int bag, d;
        float maxRotation = 0.f, maxScaleYDelta = 0.f;
    };
    std::vector<Sample> samples;
    for (int bag = 0; bag < 10; ++bag) {
        const std::string buttonName = picture("p4-%02d.png1", bag + 1);
        const Vec2 buttonPlace = bagButton(screen, bag)->getPosition();
        for (int d = 0; d < kDecorations[bag]; ++d) {
            SCOPED_TRACE(decorationName(bag, d));
            const std::string name = picture("p4-%02d-%02d.png1", bag + 1, d + 1);
            const engine::Size size = qv_gateGetSizeOfPng1(name);
            // Standing on its bottom edge where the artwork puts it beside the bag.
            const Vec2 expected = buttonPlace + qv_positionOfPng1InPack(name) -
                                  qv_positionOfPng1InPack(buttonName) - Vec2{0.f, size.height / 2};
            // A decoration has no tag to ask for, so it is recognised by its picture's size
            // together with its expected place. The drawing order is left out of the search, so a
            // wrong one fails in its own check.
            QvSprite* found = nullptr;
            for (Node* child : page(screen, bag)->getChildren()) {
                auto* sprite = dynamic_cast<QvSprite*>(child);
                if (sprite && sprite->getContentSize() == size &&
                    (sprite->getPosition() - expected).length() < 1e-3f) {
                    found = sprite;
                }
            }
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->getAnchorPoint(), (Vec2{0.5f, 0.f}));
            // The usual drawing order is bag + 1. The fourth bag's decorations from the second on
            // use 3 instead of 4, and the fifth bag's from the fourth on use 4 instead of 5, one
            // step below the others on their page.
            int z = bag + 1;
            if ((bag == 3 && d >= 1) || (bag == 4 && d >= 3)) {
                z = bag == 3 ? 3 : 4;
            }
            EXPECT_EQ(found->getLocalZOrder(), z);
            samples.push_back({found, bag, d});
        }
    }
    // The random start lies within 2 s; watch a further 4 s, more than one full cycle.
    stepSeconds(2.5f);
    // 240 frames at 60 per second make the 4 s of watching.
    for (int frame = 0; frame < 240; ++frame) {
        harness().step();
        for (Sample& s : samples) {
            s.maxRotation = std::max(s.maxRotation, std::abs(s.sprite->getRotation()));
            s.maxScaleYDelta = std::max(s.maxScaleYDelta, std::abs(s.sprite->getScaleY() - 1.f));
        }
    }
    for (const Sample& s : samples) {
        SCOPED_TRACE(decorationName(s.bag, s.d));
        // Rows of the table are 4 entries apart, but two bags have 6 decorations. The fifth and
        // sixth decorations of bag index 4 read entries 20 and 21, which also serve bag index 5;
        // those of index 8 read 36 and 37, shared with index 9. Changing such an entry changes the
        // expected kind in both bags.
        const int kind = kKinds[4 * s.bag + s.d];
        EXPECT_EQ(static_cast<int>(screen->decorationKinds[4 * s.bag + s.d]), kind);
        if (kind == 1) {  // -5 first, then +-10: from -5 to +5 degrees
            // The wide tolerance allows for the extreme falling between two frames.
            EXPECT_NEAR(s.maxRotation, 5.f, 0.1f);
            EXPECT_FLOAT_EQ(s.maxScaleYDelta, 0.f);
        } else if (kind == 2) {  // stretched by 5 units of its height and back
            // The change is a fixed 5 units, so the scale depends on the picture: one 100 units
            // high would reach a difference of 0.05.
            EXPECT_NEAR(s.maxScaleYDelta, 5.f / s.sprite->getContentSize().height, 1e-3f);
            EXPECT_FLOAT_EQ(s.maxRotation, 0.f);
        } else {
            EXPECT_EQ(s.sprite->getNumberOfRunningActions(), 0u);
            EXPECT_FLOAT_EQ(s.maxRotation + s.maxScaleYDelta, 0.f);
        }
    }
}

TEST_F(PageLevelBagTest, LockedBagsDecorationsAreGrey) {
    PageLevelBag* screen = showBag();
    ASSERT_NE(screen, nullptr);
    // One open bag and one locked bag are enough to compare the two colours. On the open one the
    // lock is null, so the filter below leaves nothing out.
    for (int bag : {0, 5}) {
        int sprites = 0;
        QvSprite* lock = lockOf(screen, bag);
        EXPECT_EQ(lock != nullptr, bag != 0);
        for (Node* child : page(screen, bag)->getChildren()) {
            if (dynamic_cast<QvSprite*>(child) && child != lock) {
                ++sprites;
                const unsigned char expected = bag == 0 ? 255 : 150;
                EXPECT_EQ(child->getColor(), (engine::Color3B{expected, expected, expected}))
                    << "bag " << bag + 1;
            }
        }
        EXPECT_EQ(sprites, kDecorations[bag]);
    }
}

TEST_F(PageLevelBagTest, SwipingToTheNextBagScalesThePagesAndIsRememberedOnReEntry) {
    // 80 levels open the first four bags, so both the starting bag and the one swiped to are
    // unlocked.
    unlockUpTo(80);
    PageData* data = PageData::getInstance();
    data->curBag = 2;
    PageLevelBag* screen = showBag();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->currentPage, 2);
    EXPECT_EQ(screen->pageView->getPageCurrent(), 2);
    EXPECT_FLOAT_EQ(page(screen, 2)->getScale(), 1.f);
    EXPECT_FLOAT_EQ(page(screen, 3)->getScale(), 0.75f);
    // The centred bag stands where it was designed to.
    QvMenu* third = bagButton(screen, 2);
    EXPECT_NEAR(third->getParent()->convertToWorldSpace(third->getPosition()).x,
                third->getPositionX(), 1.f);

    swipe(qv_vsAt(0.7f, 0.f).x, qv_vsAt(0.35f, 0.f).x);
    // The bag is switched and stored by the frame after the release, while the pages still need
    // time to rescale. The page view's own position is read later, once the movement has had 0.7 s
    // to settle.
    EXPECT_EQ(screen->currentPage, 3);
    EXPECT_EQ(data->curBag, 3);
    stepSeconds(0.2f);
    EXPECT_NEAR(page(screen, 2)->getScale(), 0.75f, 1e-3f);
    EXPECT_NEAR(page(screen, 3)->getScale(), 1.f, 1e-3f);
    stepSeconds(0.5f);
    EXPECT_EQ(screen->pageView->getPageCurrent(), 3);

    // The second screen is a new object, so the remembered bag can reach it only through the
    // player data.
    PageLevelBag* again = showBag();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->currentPage, 3);
    EXPECT_EQ(again->pageView->getPageCurrent(), 3);
    EXPECT_FLOAT_EQ(page(again, 3)->getScale(), 1.f);
    EXPECT_FLOAT_EQ(page(again, 2)->getScale(), 0.75f);
    QvMenu* fourth = bagButton(again, 3);
    EXPECT_NEAR(fourth->getParent()->convertToWorldSpace(fourth->getPosition()).x,
                fourth->getPositionX(), 1.f);
}

TEST_F(PageLevelBagTest, OnlyTheCentredBagOpensItsGrid) {
    // Two bags are open, so the second one refuses to open its grid because it is off centre and
    // not because it is locked.
    unlockUpTo(40);
    PageLevelBag* screen = showBag();
    ASSERT_NE(screen, nullptr);
    stepSeconds(0.5f);
    // The second bag peeks in from the right: press its visible part.
    QvMenu* second = bagButton(screen, 1);
    const engine::Size size = second->getContentSize();
    const Vec2 peekingPoint = second->convertToWorldSpace(Vec2{size.width * 0.8f, size.height / 2});
    // Guards the case itself: a point beyond the visible edge would make the following tap
    // meaningless.
    ASSERT_LT(peekingPoint.x, qv_vsX() + qv_vsWidth());
    size_t before = audio().calls().size();
    harness().tap(peekingPoint);
    harness().step();
    // The off-centre press still plays the click sound, although the view does not change.
    EXPECT_EQ(clicksSince(before), 1);
    EXPECT_NE(screen->bagLayer, nullptr);
    EXPECT_EQ(screen->levelLayer, nullptr);
    EXPECT_EQ(screen->currentPage, 0);
    EXPECT_TRUE(PageData::getInstance()->bagView);

    before = audio().calls().size();
    harness().tap(bagButton(screen, 0)->getPosition());
    harness().step();
    EXPECT_EQ(clicksSince(before), 1);
    // The press swaps the layers inside the same screen: bagLayer becomes null and levelLayer is
    // filled, with no change of scene.
    EXPECT_EQ(screen->bagLayer, nullptr);
    ASSERT_NE(screen->levelLayer, nullptr);
    EXPECT_EQ(screen->levelLayer->getChildrenCount(), 20u);
    EXPECT_FALSE(PageData::getInstance()->bagView);
    EXPECT_STREQ(runningSceneName(), "PageLevelBag");
}

TEST_F(PageLevelBagTest, GridOfTheSecondBagShowsNumbersStarsAndLocks) {
    PageData* data = PageData::getInstance();
    // Levels 21 to 24 are open and the other 16 cells of this bag stay locked. The four star
    // values set below cover 0 to 3, so each star picture appears once.
    unlockUpTo(24);
    data->levelStars[20] = 0;
    data->levelStars[21] = 2;
    data->levelStars[22] = 3;
    data->levelStars[23] = 1;
    data->curBag = 1;
    // With bagView false the screen is built directly on the grid and never makes a page view.
    data->bagView = false;
    PageLevelBag* screen = showBag();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->pageView, nullptr);
    const std::vector<Node*> grid = cells(screen);
    ASSERT_EQ(grid.size(), 20u);
    const float h = qv_gateGetSizeOfPng1("p5-01.png1").height;
    stepSeconds(1.2f);  // every cell has arrived (the last at 0.95 + 0.2 s)
    for (int k = 0; k < 20; ++k) {
        SCOPED_TRACE("cell " + std::to_string(k));
        const int level = 21 + k;
        // Five cells to a row, with the column counted from the middle one. Cell 7 is level 28 in
        // row 1 with j = 0, on the centre line; cell 0 has j = -2, or 0.34 of the visible width to
        // the left.
        const int r = k / 5;
        const int j = k % 5 - 2;
        Node* cell = grid[k];
        EXPECT_EQ(cell->getAnchorPoint(), (Vec2{0.5f, 0.f}));
        EXPECT_NEAR(cell->getPositionX(), qv_vsCenter().x + j * 0.17f * qv_vsWidth(), 1e-3f);
        // Cells are anchored at their lower edge. Row 0 stands h below 614, and each further row
        // is one button height plus a gap of 40 lower.
        EXPECT_NEAR(cell->getPositionY(), 614.f - r * (h + 40.f) - h, 1e-3f);
        QvMenu* button = cellButton(cell);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getTag(), k + 1);
        EXPECT_EQ(button->getPosition(), (Vec2{cell->getContentSize().width / 2, h / 2}));
        const bool unlocked = level <= 24;
        EXPECT_EQ(button->isEnabled(), unlocked);
        auto* mark = childAt<QvSprite>(cell, 1);
        ASSERT_NE(mark, nullptr);
        // An open level's picture number is its stars plus 3, so no stars give "p5-03.png1" and
        // three give "p5-06.png1". Locked cells share one picture.
        const std::string markName =
            unlocked ? picture("p5-%02d.png1", data->levelStars[level - 1] + 3) : "p5-02.png1";
        // Comparing the texture rectangles shows which picture a sprite displays, since the sprite
        // is not asked for a name.
        EXPECT_EQ(mark->getTextureRect(), QvSprite::create(markName)->getTextureRect());
        EXPECT_EQ(mark->getPosition(), button->getPosition() + qv_positionOfPng1InPack(markName) -
                                           qv_positionOfPng1InPack("p5-01.png1"));
        auto* number = childAt<QvLabel>(cell, 2);
        if (unlocked) {
            ASSERT_NE(number, nullptr);
            EXPECT_EQ(number->getString(), std::to_string(level));
            EXPECT_EQ(number->getPosition(), button->getPosition());
        } else {
            EXPECT_EQ(number, nullptr);
        }
    }
    // Two stars read "p5-05.png1".
    EXPECT_EQ(childAt<QvSprite>(grid[1], 1)->getTextureRect(),
              QvSprite::create("p5-05.png1")->getTextureRect());
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(PageLevelBagTest, GridCellsComeInOneAfterAnotherThenSquashEverySixSeconds) {
    PageData::getInstance()->bagView = false;
    PageLevelBag* screen = showBag();
    ASSERT_NE(screen, nullptr);
    const std::vector<Node*> grid = cells(screen);
    ASSERT_EQ(grid.size(), 20u);
    for (Node* cell : grid) {
        EXPECT_EQ(cell->getPosition(), qv_vsCenter());
        EXPECT_FLOAT_EQ(cell->getScale(), 0.f);
    }
    // Cell k: waits 0.05k s, grows and moves in 0.2 s, waits 0.1k s, then squashes to
    // (1.2, 0.8) in 0.5 s, back in 0.5 s, rests 5 s.
    struct Probe {
        int k;
        float at;
        float scaleX, scaleY;
    };
    // Cell 7 as an example: it waits until 0.35 s, is full size at 0.55 s, waits 0.7 s until 1.25
    // s and is squashed at 1.75 s.
    const Probe probes[] = {{0, 0.2f, 1.f, 1.f},    {0, 0.7f, 1.2f, 0.8f}, {0, 1.2f, 1.f, 1.f},
                            {0, 6.2f, 1.f, 1.f},    {0, 6.7f, 1.2f, 0.8f}, {7, 0.35f, 0.f, 0.f},
                            {7, 0.55f, 1.f, 1.f},   {7, 1.25f, 1.f, 1.f},  {7, 1.75f, 1.2f, 0.8f},
                            {19, 0.95f, 0.f, 0.f},  {19, 1.15f, 1.f, 1.f}, {19, 3.05f, 1.f, 1.f},
                            {19, 3.55f, 1.2f, 0.8f}};
    std::vector<Probe> ordered(std::begin(probes), std::end(probes));
    // The probes are listed by cell, but the clock only runs forward, so they are sorted by time
    // first.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Probe& a, const Probe& b) { return a.at < b.at; });
    int frames = 0;
    for (const Probe& p : ordered) {
        // Rounding avoids losing a frame when a product such as 0.35 x 60 comes out just under 21.
        // Each target counts from the start, so rounding errors do not add up.
        const int target = static_cast<int>(p.at * 60.f + 0.5f);
        harness().step(target - frames);
        frames = target;
        SCOPED_TRACE("cell " + std::to_string(p.k) + " at " + std::to_string(p.at) + " s");
        EXPECT_NEAR(grid[p.k]->getScaleX(), p.scaleX, 1e-3f);
        EXPECT_NEAR(grid[p.k]->getScaleY(), p.scaleY, 1e-3f);
    }
}

TEST_F(PageLevelBagTest, ALevelGoesToTheLevelEntryAndALockedOneDoesNothing) {
    PageData* data = PageData::getInstance();
    // Opens levels 21 and 22, the first two cells of the second bag; the third cell is the first
    // locked one.
    unlockUpTo(22);
    data->curBag = 1;
    data->bagView = false;
    PageLevelBag* screen = showBag();
    ASSERT_NE(screen, nullptr);
    stepSeconds(2.f);  // cells 1 and 2 are resting at full size
    const std::vector<Node*> grid = cells(screen);
    auto centreOf = [](Node* cell) {
        return cell->convertToWorldSpace(
            Vec2{cell->getContentSize().width / 2, cell->getContentSize().height / 2});
    };
    size_t before = audio().calls().size();
    harness().tap(centreOf(grid[2]));  // level 23, locked
    harness().step();
    EXPECT_EQ(clicksSince(before), 0);
    EXPECT_STREQ(runningSceneName(), "PageLevelBag");

    // The log position is still the one from before the locked tap, so the single click expected
    // here also confirms that the locked cell stayed silent.
    harness().tap(centreOf(grid[1]));  // level 22
    harness().step();
    EXPECT_EQ(clicksSince(before), 1);
    EXPECT_EQ(data->curLevel, 22);
    EXPECT_STREQ(runningSceneName(), "PageEnterGame");
}

TEST_F(PageLevelBagTest, BackLeadsFromTheGridToTheBagViewAndFromThereToTheMainMenu) {
    PageData* data = PageData::getInstance();
    unlockUpTo(60);
    data->curBag = 2;
    data->bagView = false;
    PageLevelBag* screen = showBag();
    ASSERT_NE(screen, nullptr);
    // The daily panel would offer today: only entering the bag view may open it.
    data->dailyShown = false;
    stepSeconds(0.5f);
    // By the time of the tap the slide is over and the button rests at its design place. It
    // belongs to the screen and not to either layer, so the same point serves for both presses.
    const Vec2 back = qv_gateGetPositionOfPng1InScreen("p2-01.png1");
    size_t before = audio().calls().size();
    harness().tap(back);
    harness().step();
    EXPECT_EQ(clicksSince(before), 1);
    EXPECT_EQ(screen->levelLayer, nullptr);
    ASSERT_NE(screen->pageView, nullptr);
    EXPECT_TRUE(data->bagView);
    // The bag view is built anew on the way back and takes its page from curBag.
    EXPECT_EQ(screen->pageView->getPageCurrent(), 2);
    EXPECT_FLOAT_EQ(page(screen, 2)->getScale(), 1.f);
    EXPECT_FALSE(sceneHasDaily(screen));
    EXPECT_STREQ(runningSceneName(), "PageLevelBag");

    before = audio().calls().size();
    harness().tap(back);
    harness().step();
    EXPECT_EQ(clicksSince(before), 1);
    EXPECT_STREQ(runningSceneName(), "PageMain");
}

TEST_F(PageLevelBagTest, EnteringTheBagViewRunsTheDailyCheckAndTheDailyButtonOpensThePanel) {
    PageData* data = PageData::getInstance();
    // The same entry is made twice, with only dailyShown changed between the two.
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "daily already dismissed" : "daily due");
        data->dailyShown = shown;
        PageLevelBag* screen = showBag();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(sceneHasDaily(screen), !shown);
    }
    // Entering on the grid runs no check.
    data->bagView = false;
    EXPECT_FALSE(sceneHasDaily(showBag()));

    // The daily button opens the panel whenever it is pressed.
    data->bagView = true;
    data->dailyShown = true;
    PageLevelBag* screen = showBag();
    // Makes sure that the panel found after the tap was opened by the button and not by entering
    // the screen.
    ASSERT_FALSE(sceneHasDaily(screen));
    harness().tap(qv_gateGetPositionOfPng1InScreen("p3-11.png1"));
    harness().step();
    EXPECT_TRUE(sceneHasDaily(screen));
}

TEST_F(PageLevelBagTest, ANewlyReachedBagOpensUnlocksItsFirstLevelAndSaves) {
    PageData* data = PageData::getInstance();
    unlockUpTo(20);
    data->curLevel = 20;
    data->curBag = 1;
    data->newBag = 1;
    PageLevelBag* screen = showBag();
    ASSERT_NE(screen, nullptr);
    // The player data changes as soon as the screen is built, before the animation has run; the
    // button and the lock catch up later.
    EXPECT_EQ(data->newBag, 0);
    EXPECT_EQ(data->levelUnlocked[20], 1);
    Node* second = page(screen, 1);
    QvMenu* button = bagButton(screen, 1);
    QvSprite* lock = lockOf(screen, 1);
    ASSERT_NE(lock, nullptr);
    // The lock is anchored at its top, so its centre lies half its height lower. The point is
    // noted now because the lock moves later and is then removed.
    const Vec2 lockCentre = lock->getPosition() - Vec2{0.f, lock->getContentSize().height / 2};
    EXPECT_FALSE(button->isEnabled()) << "grey and locked until the opening";

    harness().step(11);  // 0.18 s (plus the frame that entered the scene)
    EXPECT_TRUE(particlesOn(second).empty());
    stepSeconds(0.05f);
    ASSERT_EQ(particlesOn(second).size(), 1u);
    EXPECT_EQ(particlesOn(second)[0]->getPosition(), lockCentre);
    EXPECT_EQ(particlesOn(second)[0]->getLocalZOrder(), 3);
    EXPECT_TRUE(particlesOn(second)[0]->isAutoRemoveOnFinish());

    stepSeconds(0.75f);  // 0.98 s: still swinging, still grey
    EXPECT_EQ(button->getColor(), (engine::Color3B{150, 150, 150}));
    stepSeconds(0.05f);  // the tint and the fall have begun
    EXPECT_FLOAT_EQ(lock->getRotation(), 0.f);
    EXPECT_LT(lock->getPositionY(), lockCentre.y + lock->getContentSize().height / 2);
    // The tint has left 150 but the button still refuses presses; it is enabled later, when the
    // lock is gone.
    EXPECT_GT(button->getColor().r, 150);
    EXPECT_FALSE(button->isEnabled());
    stepSeconds(0.5f);  // 1.53 s: the lock has fallen off and is gone, the bag open
    // The page is searched again instead of using the earlier pointer, since the lock has been
    // removed by now.
    EXPECT_EQ(lockOf(screen, 1), nullptr);
    EXPECT_TRUE(button->isEnabled());
    stepSeconds(0.3f);
    EXPECT_EQ(button->getColor(), (engine::Color3B{255, 255, 255}));
    for (Node* child : second->getChildren()) {
        if (dynamic_cast<QvSprite*>(child)) {
            EXPECT_EQ(child->getColor(), (engine::Color3B{255, 255, 255}));
        }
    }
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.f) << "breathes only from the next build";

    // Pressing it now opens the second bag's grid, with level 21 playable.
    harness().tap(button->getParent()->convertToWorldSpace(button->getPosition()));
    harness().step();
    ASSERT_NE(screen->levelLayer, nullptr);
    EXPECT_TRUE(cellButton(cells(screen)[0])->isEnabled());

    // Saved: a fresh read of the store has level 21 open.
    PageData::destroyInstance();
    // Reads through a new instance, so the values come from the store and not from memory. Level
    // 22 stays locked: opening a bag unlocks just its first level.
    EXPECT_EQ(PageData::getInstance()->levelUnlocked[20], 1);
    EXPECT_EQ(PageData::getInstance()->levelUnlocked[21], 0);
}

TEST_F(PageLevelBagTest, BackButtonSlidesInAndEndsFurtherRightOnTallerScreens) {
    struct Case {
        float frameWidth;
        float shift;
    };
    // With NO_BORDER the larger of the two ratios sets the scale. At 960 x 720 that is max(0.75,
    // 1) = 1, so 960 of the 1280 design units stay visible and the button ends 15 units further
    // right. At 1280 x 720 everything fits and there is no shift.
    const Case cases[] = {{960.f, 15.f}, {1280.f, 0.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.frameWidth)) + " x 720");
        harness().view().setFrameSize(c.frameWidth, 720.f);
        harness().view().setDesignResolutionSize(1280.f, 720.f,
                                                 engine::ResolutionPolicy::NO_BORDER);
        ASSERT_FLOAT_EQ(qv_vsWidth(), c.frameWidth);
        PageLevelBag* screen = showBag();
        ASSERT_NE(screen, nullptr);
        QvMenu* back = nullptr;
        for (Node* child : screen->getChildren()) {
            auto* button = dynamic_cast<QvMenu*>(child);
            // Keeps the last QvMenu among the screen's direct children.
            back = button ? button : back;
        }
        ASSERT_NE(back, nullptr);
        const Vec2 design = qv_gateGetPositionOfPng1InScreen("p2-01.png1");
        // The slide starts with the button's centre half its width beyond the visible edge, so the
        // whole button is just out of view.
        EXPECT_FLOAT_EQ(back->getPositionX(),
                        qv_vsX() + qv_vsWidth() + back->getContentSize().width / 2);
        EXPECT_FLOAT_EQ(back->getPositionY(), design.y);
        stepSeconds(0.3f);
        EXPECT_NEAR(back->getPositionX(), design.x + c.shift, 1e-3f);
        EXPECT_NEAR(back->getPositionY(), design.y, 1e-3f);
        stepSeconds(1.1f);  // breathing from 0.4 s: stretched one second later
        EXPECT_NEAR(back->getScaleX(), 1.07f, 1e-3f);
    }
}

}  // namespace
