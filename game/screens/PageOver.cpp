// Index of this file:
//   Won panel
//   Lost panel and game-over panel

#include "game/screens/PageOver.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/actions/ActionCall.h"
#include "engine/actions/ActionDelay.h"
#include "engine/actions/ActionFade.h"
#include "engine/actions/ActionMove.h"
#include "engine/actions/ActionRotate.h"
#include "engine/actions/ActionScale.h"
#include "engine/actions/ActionSequence.h"
#include "engine/director/Director.h"
#include "game/app/PageFlow.h"
#include "game/app/PageScene.h"
#include "game/app/StillBackground.h"
#include "game/round/My.h"
#include "game/round/PageGame.h"
#include "game/screens/BoardLayer.h"
#include "game/screens/PageEnterGame.h"
#include "game/screens/PageLevelBag.h"
#include "game/screens/PageMain.h"
#include "game/state/CoinReward.h"
#include "game/state/LevelProgress.h"
#include "game/state/PageData.h"
#include "qvos/core/qv_log.h"
#include "qvos/ui/QvLabel.h"
#include "qvos/ui/QvMenu.h"
#include "qvos/ui/QvParticle.h"
#include "qvos/ui/QvSprite.h"
#include "qvos/ui/qv_gate.h"
#include "qvos/ui/qv_scene.h"
#include "qvos/ui/qv_screen.h"

namespace {

using namespace engine;

// These names serve twice: they load a picture, and they are handed to qv_gatePositionRelateTo to
// place it against the panel. A picture loaded under one name and placed under another would end
// up in the wrong spot.
constexpr const char* kPanelPicture = "p6-02.png1";
constexpr const char* kCloseButton = "p6-01.png1";
constexpr const char* kWonTitle = "p13-01.png1";
constexpr const char* kScoreBoard = "p13-05.png1";
constexpr const char* kRetryButton = "p13-06.png1";
constexpr const char* kNextButton = "p13-07.png1";
constexpr const char* kTimeUpTitle = "p14-01.png1";
constexpr const char* kBoardFullTitle = "p14-01-01.png1";
constexpr const char* kGiveUpButton = "p14-02.png1";
constexpr const char* kContinueButton = "p14-03.png1";
constexpr const char* kGameOverTitle = "p14-04.png1";
constexpr const char* kGameOverRetryButton = "p14-05.png1";
constexpr const char* kStarParticle = "particle/star.plist";
constexpr const char* kScoreFont = "fonts/j-64.fnt";
constexpr const char* kCountdownFont = "fonts/j-128.fnt";

// The bar is added before the panel but drawn over it.
constexpr int kCurrencyBarZOrder = 1;
// Orders within the panel: buttons and titles are added at the default 0, the score board and
// labels lie above them, and the stars above those.
constexpr int kScoreBoardZOrder = 2;
constexpr int kStarZOrder = 3;
constexpr int kLabelZOrder = 2;
constexpr int kLastLevel = levels::kLevelCount;
// The end reason of a round whose clock ran out.
constexpr unsigned char kTimeRanOut = 1;

// Stars: each drops in from three times its size, one every 0.4 s from 0.6 s on.
constexpr float kFirstStarDelay = 0.6f;
constexpr float kStarInterval = 0.4f;
constexpr float kShakeStep = 0.08f;
constexpr float kShakeDistance = 8.f;
constexpr float kWinSoundDelay = 1.f;
// The score board grows in at 2 s; its numbers pulse at 2.3 s; retry and next widen at 2.2 s.
constexpr float kBoardGrowDelay = 2.f;
// The board needs 0.3 s from 2 s on, so the numbers start to pulse just as it reaches full size.
constexpr float kScorePulseDelay = 2.3f;
constexpr float kScoreScale = 0.8f;
constexpr float kWideningDelay = 2.2f;
// The widening ends at 2.2 + 0.2 = 2.4 s; the breathing waits until after that so that the two do
// not scale the button at the same time.
constexpr float kWidenedBreathDelay = 2.5f;

// Takes i from 0 to 2, giving p13-02 to p13-04. The neighbouring numbers are in use for other
// pictures: p13-01 is the title and p13-05 the score board.
std::string starPicture(int i) {
    return qv_format("p13-%02d.png1", i + 2);
}

std::string starSound(int i) {
    return qv_format("Star%d.wav", i + 1);
}

// Gives an empty string when no scene runs or the running one is not a QvScene, so addBackground
// can compare the result without a null check.
const char* runningSceneName() {
    auto* scene = dynamic_cast<QvScene*>(Director::getInstance().getRunningScene());
    return scene ? scene->getSceneName() : "";
}

}  // namespace

QvScene* PageOver::createScene() {
    return createPageScene<PageOver>("PageOver", &PageOver::createScene,
                                     QvStackInfo::getInfoByStackLevel(1));
}

QvScene* PageOver::getQvScene() {
    return pageSceneOf(this);
}

// Puts the screen together from back to front: background, currency bar, then the panel layer that
// holds everything belonging to the result. Keeping the panel apart lets it be shaken, hidden or
// emptied while the bar stays where it is. The last round's outcome in PageData decides which
// panel is built.
bool PageOver::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    addBackground();
    PageData* data = PageData::getInstance();
    data->curScreen = PageData::kResultScreen;
    // The bar may be missing, as may its labels, so each later use tests them first.
    currencyBar = BoardLayer::create();
    if (currencyBar) {
        addChild(currencyBar, kCurrencyBarZOrder);
    }
    panel = engine::Layer::create();
    addChild(panel);
    QvSprite* panelPicture = addPanelPicture(0);
    // The clock stays off until buildLostPanel starts it. On a won round it never starts, and
    // update only refreshes the coin counter.
    counting = false;
    scheduleUpdate();
    if (data->lastWin) {
        buildWonPanel(panelPicture);
    } else {
        buildLostPanel(panelPicture);
    }
    return true;
}

void PageOver::addBackground() {
    // The check looks at the scene still running while this one is being built, which tells
    // whether the player comes straight from a round.
    StillBackground::addTo(this, std::strcmp(runningSceneName(), "PageGame") == 0);
}

QvSprite* PageOver::addPanelPicture(int zOrder) {
    QvSprite* picture = QvSprite::create(kPanelPicture);
    panel->addChild(picture, zOrder);
    return picture;
}

// Makes a button, places it against the panel picture and files it under its tag. realOver chooses
// between the two handlers: realOverMenu for the game-over panel, onMenuClick for the others.
// Returns null when the button cannot be made, which callers must check.
QvMenu* PageOver::addPanelButton(QvSprite* panelPicture, const std::string& name, int tag,
                                 bool realOver) {
    QvMenu* button = QvMenu::createWithImage(name, "", "");
    if (!button) {
        return nullptr;
    }
    qv_gatePositionRelateTo(kPanelPicture, panelPicture, name, button);
    button->setTag(tag);
    if (realOver) {
        button->setMenuCallback([this](QvMenu* pressed) { realOverMenu(pressed); });
    } else {
        button->setMenuCallback([this](QvMenu* pressed) { onMenuClick(pressed); });
    }
    panel->addChild(button);
    return button;
}

// [SECTION] Won panel

void PageOver::buildWonPanel(QvSprite* panelPicture) {
    PageData* data = PageData::getInstance();
    QvSprite* title = QvSprite::create(kWonTitle);
    qv_gatePositionRelateTo(kPanelPicture, panelPicture, kWonTitle, title);
    panel->addChild(title);

    // A won round has one to three stars; anything else would name pictures that do not exist.
    const int stars = std::clamp(data->lastStars, 0, SaveRecord::kMaxStars);
    // Each star waits unseen at triple size, appears, shrinks into place in 0.2 s and then calls
    // starLands. With 0 stars the loop does not run, so neither the star sounds nor the win sound
    // is started.
    for (int i = 0; i < stars; ++i) {
        const std::string name = starPicture(i);
        QvSprite* star = QvSprite::create(name);
        qv_gatePositionRelateTo(kPanelPicture, panelPicture, name, star);
        panel->addChild(star, kStarZOrder);
        star->setOpacity(0);
        star->setScale(3.f);
        star->runAction(Sequence::create(
            DelayTime::create(kFirstStarDelay + kStarInterval * static_cast<float>(i)),
            FadeIn::create(0.01f), ScaleTo::create(0.2f, 1.f),
            CallFunc::create([this, star, i, stars] { starLands(star, i, stars); }),
            ScaleTo::create(0.2f, 1.25f), ScaleTo::create(0.2f, 1.f)));
    }

    // Storing comes before addScoreBoard, which reads the best score from the record that
    // storeWonResult has just updated.
    showCoinReward(storeWonResult(stars));
    addScoreBoard(panelPicture);
    // One save after the reward and the level result are both in PageData, so that they are
    // written together.
    data->save();

    if (QvMenu* close = addPanelButton(panelPicture, kCloseButton, kWonCloseTag, false)) {
        PageData::menuAction(close, 0.f);
    }
    // Retry widens to the right from its left edge, next to the left from its right edge.
    const struct {
        const char* picture;
        int tag;
        float anchorX;
    } widening[] = {{kRetryButton, kRetryTag, 0.f}, {kNextButton, kNextTag, 1.f}};
    for (const auto& entry : widening) {
        QvMenu* button = addPanelButton(panelPicture, entry.picture, entry.tag, false);
        if (!button) {
            continue;
        }
        const Vec2 anchor = button->getAnchorPoint();
        const float width = button->getContentSize().width;
        button->setAnchorPoint(Vec2{entry.anchorX, anchor.y});
        // Moving the anchor alone would shift the button, so its position moves by the same share
        // of the width. For a button 100 wide anchored at its centre, retry goes 50 left and next
        // 50 right, and both cover the same area as before.
        button->setPositionX(button->getPositionX() + (entry.anchorX - anchor.x) * width);
        // Only the width starts at zero; the height is already full, which makes the button unfold
        // sideways.
        button->setScaleX(0.f);
        button->runAction(
            Sequence::create(DelayTime::create(kWideningDelay), ScaleTo::create(0.2f, 1.f)));
        PageData::menuAction(button, kWidenedBreathDelay);
    }
    PageData::layerAction(panel, 1);
}

// Floats the coins just won over the bar's counter. Nothing is shown for zero coins or when the
// bar or its coin label is missing; the coins themselves were already added by storeWonResult.
void PageOver::showCoinReward(int coins) {
    if (coins <= 0 || !currencyBar || !currencyBar->coinLabel) {
        return;
    }
    // Once the bar has come down and its counter shows, as a spending screen floats its "-n".
    auto show = [this, coins] {
        currencyBar->setFlowWord(currencyBar->coinLabel, qv_format("+%d", coins));
    };
    runAction(Sequence::create(DelayTime::create(kCoinRewardDelay), CallFunc::create(show)));
}

// Writes the won round into the player state and returns the coins it earned. It changes the state
// on every call, so it must run once for each won round.
int PageOver::storeWonResult(int stars) {
    PageData* data = PageData::getInstance();
    // The reward goes first: it tells a first win by the stars stored so far.
    const int coins = awardWinCoins(*data, stars);
    // A non-zero result is the bag this win has reached. It is kept in newBag for the level
    // selection, which plays that bag's opening; zero leaves an earlier newBag untouched.
    if (const int bag = recordLevelWin(*data, data->curLevel, stars, data->lastScore)) {
        data->newBag = bag;
    }
    return coins;
}

// Shows the round's score above the level's best on a board that grows in. Board and numbers share
// one layer, so a single scale action moves them together.
void PageOver::addScoreBoard(QvSprite* panelPicture) {
    PageData* data = PageData::getInstance();
    QvSprite* board = QvSprite::create(kScoreBoard);
    qv_gatePositionRelateTo(kPanelPicture, panelPicture, kScoreBoard, board);
    const Size boardSize = board->getContentSize();
    const float panelWidth = panelPicture->getContentSize().width;
    const float centreX = qv_vsCenter().x;

    // The board's layer is anchored at its top centre, so that it grows in from there.
    engine::Layer* scoreLayer = engine::Layer::create();
    scoreLayer->setContentSize(Size{panelWidth, boardSize.height});
    scoreLayer->setIgnoreAnchorPointForPosition(false);
    scoreLayer->setAnchorPoint(Vec2{0.5f, 1.f});
    // The layer's top centre goes to the middle of the screen at the board's top edge. The board
    // is then rewritten in layer coordinates: with a centre at 320, a panel 400 wide and a board
    // at x 330, it gets 330 - 320 + 200 = 210, still 10 right of the middle.
    scoreLayer->setPosition(centreX, board->getPositionY() + boardSize.height / 2.f);
    panel->addChild(scoreLayer, kScoreBoardZOrder);
    // Same place on screen, now in the layer's space.
    board->setPosition(board->getPositionX() - centreX + panelWidth / 2.f, boardSize.height / 2.f);
    scoreLayer->addChild(board);

    const int level = data->curLevel;
    // Levels count from 1 and the array from 0, hence the - 1. When curLevel is not a real level
    // the round's own score stands in, which keeps the index in range.
    const int best = levels::isLevel(level) ? data->bestScore[level - 1] : data->lastScore;
    const struct {
        int value;
        float yFactor;
    } lines[] = {{data->lastScore, 1.f / 3.95f}, {best, -1.f / 2.85f}};
    for (const auto& line : lines) {
        QvLabel* label = QvLabel::createWithBMFont(kScoreFont, std::to_string(line.value));
        if (!label) {
            continue;
        }
        label->setScale(kScoreScale);
        // Anchored at the left edge, so both numbers begin at the same x however many digits they
        // have.
        label->setAnchorPoint(Vec2{0.f, 0.5f});
        label->setPosition(board->getPosition() +
                           Vec2{0.55f * boardSize.width, boardSize.height * line.yFactor});
        scoreLayer->addChild(label);
        // Builds a new action on each call, because the sequence below plays the pulse twice and
        // each place in it needs its own object.
        auto pulse = [] {
            return Sequence::create(ScaleTo::create(0.15f, 1.f),
                                    ScaleTo::create(0.15f, kScoreScale));
        };
        label->runAction(Sequence::create(DelayTime::create(kScorePulseDelay), pulse(), pulse()));
    }
    scoreLayer->setScale(0.f);
    scoreLayer->runAction(
        Sequence::create(DelayTime::create(kBoardGrowDelay), ScaleTo::create(0.3f, 1.f)));
}

// Runs at the moment star i reaches its normal size: shakes the panel, plays that star's sound and
// throws sparks. The last star also starts the win sound.
void PageOver::starLands(QvSprite* star, int i, int stars) {
    const Vec2 out{-kShakeDistance, kShakeDistance};
    // The three steps add up to nothing, (-8, 8) + (16, -16) + (-8, 8), so the panel ends where it
    // began. They take 0.24 s, less than the 0.4 s between stars, so one shake is over before the
    // next begins.
    panel->runAction(Sequence::create(MoveBy::create(kShakeStep, out),
                                      MoveBy::create(kShakeStep, out * -2.f),
                                      MoveBy::create(kShakeStep, out)));
    My::mp3(starSound(i));
    if (QvParticle* sparks = QvParticle::create(kStarParticle)) {
        sparks->setPosition(star->getPosition());
        sparks->setAutoRemoveOnFinish(true);
        panel->addChild(sparks);
    }
    if (i + 1 == stars) {
        runAction(My::soundAct("win.wav", kWinSoundDelay, false));
    }
}

// [SECTION] Lost panel and game-over panel

void PageOver::buildLostPanel(QvSprite* panelPicture) {
    PageData* data = PageData::getInstance();
    // Once the game-over panel has been shown for this loss, a rebuilt screen goes straight back
    // to it and does not offer to continue again. The return is needed because createRealOver
    // empties the panel, panelPicture included.
    if (data->finalLossShown) {
        counting = false;
        createRealOver(this);
        return;
    }
    My::mp3("lose.wav");
    nameAction(kPanelPicture, panelPicture,
               data->endReason == kTimeRanOut ? kTimeUpTitle : kBoardFullTitle);
    const struct {
        const char* picture;
        int tag;
    } buttons[] = {{kCloseButton, kLostCloseTag},
                   {kGiveUpButton, kGiveUpTag},
                   {kContinueButton, kContinueTag}};
    for (const auto& entry : buttons) {
        QvMenu* button = addPanelButton(panelPicture, entry.picture, entry.tag, false);
        if (!button) {
            continue;
        }
        PageData::menuAction(button, 0.f);
        if (entry.tag == kContinueTag) {
            if (QvLabel* price =
                    QvLabel::createWithBMFont(kScoreFont, std::to_string(kContinuePrice))) {
                // The price sits on the right part of the button but belongs to the panel, so it
                // does not breathe with the button.
                price->setPosition(button->getPosition() +
                                   Vec2{0.3f * button->getContentSize().width, 0.f});
                price->setScale(kScoreScale);
                panel->addChild(price, kLabelZOrder);
            }
        }
    }
    countdownLabel = QvLabel::createWithBMFont(kCountdownFont, "10");
    if (countdownLabel) {
        countdownLabel->setPosition(
            panelPicture->getPositionX(),
            panelPicture->getPositionY() + panelPicture->getContentSize().height / 2.f - 20.f);
        panel->addChild(countdownLabel, kLabelZOrder);
    }
    // The clock is set before it is switched on, so the first update already counts down from the
    // full time.
    countdown = kCountdownStart;
    counting = true;
    PageData::layerAction(panel, 1);
}

// Keeps the coin counter in step with the player state on every frame, then runs the offer's clock
// while counting is set.
void PageOver::update(float dt) {
    PageData* data = PageData::getInstance();
    if (currencyBar && currencyBar->coinLabel) {
        currencyBar->coinLabel->setString(std::to_string(data->coins));
    }
    if (!counting) {
        return;
    }
    countdown -= dt;
    // The offer ends before the label is set: the clock's last step may fall just short of
    // 1.0, and the hiding panel must not read 0.
    if (countdown <= kCountdownEnd) {
        // An expired offer takes the same path as giving up. layerActions clears counting, so this
        // happens once.
        layerActions(1);
        return;
    }
    if (countdownLabel) {
        // The cast cuts off the fraction: with 9.98 s left the label reads 9.
        countdownLabel->setString(std::to_string(static_cast<int>(countdown)));
    }
}

// Handles the won panel and the lost panel, whose tags share one switch. Most cases hand the scene
// change to PageFlow together with the panel instead of replacing the scene here.
void PageOver::onMenuClick(QvMenu* button) {
    PageData::menuMusic();
    PageData* data = PageData::getInstance();
    switch (button->getTag()) {
        case kWonCloseTag:
            PageFlow::replaceAfterPanel(this, panel, &PageLevelBag::createScene);
            break;
        case kRetryTag:
            PageFlow::replaceAfterPanel(this, panel, &PageEnterGame::createScene);
            break;
        case kNextTag:
            PageFlow::afterPanel(this, panel, [] {
                PageData* state = PageData::getInstance();
                const int level = state->curLevel;
                // Must be tested first. With ten bags of twenty levels, level 200 would otherwise
                // give bag 200 / 20 = 10, one past the last index 9; instead the selection returns
                // to the first bag.
                if (level >= kLastLevel) {
                    state->curBag = 0;
                    state->bagView = true;
                    qv_sceneReplace(PageLevelBag::createScene(), true);
                } else if (!levels::endsBag(level)) {
                    state->curLevel = level + 1;
                    qv_sceneReplace(PageEnterGame::createScene(), true);
                } else {
                    // Levels count from 1 and bags from 0, so the last level of a bag divided by
                    // the bag size is the next bag: level 20 gives 1, the second bag.
                    state->curBag = level / levels::kLevelsPerBag;
                    state->bagView = true;
                    qv_sceneReplace(PageLevelBag::createScene(), true);
                }
            });
            break;
        case kContinueTag:
            // Too few diamonds leave the panel, its buttons and the countdown as they are, so the
            // offer can still be given up or run out.
            if (data->diamonds < kContinuePrice) {
                qv_msgBox("", "Out of Diamond");
                break;
            }
            data->diamonds -= kContinuePrice;
            if (currencyBar && currencyBar->diamondLabel) {
                currencyBar->diamondLabel->setString(std::to_string(data->diamonds));
                currencyBar->setFlowWord(currencyBar->diamondLabel,
                                         "-" + std::to_string(kContinuePrice));
            }
            // The payment is stored before the panel leaves, and continueTime is set before
            // layerActions leads on to the game scene.
            data->save();
            data->continueTime = kContinueTime;
            layerActions(2);
            break;
        case kLostCloseTag:
        case kGiveUpTag:
            layerActions(1);
            break;
        default:
            break;
    }
}

// Closes the offer: v 1 leads to the game-over panel on this same screen, any other value back
// into the game. The buttons are disabled first, so a second tap while the panel leaves cannot pay
// again or start another exit.
void PageOver::layerActions(int v) {
    for (int tag : {kLostCloseTag, kGiveUpTag, kContinueTag}) {
        if (auto* button = dynamic_cast<QvMenu*>(panel->getChildByTag(tag))) {
            button->setEnabled(false);
        }
    }
    // Stopped here as well for a pressed button, or the clock could run out during the exit and
    // call this method a second time.
    counting = false;
    PageFlow::afterPanel(this, panel, [this, v] {
        if (v == 1) {
            My::mp3("realOver.wav");
            createRealOver(this);
        } else {
            qv_sceneReplace(PageGame::createScene(), true);
        }
    });
}

// Turns the existing panel layer into the game-over panel. It is reached from layerActions after
// the offer, or directly from buildLostPanel when the loss was already final.
void PageOver::createRealOver(engine::Node*) {
    PageData::getInstance()->finalLossShown = true;
    // The layer is used again after its exit, so its scale is put back before new children are
    // added.
    panel->setScale(1.f);
    panel->removeAllChildren();
    // The label was a child just removed; clearing the pointer keeps update from writing to it.
    countdownLabel = nullptr;
    // Order -1 keeps the picture beneath the titles and buttons, which are added at 0.
    QvSprite* panelPicture = addPanelPicture(-1);
    QvSprite* title = QvSprite::create(kWonTitle);
    qv_gatePositionRelateTo(kPanelPicture, panelPicture, kWonTitle, title);
    panel->addChild(title);
    nameAction(kPanelPicture, panelPicture, kGameOverTitle);
    for (const auto& [picture, tag] : {std::pair{kGameOverRetryButton, kGameOverRetryTag},
                                       std::pair{kCloseButton, kGameOverCloseTag}}) {
        if (QvMenu* button = addPanelButton(panelPicture, picture, tag, true)) {
            PageData::menuAction(button, 0.f);
        }
    }
    PageData::layerAction(panel, 1);
}

void PageOver::realOverMenu(QvMenu* button) {
    PageData::menuMusic();
    const int tag = button->getTag();
    // Captures the tag by value, so the later step does not depend on the button still existing.
    PageFlow::afterPanel(this, panel, [tag] {
        if (tag == kGameOverRetryTag) {
            PageData* data = PageData::getInstance();
            data->lastScore = 0;
            // A continued round leaves its extra time here; clearing it with the score makes the
            // retry start as a new round.
            data->continueTime = 0.f;
            qv_sceneReplace(PageEnterGame::createScene(), true);
        } else {
            qv_sceneReplace(PageMain::createScene(), true);
        }
    });
}

void PageOver::nameAction(const std::string& refName, engine::Node* refSprite,
                          const std::string& name) {
    QvSprite* sprite = QvSprite::create(name);
    qv_gatePositionRelateTo(refName, refSprite, name, sprite);
    panel->addChild(sprite);
    // The turns cancel out, -15 + 30 - 15 = 0, so the title swings once to each side and ends
    // upright, 1.6 s after it was added.
    sprite->runAction(Sequence::create(DelayTime::create(0.7f), RotateBy::create(0.3f, -15.f),
                                       RotateBy::create(0.3f, 30.f),
                                       RotateBy::create(0.3f, -15.f)));
}
