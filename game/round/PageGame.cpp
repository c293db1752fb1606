// The round screen's build, its frame, its touches and buttons, and the board's reports on the
// candies. The effects, banners and celebrations are in PageGameEffects.cpp.

#include "game/round/PageGame.h"

#include "engine/actions/ActionMove.h"
#include "engine/actions/ActionScale.h"
#include "engine/actions/ActionSequence.h"
#include "engine/actions/ActionSpawn.h"
#include "engine/events/Touch.h"
#include "engine/scene/ProgressTimer.h"
#include "game/app/PageScene.h"
#include "game/app/ScreenPrefetch.h"
#include "game/board/CandyKind.h"
#include "game/replay/RoundWatcher.h"
#include "game/round/CandySprite.h"
#include "game/round/FlowWord.h"
#include "game/round/My.h"
#include "game/screens/PageOver.h"
#include "game/screens/PagePause.h"
#include "game/state/PageData.h"
#include "game/state/RoundHandOver.h"
#include "qvos/core/qv_log.h"
#include "qvos/core/qv_rand.h"
#include "qvos/ui/QvLabel.h"
#include "qvos/ui/QvMenu.h"
#include "qvos/ui/QvParticle.h"
#include "qvos/ui/QvPlayer.h"
#include "qvos/ui/QvScene.h"
#include "qvos/ui/QvSprite.h"
#include "qvos/ui/qv_ad.h"
#include "qvos/ui/qv_gate.h"
#include "qvos/ui/qv_scene.h"
#include "qvos/ui/qv_screen.h"

namespace {

using namespace engine;

constexpr const char* kFont = "fonts/j-32.fnt";
constexpr int kFlowWordZOrder = 100;

// A bar filling left to right from `picture`.
ProgressTimer* leftToRightBar(const std::string& picture) {
    // The midpoint's x of 0 pins the left edge, and the change rate of (1, 0) lets the percentage
    // alter the width alone, so the full height shows at any value.
    ProgressTimer* bar = ProgressTimer::create(QvSprite::create(picture));
    bar->setMidpoint(Vec2{0.f, 0.5f});
    bar->setBarChangeRate(Vec2{1.f, 0.f});
    return bar;
}

}  // namespace

QvScene* PageGame::createScene() {
    return createPageScene<PageGame>("PageGame", &PageGame::createScene,
                                     QvStackInfo::getInfoByStackLevel(1));
}

QvScene* PageGame::getQvScene() {
    return pageSceneOf(this);
}

PageGame::~PageGame() = default;

// [SECTION] Build

bool PageGame::init() {
    // The order below matters. buildBackground makes the road that addThing measures against, and
    // board() dereferences round_, so the rules come before the board is touched. addThing fills
    // the cell positions that createTouchDetectionCandy reads, and the latter makes candyLayer_,
    // which candyCreated needs once createCandy brings in the first candies.
    if (!engine::Layer::init()) {
        return false;
    }
    PageData* data = PageData::getInstance();
    const RoundSetup setup = roundSetupFrom(*data);
    if (RoundWatcher* watcher = RoundWatcher::get()) {
        // The watcher is called while round_ and touch_ are still null, so it must work from the
        // setup and not ask the page for its board here.
        watcher->roundBuilding(*this, setup);
    }
    buildBackground(data->curLevel);
    round_ = std::make_unique<RoundRules>(setup, this);

    touchLayer_ = touchLayer::create();
    touchLayer_->setDelegator(this);
    // Inside a scene the touch layer becomes a sibling of this layer; without a parent it goes in
    // as a child, with a z order far above the 100 of the flow words.
    if (Node* scene = getParent()) {
        scene->addChild(touchLayer_, 1);
    } else {
        addChild(touchLayer_, 1000);
    }

    board().tutorial = data->curLevel == 1;
    // The goal has to be known before addThing, because initScoreProgress divides by goalScore to
    // set the bar's first percentage.
    board().caculateGoalScoreAndColorNum();
    addThing();
    initProgress();
    createTouchDetectionCandy();
    fitToScreen();
    board().createCandy();
    // Scheduling the start instead of calling it lets init finish first, so the rules begin with
    // the bars, layers and candies in place.
    scheduleOnce([this](float) { round_->beginUpdate(); }, 0.f, "beginUpdate");
    schedule([this](float dt) { frame(dt); }, "roundFrame");
    return true;
}

void PageGame::onEnter() {
    GameBgLayer::onEnter();
    QvPlayer* player = QvPlayer::getInstance();
    player->stopBackgroundMusic();
    player->playBackgroundMusic("music/gameBg.mp3", true);
    PageData::getInstance()->menuMusicOn = false;
    // An ad request may reseed the generator from the clock; a watched round keeps its own
    // draws so that it plays again from its seed.
    const bool watched = RoundWatcher::get() != nullptr;
    const std::vector<unsigned char> draws =
        watched ? qv_randGetStatus() : std::vector<unsigned char>{};
    qv_adShowAd();
    // The state goes back right after the ad call, so whatever that call did to the generator
    // leaves the round's sequence unchanged. In an unwatched round draws is empty and must not be
    // restored.
    if (watched) {
        qv_randSetStatus(draws);
    }
}

void PageGame::addThing() {
    const std::string layout = groupPicture();
    for (int tag = 1; tag <= board_cell::kCells; ++tag) {
        // With a null node the call just returns the marker's position; the calls further down
        // pass the node that is to be placed. Tags count from 1 and the array from 0, so tag 1
        // lands in cellPos_[0].
        const Vec2 marker =
            qv_gatePositionRelateTo(layout, road, qv_format("%d.png1", tag), nullptr);
        const board_cell::Offset fix = board_cell::correction(tag);
        cellPos_[tag - 1] = marker + Vec2{static_cast<float>(fix.dx), static_cast<float>(fix.dy)};
        // Tags of one row write the same value into that row's slot, so the repetition changes
        // nothing.
        rowScale_[board_cell::rowOf(tag)] = board_cell::rowScale(board_cell::rowOf(tag));
    }

    controlLayer_ = Layer::create();
    addChild(controlLayer_, kControlZOrder);
    for (int tag = TouchRules::kPauseButton; tag <= TouchRules::kAdvanceButton; ++tag) {
        const std::string name = qv_format("p7-%02d.png1", tag);
        QvMenu* button = QvMenu::createWithImage(name, "", "");
        // A button whose picture fails is skipped and its member stays null, which is why
        // createArrowMenuTip checks advanceButton first.
        if (!button) {
            continue;
        }
        // The tag is what tells the buttons apart later: menuClick hands it to TouchRules and
        // nothing else.
        button->setTag(tag);
        qv_gatePositionRelateTo(layout, road, name, button);
        button->setMenuCallback([this](QvMenu* pressed) { menuClick(pressed); });
        controlLayer_->addChild(button);
        PageData::menuAction(button, 0.f);
        (tag == TouchRules::kPauseButton ? pauseButton_ : advanceButton) = button;
    }
    addInGroupLayout(controlLayer_, "p7-03.png1", 0);
    initScoreProgress(controlLayer_);
    QvSprite* plate = addInGroupLayout(controlLayer_, qv_format("p7-%02d.png1", 4), 0);
    levelLabel_ = QvLabel::createWithBMFont(kFont, qv_format("%d", board().level()));
    if (levelLabel_) {
        // Anchoring at the left middle makes a longer level number grow to the right from the
        // plate's position.
        levelLabel_->setAnchorPoint(Vec2{0.f, 0.5f});
        levelLabel_->setPosition(plate->getPosition());
        // applyFont moves the label by the record's x and y, so it has to follow setPosition,
        // which would otherwise overwrite that shift.
        My::applyFont(levelLabel_, My::IFnt("Game等级fnt"));
        controlLayer_->addChild(levelLabel_, 1);
    }
}

void PageGame::initScoreProgress(Node* strip) {
    addInGroupLayout(strip, "p7-03-01.png1", 1);
    QvSprite* trough = addInGroupLayout(strip, "p7-03-02.png1", 1);
    scoreBar = leftToRightBar("p7-03-03.png1");
    qv_gatePositionRelateTo("p7-03-02.png1", trough, "p7-03-03.png1", scoreBar);
    // A goal of 0 shows an empty bar instead of dividing by zero. With a score of 150 and a goal
    // of 600 the bar starts at 25 percent.
    const float goal = static_cast<float>(board().goalScore);
    scoreBar->setPercentage(goal > 0.f ? static_cast<float>(board().score) / goal * 100.f : 0.f);
    strip->addChild(scoreBar, 2);
    scoreLabel = QvLabel::createWithBMFont(kFont, qv_format("%d", board().score));
    if (scoreLabel) {
        scoreLabel->setPosition(scoreBar->getPosition());
        My::applyFont(scoreLabel, My::IFnt("Game分数fnt"));
        strip->addChild(scoreLabel, 3);
    }
}

void PageGame::initProgress() {
    // timeBar is still null during this call, so the rules must not report timeBarChanged from it;
    // that handler uses the bar without a check.
    round_->initProgress();
    addChild(QvSprite::create("p7-05.png1"), 1);
    QvSprite* trough = QvSprite::create("p7-06.png1");
    addChild(trough, 1);
    timeBar = leftToRightBar("p7-07.png1");
    qv_gatePositionRelateTo("p7-06.png1", trough, "p7-07.png1", timeBar);
    timeBar->setPercentage(100.f);
    addChild(timeBar, 2);
}

void PageGame::createTouchDetectionCandy() {
    std::array<DesignPoint, board_cell::kCells> cells;
    std::array<DesignSize, board_cell::kLanes> sizes;
    for (int tag = 1; tag <= board_cell::kCells; ++tag) {
        const int lane = board_cell::laneOf(tag);
        // These hidden sprites supply the touch sizes. The picture depends on the lane alone, so
        // later rows overwrite sizes[lane] with the same value.
        QvSprite* target = QvSprite::create(CandySprite::getChar(candy_kind::kNoProp, lane));
        target->setTag(tag);
        target->setVisible(false);
        placeAtCell(target, tag);
        addChild(target);
        cells[tag - 1] = DesignPoint{cellPos(tag).x, cellPos(tag).y};
        sizes[lane] = DesignSize{target->getContentSize().width, target->getContentSize().height};
    }
    // TouchRules is built on *round_. The header declares touch_ after round_, so it is destroyed
    // first, while the rules it was given still exist; keep that order.
    touch_ = std::make_unique<TouchRules>(*round_, TouchTargets(cells, sizes, qv_vsCenter().x),
                                          this, PageData::getInstance()->advanceTipPending != 0);
    candyLayer_ = Layer::create();
    addChild(candyLayer_, kCandyLayerZOrder);
}

void PageGame::frame(float dt) {
    // The rules advance first, so the watcher sees the page with this frame's reports already
    // applied.
    round_->update(dt);
    if (RoundWatcher* watcher = RoundWatcher::get()) {
        watcher->roundFrame(*this);
    }
}

void PageGame::placeAtCell(Node* node, int tag) {
    node->setPosition(cellPos(tag));
    node->setScale(rowScale(board_cell::rowOf(tag)));
}

CandySprite* PageGame::candySprite(int id) const {
    auto found = candies_.find(id);
    return found == candies_.end() ? nullptr : found->second;
}

CandySprite* PageGame::spriteOf(const Candy& candy) const {
    // The result is null for a candy whose sprite could not be created, so callers check it and
    // let the report pass without a drawing.
    return candySprite(candy.id);
}

// [SECTION] Touches and buttons

bool PageGame::touchBegin(engine::Touch* touch) {
    // The cells are laid out in this layer, which a short screen shrinks (fitToScreen).
    const Vec2 p = convertToNodeSpace(touch->getLocation());
    return touch_->touchBegin(DesignPoint{p.x, p.y});
}

void PageGame::touchEnd(engine::Touch*) {
    // The release position is not needed: lifting the finger ends whatever touchBegin started,
    // wherever it happens.
    touch_->touchEnd();
}

void PageGame::menuClick(QvMenu* button) {
    touch_->menuClick(button->getTag());
}

void PageGame::pauseRequested() {
    // Pushing keeps this round on the scene stack beneath the pause page, whereas showRoundResult
    // replaces it.
    qv_scenePush(PagePause::createScene());
}

void PageGame::advanceTipCleared() {
    PageData* data = PageData::getInstance();
    data->advanceTipPending = 0;
    // Saving at once makes the cleared flag last beyond this round; it is read again when the next
    // round builds its TouchRules.
    data->save();
}

// [SECTION] Candies

void PageGame::candyCreated(const Candy& candy, bool popIn) {
    CandySprite* sprite = CandySprite::createSprite(candy.kind, board_cell::laneOf(candy.tag));
    // Without a sprite nothing enters candies_, so later reports on this id find no drawing and do
    // nothing.
    if (!sprite) {
        return;
    }
    placeAtCell(sprite, candy.tag);
    sprite->setTag(candy.tag);
    // shieldChanged reaches just the candies that exist at that moment, so a new one takes the
    // current state from the board.
    sprite->shieldSprite->setVisible(board().shieldVisible);
    // The half-grey tint stays until candyTintCleared sets the colour back to white.
    if (candy.greyed) {
        sprite->kindSprite->setColor(Color3B{127, 127, 127});
    }
    if (popIn) {
        // The pop-in ends at the scale of row 0 whatever the tag, so it fits candies that appear
        // in that row. Its four steps take 0.3 + 0.15 + 0.1 + 0.15 = 0.7 s.
        const float s = rowScale(0);
        sprite->setScale(0.f);
        sprite->runAction(
            Sequence::create(ScaleTo::create(0.3f, s + 0.2f), ScaleTo::create(0.15f, s),
                             ScaleTo::create(0.1f, s + 0.1f), ScaleTo::create(0.15f, s)));
    }
    // Using the tag as z order draws higher tags over lower ones where candies overlap; candyMoved
    // keeps the two in step.
    candyLayer_->addChild(sprite, candy.tag);
    candies_[candy.id] = sprite;
}

void PageGame::candyMoved(const Candy& candy, int fromTag, float seconds) {
    CandySprite* sprite = spriteOf(candy);
    if (!sprite) {
        return;
    }
    // An unfinished move or pop-in would keep changing position and scale, so it is stopped before
    // the candy is set at its starting cell.
    sprite->stopAllActions();
    placeAtCell(sprite, fromTag);
    sprite->setTag(candy.tag);
    sprite->setLocalZOrder(candy.tag);
    const int lane = board_cell::laneOf(candy.tag);
    // A candy's picture belongs to its lane, so a sideways move changes the frame while a move
    // within the lane keeps it.
    if (lane != sprite->lane) {
        sprite->setFrame(lane);
    }
    // A duration of zero or less means a jump: the candy takes its final place now and no action
    // runs.
    if (seconds <= 0.f) {
        placeAtCell(sprite, candy.tag);
        return;
    }
    sprite->runAction(
        Spawn::create(MoveTo::create(seconds, cellPos(candy.tag)),
                      ScaleTo::create(seconds, rowScale(board_cell::rowOf(candy.tag)))));
}

void PageGame::candyRemoved(const Candy& candy) {
    auto found = candies_.find(candy.id);
    if (found == candies_.end()) {
        return;
    }
    // The layer holds the sprite and the map has a plain pointer, so both entries go together; a
    // leftover one would point to a removed sprite.
    found->second->removeFromParent();
    candies_.erase(found);
}

void PageGame::candyAction(const Candy& candy) {
    if (CandySprite* sprite = spriteOf(candy)) {
        squash(sprite, rowScale(board_cell::rowOf(candy.tag)));
    }
}

void PageGame::squash(Node* node, float s) {
    // At a scale of 0.9 the candy goes to 0.97 wide and 0.83 high in 0.1 s, then back to 0.9 in
    // 0.2 s. The caller passes the row's scale so that it ends at the right size.
    node->runAction(
        Sequence::create(ScaleTo::create(0.1f, s + 0.07f, s - 0.07f), ScaleTo::create(0.2f, s)));
}

void PageGame::shieldChanged(bool visible) {
    for (auto& entry : candies_) {
        entry.second->shieldSprite->setVisible(visible);
    }
}

void PageGame::candySelected(const Candy& candy) {
    if (CandySprite* sprite = spriteOf(candy)) {
        sprite->markerSprite->setVisible(true);
    }
}

void PageGame::candyDeselected(const Candy& candy) {
    if (CandySprite* sprite = spriteOf(candy)) {
        sprite->markerSprite->setVisible(false);
    }
}

void PageGame::candyTintCleared(const Candy& candy) {
    if (CandySprite* sprite = spriteOf(candy)) {
        sprite->kindSprite->setColor(Color3B{255, 255, 255});
    }
}

void PageGame::bonusPropShown(const Candy& candy, int kind) {
    if (CandySprite* sprite = spriteOf(candy)) {
        sprite->showKindPicture(kind);
    }
}

void PageGame::laneHighlightShown(int lane) {
    // The lane indexes the array directly, so it must lie between 0 and kLanes - 1.
    laneHighlight[lane]->setVisible(true);
}

void PageGame::laneHighlightHidden(int lane) {
    laneHighlight[lane]->setVisible(false);
}

// [SECTION] Sounds, bars and labels

void PageGame::playSound(RoundSound sound) {
    QvPlayer::getInstance()->playEffect(soundFile(sound));
}

void PageGame::playLoopedSound(RoundSound sound, int loop) {
    // The play id is filed under the rules' own loop number, which is how stopLoopedSound finds
    // the sound to stop.
    loopedSounds_[loop] = QvPlayer::getInstance()->playEffect(soundFile(sound), true);
}

void PageGame::stopLoopedSound(int loop) {
    auto found = loopedSounds_.find(loop);
    if (found != loopedSounds_.end()) {
        QvPlayer::getInstance()->stopEffect(found->second);
        loopedSounds_.erase(found);
    }
}

void PageGame::timeBarChanged(float percent) {
    timeBar->setPercentage(percent);
    Node* edge = getChildByTag(kProgressParticleTag);
    // The spark at the bar's end is made on the first report and found by its tag afterwards. If
    // creation fails, the next report tries again.
    if (!edge) {
        edge = QvParticle::create("particle/progress.plist");
        if (!edge) {
            return;
        }
        edge->setTag(kProgressParticleTag);
        addChild(edge, 1);
    }
    const float width = timeBar->getContentSize().width * timeBar->getScaleX();
    // The bar is centred on its position, so its left end lies half a width back. With a width of
    // 400 and 25 percent, the spark sits 200 - 100 = 100 left of the centre, where the filled part
    // ends.
    edge->setPosition(timeBar->getPosition() - Vec2{width * 0.5f - percent / 100.f * width, 0.f});
}

void PageGame::scoreBarChanged(float percent) {
    scoreBar->setPercentage(percent);
}

void PageGame::scoreLabelChanged(const std::string& text) {
    if (scoreLabel) {
        scoreLabel->setString(text);
    }
}

void PageGame::showFlowWord(const std::string& text) {
    FlowWord* word = FlowWord::create();
    if (!word || !scoreLabel) {
        return;
    }
    addChild(word, kFlowWordZOrder);
    // The word starts at the score label's upper edge: a height of 32 at a scale of 0.75 gives 12
    // above the label's position.
    const float halfHeight = scoreLabel->getContentSize().height * scoreLabel->getScaleY() / 2.f;
    word->showWord(text, scoreLabel->getPosition() + Vec2{0.f, halfHeight});
}

// [SECTION] End of the round

void PageGame::roundEnded(const RoundResult& result) {
    // This records the result and leaves the scene alone; the change of screen is a separate
    // report, showRoundResult, so the rules can put time between the two.
    QvPlayer::getInstance()->stopBackgroundMusic();
    writeRoundResult(result, *PageData::getInstance());
    ScreenPrefetch::roundEnded();
}

void PageGame::showRoundResult() {
    qv_sceneReplace(PageOver::createScene(), true);
}
