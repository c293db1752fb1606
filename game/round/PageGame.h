#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "game/app/PageSceneFwd.h"
#include "game/app/TouchLayer.h"
#include "game/board/BoardCell.h"
#include "game/board/RoundRules.h"
#include "game/board/TouchListener.h"
#include "game/board/TouchRules.h"
#include "game/round/GameBgLayer.h"

namespace engine {
class ProgressTimer;
}  // namespace engine

class CandySprite;
class QvLabel;
class QvMenu;
class QvScene;
class QvStackInfo;
class QvSprite;

// The round screen: builds the road, the candies, the control strip and the clock for the
// current level, runs the round's rules (RoundRules and TouchRules) one frame at a time, and
// shows and plays every event they report. The rules decide; this class only draws, animates
// and sounds.
class PageGame : public GameBgLayer, public touchDelegate, public TouchListener {
public:
    static constexpr int kControlZOrder = 10;
    static constexpr int kCandyLayerZOrder = 10;
    static constexpr int kEffectZOrder = 20;
    static constexpr int kProgressParticleTag = 30;

    // A new QvScene named "PageGame" holding a new round of the player state's current level.
    static QvScene* createScene();
    // The QvScene that holds this layer, or null while it is in none.
    virtual QvScene* getQvScene();

    // The file that plays or shows each report of the rules; the names live in one table.
    static const char* soundFile(RoundSound sound);
    static const char* particleFile(RoundParticle particle);
    static const char* bannerPicture(RoundBanner banner);

    // [SECTION] Touches and buttons
    bool touchBegin(engine::Touch* touch) override;
    void touchEnd(engine::Touch* touch) override;
    // The pause (tag 1) and advance (tag 2) buttons.
    void menuClick(QvMenu* button);

    // [SECTION] Presentation
    void candyAction(const Candy& candy) override;
    void flyParticle(int tag) override;
    // The line effect at `position`, along `lane` or across the row.
    void createEffectSprite(const engine::Vec2& position, int lane, bool across);
    // Degrees of the line effect along `lane`, from the road edge on its side.
    float getAngle(int lane) const;
    void checkSevenLine() override;
    // Mode 1: the warning starts (once per stretch of danger); mode 2: it stops.
    void checkSevenLine(int mode);
    // The banner drops in, pulses and leaves in 2.2 s; `stage` 2 the goal, 1 the round end.
    void gameOverAction(engine::Node* banner, int stage);
    void lightAction() override;
    // Step 2: the three celebration jumpers.
    void winAction(int step);
    // Removes a finished effect picture.
    void deleteTempSprite(engine::Node* node);

    // [SECTION] What tests and hosts look at
    RoundRules& round() { return *round_; }
    TouchRules& touchRules() { return *touch_; }
    CandyBoard& board() { return round_->board(); }
    // The drawing of candy `id`, or null.
    CandySprite* candySprite(int id) const;
    engine::Vec2 cellPos(int tag) const { return cellPos_[tag - 1]; }
    float rowScale(int row) const { return rowScale_[row]; }
    engine::Layer* getCandyLayer() const { return candyLayer_; }
    engine::Layer* getControlLayer() const { return controlLayer_; }
    QvLabel* getScoreLabel() const { return scoreLabel; }
    QvLabel* getLevelLabel() const { return levelLabel_; }
    engine::ProgressTimer* getScoreBar() const { return scoreBar; }
    engine::ProgressTimer* getTimeBar() const { return timeBar; }
    QvMenu* getButton(int tag) const {
        return tag == TouchRules::kPauseButton ? pauseButton_ : advanceButton;
    }
    touchLayer* getTouchLayer() const { return touchLayer_; }
    bool warningOn = false;

    QvLabel* scoreLabel = nullptr;
    engine::ProgressTimer* timeBar = nullptr;
    engine::ProgressTimer* scoreBar = nullptr;
    QvMenu* advanceButton = nullptr;

protected:
    PageGame() = default;
    ~PageGame() override;
    bool init() override;
    void onEnter() override;

private:
    template <class Page>
    friend QvScene* createPageScene(const char*, QvScene* (*)(), const QvStackInfo&);

    void addThing();
    void initProgress();
    void initScoreProgress(engine::Node* strip);
    void createTouchDetectionCandy();
    void frame(float dt);
    CandySprite* spriteOf(const Candy& candy) const;
    void placeAtCell(engine::Node* node, int tag);
    void squash(engine::Node* node, float scale);

    // [SECTION] BoardListener, RoundListener and TouchListener
    void candyCreated(const Candy& candy, bool popIn) override;
    void candyMoved(const Candy& candy, int fromTag, float seconds) override;
    void candyRemoved(const Candy& candy) override;
    void playSound(RoundSound sound) override;
    void showParticle(RoundParticle particle, int tag) override;
    void createEffectSprite(int tag, int lane, bool across) override;
    void showBombParticle(int tag) override;
    void shieldChanged(bool visible) override;
    void countdownStarted() override;
    void createTip(int n) override;
    void timeBarChanged(float percent) override;
    void scoreBarChanged(float percent) override;
    void showFlowWord(const std::string& text) override;
    void scoreLabelChanged(const std::string& text) override;
    void playLoopedSound(RoundSound sound, int loop) override;
    void stopLoopedSound(int loop) override;
    void clockStopStarted(int stop) override;
    void clockStopEnded(int stop) override;
    void goalReached() override;
    void gameOverAction(RoundBanner banner) override;
    void celebrationJumpers() override;
    void bonusPropShown(const Candy& candy, int kind) override;
    void roundEnded(const RoundResult& result) override;
    void showRoundResult() override;
    void laneHighlightShown(int lane) override;
    void laneHighlightHidden(int lane) override;
    void candySelected(const Candy& candy) override;
    void candyDeselected(const Candy& candy) override;
    void candyTintCleared(const Candy& candy) override;
    void removeTip() override;
    void createArrowMenuTip() override;
    void advanceTipCleared() override;
    void pauseRequested() override;

    std::unique_ptr<RoundRules> round_;
    std::unique_ptr<TouchRules> touch_;
    std::array<engine::Vec2, board_cell::kCells> cellPos_{};
    std::array<float, board_cell::kRows> rowScale_{};
    std::map<int, CandySprite*> candies_;  // by candy id; the candy layer holds them
    std::map<int, unsigned> loopedSounds_;
    std::map<int, QvSprite*> clockStopPictures_;
    engine::Layer* candyLayer_ = nullptr;
    engine::Layer* controlLayer_ = nullptr;
    touchLayer* touchLayer_ = nullptr;
    QvLabel* levelLabel_ = nullptr;
    QvMenu* pauseButton_ = nullptr;
    QvSprite* tipSprite = nullptr;
    unsigned warningSound_ = 0;
};
