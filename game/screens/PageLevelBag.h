#pragma once

#include "game/app/PageBackGround.h"
#include "game/app/PageSceneFwd.h"
#include "game/board/Levels.h"
#include "qvos/ui/QvPageViewDelegate.h"

namespace engine {
class Layer;
class Node;
}  // namespace engine

class PageData;
class QvMenu;
class QvPageView;
class QvScene;
class QvStackInfo;
class QvSprite;

// The level selection. Two views share one scene: the bag view, a paged row of the ten bags
// of twenty levels (a locked bag grey with a swinging lock) with the daily-reward button
// beside it, and the level grid of the centred bag. The player state remembers which view
// and which bag were shown last, so a screen built later shows them again; a bag view built
// while the player state names a newly reached bag plays that bag's opening.
class PageLevelBag : public PageBackGround, public QvPageViewDelegate {
public:
    static constexpr int kBagCount = levels::kBagCount;
    static constexpr int kLevelsPerBag = levels::kLevelsPerBag;
    static constexpr int kGridColumns = 5;
    // Four decoration kinds per bag; bags 4 and 8 have six decorations and read on into the
    // next bag's entries.
    static constexpr int kDecorationKindCount = 40;
    enum DecorationKind { kStill = 0, kSwing = 1, kSquash = 2 };
    // Neighbouring pages overlap the centred one.
    static constexpr float kPageMarginRatio = -0.55f;
    // Scale of every page but the centred one.
    static constexpr float kSideScale = 0.75f;
    static constexpr float kPageScaleDuration = 0.2f;
    static constexpr unsigned char kLockedGrey = 150;
    static constexpr int kLockZOrder = 1;
    static constexpr int kOpeningParticleZOrder = 3;
    // A bag's opening: the particle after 0.2 s, the tint and the lock's fall 0.8 s later.
    static constexpr float kOpeningDelay = 0.2f;
    static constexpr float kOpeningTintDelay = 0.8f;
    static constexpr float kOpeningTint = 0.8f;
    static constexpr float kLockFall = 0.5f;
    // The back button slides in from the right edge; on visible areas taller than this ratio
    // of height to width it ends 15 units right of its design position.
    static constexpr float kBackSlide = 0.3f;
    static constexpr float kBackBreathes = 0.4f;
    static constexpr float kTallRatio = 0.74f;
    static constexpr float kTallShift = 15.f;
    // Grid rows hang from this design height, 40 units apart.
    static constexpr float kGridTop = 614.f;
    static constexpr float kGridRowGap = 40.f;
    static constexpr float kGridColumnStep = 0.17f;

    // A new QvScene named "PageLevelBag" holding a new PageLevelBag.
    static QvScene* createScene();

    QvScene* getQvScene() override;

    // [SECTION] Bag view
    // Builds the bag view into a new bagLayer, centred on currentPage; sets bagView.
    void createView();
    // Fills page `bag` with its button, its lock while locked, and `count` decorations, and
    // plays the bag's opening when the player state names it as newly reached.
    void createBag(int bag, int count);
    // Starts the animation of decoration `d` of `bag`, by its kind.
    void pageSpriteAction(int bag, int d, QvSprite* sprite);
    // A bag button: the click, and the grid when it is the centred bag.
    void onMenuClick(QvMenu* button);

    // [SECTION] Level grid
    // Builds the grid of currentPage into a new levelLayer; clears bagView.
    void createLevel();
    // The squash of a level cell, every 6 s.
    void menuAction(engine::Node* cell);
    // An unlocked level: the click, curLevel set, then the level entry.
    void levelMenu(QvMenu* button);

    // The back button: from the bag view to the main menu, from the grid to the bag view.
    void menuClick(QvMenu* button);

    // [SECTION] Daily reward
    // Opens the daily panel when the daily check offers a reward.
    void judgeDailyReward();
    // Opens the daily panel over this screen's scene; also the daily button's callback.
    void dailyMenu(QvMenu* button);

    // [SECTION] Page-view delegate
    void didScrollToPage(QvPageView* view, int page) override;
    // The page being left shrinks, the page chosen grows, and it becomes the current bag.
    void shouldScrollToPage(QvPageView* view, int page) override;

    QvPageView* pageView = nullptr;       // in bagLayer while the bag view is shown
    int currentPage = 0;                  // the centred bag, mirrored in the player's curBag
    engine::Layer* levelLayer = nullptr;  // a child of this layer while the grid is shown
    engine::Layer* bagLayer = nullptr;    // a child of this layer while the bag view is shown
    unsigned char decorationKinds[kDecorationKindCount] = {};

protected:
    PageLevelBag() = default;
    bool init() override;

private:
    template <class Page>
    friend QvScene* createPageScene(const char*, QvScene* (*)(), const QvStackInfo&);

    void addBackButton();
    // Names as newly reached (newBag) the first bag whose first level is still locked while
    // the previous bag's last level has stars, unless a bag is named already.
    static void noteReachedBag(PageData& data);
    // The opening of a newly reached bag on `page`: the particle at the lock, then the grey
    // tints away, the lock falls off the screen and the button is enabled.
    void openBag(engine::Node* page, QvMenu* button, QvSprite* lock);
};
