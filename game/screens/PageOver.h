#pragma once

#include <string>

#include "engine/scene/Layer.h"
#include "game/app/PageSceneFwd.h"

class BoardLayer;
class QvLabel;
class QvMenu;
class QvScene;
class QvStackInfo;
class QvSprite;

// The round result, over a still picture of the round with the currency bar on top. A won
// round shows its stars one by one, the score and the level's best, stores the result and
// offers close, retry and next. A lost round offers a continue for diamonds while a countdown
// runs; declined or timed out, the game-over panel offers retry or the main menu.
class PageOver : public engine::Layer {
public:
    // Button tags: lost panel, won panel, game-over panel.
    static constexpr int kLostCloseTag = 1;
    static constexpr int kGiveUpTag = 2;
    static constexpr int kContinueTag = 3;
    static constexpr int kWonCloseTag = 4;
    static constexpr int kRetryTag = 5;
    static constexpr int kNextTag = 6;
    static constexpr int kGameOverRetryTag = 1;
    static constexpr int kGameOverCloseTag = 2;

    // Diamonds a continued round costs, and the round time it gets back (s).
    static constexpr int kContinuePrice = 3;
    static constexpr float kContinueTime = 50.f;
    // Seconds from the screen's start to the coin reward's "+n": the currency bar is down
    // after 0.9 s and its counter has blinked in by 1.45 s.
    static constexpr float kCoinRewardDelay = 1.5f;
    // The continue offer's clock starts here; it ends when it reaches kCountdownEnd, so the
    // label counts 10 down to 1.
    static constexpr float kCountdownStart = 11.f;
    static constexpr float kCountdownEnd = 1.f;

    // A new QvScene named "PageOver" holding a new PageOver.
    static QvScene* createScene();

    // The QvScene that holds this layer, or null while it is in none.
    virtual QvScene* getQvScene();

    // The buttons of the won and the lost panel, told apart by tag.
    void onMenuClick(QvMenu* button);
    // Leaves the lost panel: v = 1 towards the game-over panel, v = 2 towards a continued round.
    void layerActions(int v);
    // Replaces the panel's contents with the game-over panel and shows it.
    void createRealOver(engine::Node* sender);
    // The buttons of the game-over panel.
    void realOverMenu(QvMenu* button);
    // Adds the title picture `name`, placed relative to `refSprite` (picture `refName`), to the
    // panel; it wobbles once after 0.7 s.
    void nameAction(const std::string& refName, engine::Node* refSprite, const std::string& name);

    void update(float dt) override;

    BoardLayer* currencyBar = nullptr;
    engine::Layer* panel = nullptr;
    QvLabel* countdownLabel = nullptr;
    float countdown = 0.f;
    bool counting = false;

protected:
    PageOver() = default;
    bool init() override;

private:
    template <class Page>
    friend QvScene* createPageScene(const char*, QvScene* (*)(), const QvStackInfo&);

    void addBackground();
    // The panel picture, new in the panel at `zOrder`.
    QvSprite* addPanelPicture(int zOrder);
    // A button of picture `name` placed relative to the panel picture, in the panel.
    QvMenu* addPanelButton(QvSprite* panelPicture, const std::string& name, int tag, bool realOver);

    void buildWonPanel(QvSprite* panelPicture);
    // Floats "+coins" over the coin counter once the currency bar is in place.
    void showCoinReward(int coins);
    // Stores the win in the player state and returns the coins it earned.
    int storeWonResult(int stars);
    void addScoreBoard(QvSprite* panelPicture);
    void starLands(QvSprite* star, int i, int stars);
    void buildLostPanel(QvSprite* panelPicture);
};
