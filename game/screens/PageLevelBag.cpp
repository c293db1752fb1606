// Index of this file:
//   Bag view
//   Level grid
//   Daily reward

#include "game/screens/PageLevelBag.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/actions/ActionCall.h"
#include "engine/actions/ActionDelay.h"
#include "engine/actions/ActionMove.h"
#include "engine/actions/ActionRepeat.h"
#include "engine/actions/ActionRotate.h"
#include "engine/actions/ActionScale.h"
#include "engine/actions/ActionSequence.h"
#include "engine/actions/ActionSpawn.h"
#include "engine/actions/ActionTint.h"
#include "engine/scene/Layer.h"
#include "game/app/PageFlow.h"
#include "game/app/PageScene.h"
#include "game/screens/BoardLayer.h"
#include "game/screens/PageDaily.h"
#include "game/screens/PageEnterGame.h"
#include "game/screens/PageMain.h"
#include "game/state/PageData.h"
#include "qvos/core/qv_log.h"
#include "qvos/core/qv_rand.h"
#include "qvos/ui/QvLabel.h"
#include "qvos/ui/QvMenu.h"
#include "qvos/ui/QvPageView.h"
#include "qvos/ui/QvParticle.h"
#include "qvos/ui/QvPlayer.h"
#include "qvos/ui/QvSprite.h"
#include "qvos/ui/qv_gate.h"
#include "qvos/ui/qv_screen.h"

namespace {

using namespace engine;

constexpr const char* kMenuMusic = "music/bg.mp3";
constexpr const char* kBackPicture = "p2-01.png1";
constexpr const char* kDailyPicture = "p3-11.png1";
constexpr const char* kLockPicture = "p4-11.png";
constexpr const char* kOpeningParticle = "particle/levelOpen.plist";
constexpr const char* kCellPicture = "p5-01.png1";
constexpr const char* kCellLockPicture = "p5-02.png1";
constexpr const char* kLevelFont = "fonts/j-32.fnt";

// How many decorations each bag has, in bag order. createBag() asks for pictures numbered 1 up to
// this count, so a higher count needs the pictures to go with it.
constexpr int kDecorationCounts[PageLevelBag::kBagCount] = {3, 4, 4, 2, 6, 2, 4, 3, 6, 4};
// One movement kind per decoration, read by pageSpriteAction() at 4 * bag + d.
constexpr unsigned char kDecorationKindTable[PageLevelBag::kDecorationKindCount] = {
    1, 1, 2, 0, 2, 1, 1, 1, 2, 2, 1, 1, 2, 2, 0, 0, 1, 1, 1, 2,
    2, 1, 0, 0, 2, 1, 1, 2, 2, 2, 2, 0, 1, 1, 1, 1, 2, 1, 1, 1};

// Carried by a page's scale change, so that a quick second swipe replaces the first one's.
constexpr int kPageScaleActionTag = 0x3B0A;
// Carried by the lock's swing, which the opening stops.
constexpr int kLockSwingActionTag = 0x3B0B;
// Upper end of the random wait in seconds, so that the decorations do not move in step.
constexpr float kDecorationStartJitter = 2.f;
// The squash stretches a decoration by about this many units.
constexpr float kSquashUnits = 5.f;

// The decoration's z-order on its page: above its bag's button; a few pieces of bags 4 and 5
// keep fixed lower orders.
int decorationZOrder(int bag, int d) {
    // `bag` counts from 0, so index 3 is the fourth bag. Its pieces after the first get 3 instead
    // of the usual 4; in the fifth bag, those from the fourth on get 4 instead of 5.
    if (bag == 3 && d >= 1) {
        return 3;
    }
    if (bag == 4 && d >= 3) {
        return 4;
    }
    return bag + 1;
}

}  // namespace

QvScene* PageLevelBag::createScene() {
    return createPageScene<PageLevelBag>("PageLevelBag", &PageLevelBag::createScene,
                                         QvStackInfo::getInfoByStackLevel(1));
}

QvScene* PageLevelBag::getQvScene() {
    return pageSceneOf(this);
}

bool PageLevelBag::init() {
    if (!PageBackGround::init()) {
        return false;
    }
    PageData* data = PageData::getInstance();
    // The flag lives in PageData and outlasts this page, so entering the screen again does not
    // start the music over.
    if (!data->menuMusicOn) {
        QvPlayer::getInstance()->playBackgroundMusic(kMenuMusic, true);
        data->menuMusicOn = true;
    }
    data->curScreen = PageData::kLevelSelectionScreen;
    if (BoardLayer* bar = BoardLayer::create()) {
        addChild(bar);
    }
    addBackButton();
    // A bag out of range would build a grid beyond the last level.
    currentPage = std::clamp(data->curBag, 0, kBagCount - 1);
    // Has to run before createView(): createBag() uses up newBag while it builds that bag's page.
    noteReachedBag(*data);
    // The view left last time comes up again: createView() and createLevel() each record
    // themselves in bagView.
    if (data->bagView) {
        createView();
        judgeDailyReward();
    } else {
        createLevel();
    }
    return true;
}

void PageLevelBag::noteReachedBag(PageData& data) {
    // The bag to open is not part of the save record: a player who won a bag's last level and
    // quit before the bag view came up would find the next bag locked for good. A locked
    // first level behind a last level that has stars is such a bag.
    if (data.newBag != 0) {
        // A bag already waiting to be opened is kept. 0 can mean "none" because the first bag has
        // no level before it and is not opened this way.
        return;
    }
    for (int bag = 1; bag < kBagCount; ++bag) {
        // For bag 1 this is index kLevelsPerBag, and first - 1 is the last level of bag 0. The
        // search stops at the first bag that fits.
        const int first = kLevelsPerBag * bag;  // index of the bag's first level
        if (data.levelUnlocked[first] != 1 && data.levelStars[first - 1] > 0) {
            data.newBag = bag;
            return;
        }
    }
}

void PageLevelBag::addBackButton() {
    QvMenu* back = QvMenu::createWithImage(kBackPicture, "", "");
    if (!back) {
        return;
    }
    back->setMenuCallback([this](QvMenu* pressed) { menuClick(pressed); });
    addChild(back);
    // The place the button was created at is where the slide ends; it is read before the button is
    // moved off screen.
    Vec2 target = back->getPosition();
    // Taller screens crop the sides less; the button then sits a little farther right.
    if (qv_vsHeight() / qv_vsWidth() > kTallRatio) {
        target.x += kTallShift;
    }
    // Half a button width past the right edge of the visible area, so the whole button is hidden
    // when the slide begins.
    back->setPosition(qv_vsX() + qv_vsWidth() + back->getContentSize().width / 2.f, target.y);
    back->runAction(MoveTo::create(kBackSlide, target));
    PageData::menuAction(back, kBackBreathes);
}

// [SECTION] Bag view

void PageLevelBag::createView() {
    PageData::getInstance()->bagView = true;
    bagLayer = Layer::create();
    addChild(bagLayer);

    if (QvMenu* daily = QvMenu::createWithImage(kDailyPicture, "", "")) {
        daily->setMenuCallback([this](QvMenu* pressed) { dailyMenu(pressed); });
        bagLayer->addChild(daily);
        PageData::menuAction(daily, 0.f);
    }

    pageView = QvPageView::create(qv_dsSize(), kPageMarginRatio);
    if (!pageView) {
        // Without a page view the screen keeps its daily and back buttons but shows no bags.
        return;
    }
    pageView->setIndicatorPosition(qv_vsAt(0.5f, 0.07f));
    pageView->appendPage(kBagCount);
    bagLayer->addChild(pageView);
    pageView->setPageViewDelegate(this);

    // Filled before the loop, because createBag() reaches pageSpriteAction(), which reads the
    // kinds from here.
    std::copy(std::begin(kDecorationKindTable), std::end(kDecorationKindTable), decorationKinds);
    for (int b = 0; b < kBagCount; ++b) {
        createBag(b, kDecorationCounts[b]);
    }
    if (currentPage != 0) {
        pageView->setCurrentPage(currentPage);
    }
}

void PageLevelBag::createBag(int bag, int count) {
    Node* page = pageView ? pageView->getPage(bag) : nullptr;
    if (!page) {
        return;
    }
    PageData* data = PageData::getInstance();
    // A bag is open when its first level is. The value is taken before newBag is handled below, so
    // a bag opened on this visit is still built grey and with its lock, which the opening
    // animation needs.
    const bool unlocked = data->levelUnlocked[kLevelsPerBag * bag] == 1;
    const std::string buttonPicture = qv_format("p4-%02d.png1", bag + 1);
    QvMenu* button = QvMenu::createWithImage(buttonPicture, "", "");
    if (!button) {
        return;
    }
    page->addChild(button);
    // onMenuClick() compares this tag with the current page, also counted from 1.
    button->setTag(bag + 1);
    button->setMenuCallback([this](QvMenu* pressed) { onMenuClick(pressed); });
    button->setEffectScale(1.05f);
    button->setEffectOffset(Vec2::ZERO);

    QvSprite* lock = nullptr;
    if (unlocked) {
        // Width and height trade 2% against each other, 3 s each way, which makes the button
        // breathe.
        button->runAction(RepeatForever::create(Sequence::create(
            ScaleTo::create(3.f, 0.98f, 1.02f), ScaleTo::create(3.f, 1.02f, 0.98f))));
    } else {
        button->setColor(Color3B{kLockedGrey, kLockedGrey, kLockedGrey});
        button->setEnabled(false);
        lock = QvSprite::create(kLockPicture);
        page->addChild(lock, kLockZOrder);
        lock->setAnchorPoint(Vec2{0.5f, 1.f});
        // The lock is anchored at its top, which sits 1.5 lock heights above the button's lower
        // edge. For a button centred at y = 300 and 200 high with a lock 40 high, the top is at
        // 300 - 100 + 60 = 260 and the bottom at 220.
        lock->setPosition(button->getPositionX(), button->getPositionY() -
                                                      button->getContentSize().height / 2.f +
                                                      1.5f * lock->getContentSize().height);
        auto* swing = RepeatForever::create(
            Sequence::create(RotateBy::create(0.5f, 30.f), RotateBy::create(0.5f, -30.f),
                             RotateBy::create(0.5f, -30.f), RotateBy::create(0.5f, 30.f)));
        // Lets openBag() stop the swing by itself, leaving other actions on the lock alone.
        swing->setTag(kLockSwingActionTag);
        lock->runAction(swing);
    }

    for (int d = 0; d < count; ++d) {
        const std::string picture = qv_format("p4-%02d-%02d.png1", bag + 1, d + 1);
        QvSprite* decoration = QvSprite::create(picture);
        qv_gatePositionRelateTo(buttonPicture, button, picture, decoration);
        // Standing on its bottom edge, at the same place on screen.
        decoration->setAnchorPoint(Vec2{0.5f, 0.f});
        decoration->setPositionY(decoration->getPositionY() -
                                 decoration->getContentSize().height / 2.f);
        page->addChild(decoration, decorationZOrder(bag, d));
        pageSpriteAction(bag, d, decoration);
        if (!unlocked) {
            decoration->setColor(Color3B{kLockedGrey, kLockedGrey, kLockedGrey});
        }
    }

    if (bag != currentPage) {
        // Pages beside the current one start at the size that shouldScrollToPage() gives a page
        // being left.
        page->setScale(kSideScale);
    }

    if (data->newBag != 0 && data->newBag == bag) {
        // Cleared so that the opening plays once. The unlocked level is saved before the animation
        // starts, so leaving halfway keeps the bag open.
        data->newBag = 0;
        // The bag's own first level, whichever level the player picked since reaching it.
        data->levelUnlocked[kLevelsPerBag * bag] = 1;
        data->save();
        // Without a lock the bag was already open and there is nothing to animate.
        if (lock) {
            page->runAction(Sequence::create(
                DelayTime::create(kOpeningDelay),
                CallFunc::create([this, page, button, lock] { openBag(page, button, lock); })));
        }
    }
}

void PageLevelBag::openBag(Node* page, QvMenu* button, QvSprite* lock) {
    // The position of the lock is its top edge, so its centre lies half a height lower.
    const Vec2 lockCentre{lock->getPositionX(),
                          lock->getPositionY() - lock->getContentSize().height / 2.f};
    if (QvParticle* particle = QvParticle::create(kOpeningParticle)) {
        particle->setPosition(lockCentre);
        particle->setAutoRemoveOnFinish(true);
        page->addChild(particle, kOpeningParticleZOrder);
    }
    auto fall = [page, button, lock] {
        // Copied: the particle may take itself away while the tints are being started.
        const std::vector<Node*> children = page->getChildren();
        for (Node* child : children) {
            // Undoes the grey of the button and decorations in one pass; white is the untinted
            // colour.
            child->runAction(TintTo::create(kOpeningTint, 255, 255, 255));
        }
        // Ends the swing and sets the lock upright, or it would go on turning while it falls.
        lock->stopActionByTag(kLockSwingActionTag);
        lock->setRotation(0.f);
        // Being the place of the lock's top edge, this puts the whole lock below the visible area.
        const Vec2 below{lock->getPositionX(), qv_vsY() - lock->getContentSize().height / 2.f};
        lock->runAction(
            Sequence::create(MoveTo::create(kLockFall, below), CallFunc::create([lock, button] {
                                 // The bag can be pressed once the lock is out of sight. The
                                 // removal comes last, since it takes away the node whose action
                                 // is running this call.
                                 button->setEnabled(true);
                                 lock->removeFromParentAndCleanup(true);
                             })));
    };
    page->runAction(Sequence::create(DelayTime::create(kOpeningTintDelay), CallFunc::create(fall)));
}

void PageLevelBag::pageSpriteAction(int bag, int d, QvSprite* sprite) {
    // Each bag starts four entries after the one before, so a bag with more than four pieces reads
    // on into the next bag's entries: bag 4, piece 4 uses entry 20, the first of bag 5.
    const int entry = 4 * bag + d;
    if (entry < 0 || entry >= kDecorationKindCount || !sprite) {
        return;
    }
    const int kind = decorationKinds[entry];
    if (kind == kStill) {
        return;
    }
    // Both movements work from the bottom edge, so a piece keeps standing on its spot while it
    // turns or stretches.
    sprite->setAnchorPoint(Vec2{0.5f, 0.f});
    const float wait = qv_randFloat(0.f, kDecorationStartJitter);
    if (kind == kSwing) {
        sprite->runAction(
            Sequence::create(DelayTime::create(wait), RotateBy::create(0.5f, -5.f),
                             RepeatForever::create(Sequence::create(
                                 RotateBy::create(1.f, 10.f), RotateBy::create(1.f, -10.f)))));
        return;
    }
    if (kind == kSquash) {
        const Size size = sprite->getContentSize();
        // A picture that could not be found has no size to stretch.
        if (size.width <= 0.f || size.height <= 0.f) {
            return;
        }
        // Turns units into shares of the size. A picture 100 wide and 50 high gets s = 5 / 100 =
        // 0.05 and t = 5 / 50 = 0.1, so its width goes between 95 and 105 and its height between
        // 55 and 45. Dividing by the longer side keeps a narrow picture from widening too much.
        const float s = kSquashUnits / std::max(size.width, size.height);
        const float t = kSquashUnits / size.height;
        const float sx = sprite->getScaleX();
        const float sy = sprite->getScaleY();
        sprite->runAction(Sequence::create(
            DelayTime::create(wait), RepeatForever::create(Sequence::create(
                                         ScaleTo::create(1.8f, (1.f - s) * sx, (1.f + t) * sy),
                                         ScaleTo::create(1.2f, (1.f + s) * sx, (1.f - t) * sy)))));
    }
}

void PageLevelBag::onMenuClick(QvMenu* button) {
    PageData::menuMusic();
    // A neighbouring bag may be pressed too; it makes the click sound but does not open. The test
    // of bagLayer covers a press after the view has gone.
    if (button->getTag() != currentPage + 1 || !bagLayer) {
        return;
    }
    // The page view and the pressed button are inside this layer, so neither may be used after
    // this line; pageView is cleared for that reason.
    bagLayer->removeFromParentAndCleanup(true);
    bagLayer = nullptr;
    pageView = nullptr;
    createLevel();
}

// Nothing is left to do here: shouldScrollToPage() has already noted the page and started the
// scaling.
void PageLevelBag::didScrollToPage(QvPageView*, int) {}

void PageLevelBag::shouldScrollToPage(QvPageView* view, int page) {
    if (!view) {
        return;
    }
    auto scalePage = [view](int index, float scale) {
        if (Node* node = view->getPage(index)) {
            // Stops an earlier scale change by its tag, so two of them do not pull at the same
            // page and a pending bag opening on that page goes on.
            node->stopActionByTag(kPageScaleActionTag);
            auto* change = ScaleTo::create(kPageScaleDuration, scale);
            change->setTag(kPageScaleActionTag);
            node->runAction(change);
        }
    };
    // When the view settles back on the same page, it is not shrunk first.
    if (page != currentPage) {
        scalePage(currentPage, kSideScale);
    }
    scalePage(page, 1.f);
    // Changed after the scaling above, which needs the old page. The copy in PageData brings the
    // player back to this bag when the screen is built again.
    currentPage = page;
    PageData::getInstance()->curBag = page;
}

// [SECTION] Level grid

void PageLevelBag::createLevel() {
    PageData* data = PageData::getInstance();
    data->bagView = false;
    levelLayer = Layer::create();
    addChild(levelLayer);
    const Vec2 centre = qv_vsCenter();
    for (int r = 0; r < kLevelsPerBag / kGridColumns; ++r) {
        // The fixed range gives five columns around the middle one, so kGridColumns has to be 5
        // for k to run on without gaps or repeats.
        for (int j = -2; j <= 2; ++j) {
            const int k = kGridColumns * r + j + 2;
            // Levels count from 1 across the bags, while the arrays in PageData count from 0,
            // hence level - 1 below.
            const int level = kLevelsPerBag * currentPage + k + 1;
            QvMenu* button = QvMenu::createWithImage(kCellPicture, "", "");
            if (!button) {
                continue;
            }
            const Size size = button->getContentSize();
            Layer* cell = Layer::create();
            cell->setContentSize(size);
            // Makes the layer honour its anchor, so the cell is placed and scaled from the middle
            // of its bottom edge.
            cell->setIgnoreAnchorPointForPosition(false);
            cell->setAnchorPoint(Vec2{0.5f, 0.f});
            cell->setPosition(centre);
            levelLayer->addChild(cell);
            button->setTag(k + 1);
            button->setMenuCallback([this](QvMenu* pressed) { levelMenu(pressed); });
            cell->addChild(button);
            button->setPosition(size.width / 2.f, size.height / 2.f);

            if (data->levelUnlocked[level - 1] == 1) {
                // 0 to 3 stars select p5-03 to p5-06; the clamp keeps an odd saved value on an
                // existing picture number.
                const std::string starPicture =
                    qv_format("p5-%02d.png1", std::clamp(data->levelStars[level - 1], 0, 3) + 3);
                QvSprite* stars = QvSprite::create(starPicture);
                qv_gatePositionRelateTo(kCellPicture, button, starPicture, stars);
                cell->addChild(stars, 1);
                QvLabel* number = QvLabel::createWithBMFont(kLevelFont, std::to_string(level));
                number->setPosition(button->getPosition());
                cell->addChild(number, 2);
            } else {
                QvSprite* lock = QvSprite::create(kCellLockPicture);
                qv_gatePositionRelateTo(kCellPicture, button, kCellLockPicture, lock);
                cell->addChild(lock, 1);
                button->setEnabled(false);
            }

            // The extra height is taken off because the anchor is at the bottom. With cells 80
            // high and a gap of 20, the rows stand at 80, 180, 280 below kGridTop.
            const Vec2 target{centre.x + j * kGridColumnStep * qv_vsWidth(),
                              kGridTop - r * (size.height + kGridRowGap) - size.height};
            cell->setScale(0.f);
            // Cells fly out from the centre one after another, and the bounce starts as a wave:
            // cell k = 4 waits 0.2 s, flies 0.2 s, waits 0.4 s and first bounces at 0.8 s.
            cell->runAction(Sequence::create(
                DelayTime::create(k * 0.05f),
                Spawn::create(ScaleTo::create(0.2f, 1.f), MoveTo::create(0.2f, target)),
                DelayTime::create(k * 0.1f), CallFunc::create([this, cell] { menuAction(cell); })));
        }
    }
}

// Starts itself again through the last call, giving a bounce every 6 s (0.5 + 0.5 + 5). The chain
// runs on the cell, so removing the grid with cleanup ends it.
void PageLevelBag::menuAction(Node* cell) {
    cell->runAction(Sequence::create(ScaleTo::create(0.5f, 1.2f, 0.8f), ScaleTo::create(0.5f, 1.f),
                                     DelayTime::create(5.f),
                                     CallFunc::create([this, cell] { menuAction(cell); })));
}

void PageLevelBag::levelMenu(QvMenu* button) {
    // The tag is the place within the bag, so the levels of the bags before are added. It is set
    // before the next scene is created, because PageEnterGame reads curLevel while building its
    // panel.
    PageData::getInstance()->curLevel = button->getTag() + kLevelsPerBag * currentPage;
    PageFlow::replaceAtOnce(PageEnterGame::createScene());
}

void PageLevelBag::menuClick(QvMenu*) {
    // Back goes one step at a time: from the bags to the main menu, from the grid to the bags.
    if (PageData::getInstance()->bagView) {
        PageFlow::replaceAtOnce(PageMain::createScene());
        return;
    }
    PageData::menuMusic();
    if (levelLayer) {
        levelLayer->removeFromParentAndCleanup(true);
        levelLayer = nullptr;
    }
    // Rebuilt in place: the daily check belongs to entering the screen, not to coming back
    // from the grid.
    createView();
}

// [SECTION] Daily reward

void PageLevelBag::judgeDailyReward() {
    // The qualified name picks the panel's own check, which also readies the offer the panel is
    // built from; the plain name would mean this method.
    if (PageDaily::judgeDailyReward()) {
        dailyMenu(nullptr);
    }
}

// Serves both the button and the automatic opening, which passes null, so the argument is left
// unused.
void PageLevelBag::dailyMenu(QvMenu*) {
    if (QvScene* scene = getQvScene()) {
        PageDaily::openOver(scene);
    }
}
