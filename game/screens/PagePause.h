#pragma once

#include "engine/scene/Layer.h"
#include "game/app/PageSceneFwd.h"

namespace engine {
class Sprite;
}  // namespace engine

class BoardLayer;
class QvMenu;
class QvScene;
class QvStackInfo;
class QvSprite;

// The pause screen, pushed over the round it pauses: a still picture of the round fading
// behind a panel with resume, restart, quit, share and more apps, and the currency bar on top.
// The round below stays on the scene stack untouched, so every way out first pops back to it;
// restart and quit then replace it.
class PagePause : public engine::Layer {
public:
    static constexpr int kButtonCount = 6;
    // Button tags.
    static constexpr int kCloseTag = 1;
    static constexpr int kResumeTag = 2;
    static constexpr int kRestartTag = 3;
    static constexpr int kQuitTag = 4;
    static constexpr int kShareTag = 5;
    static constexpr int kMoreAppsTag = 6;

    // A new QvScene named "PagePause" holding a new PagePause; the round pushes it.
    static QvScene* createScene();

    // The QvScene that holds this layer, or null while it is in none.
    virtual QvScene* getQvScene();

    // The click sound, then by tag: share and more apps keep the panel; close, resume,
    // restart and quit hide it and change the scene 0.8 s later (one change per screen, so a
    // second tap is ignored).
    void onMenuClick(QvMenu* button);

    // The currency bar, a child of this layer (not owned here).
    BoardLayer* currencyBar = nullptr;

    // [SECTION] What tests and hosts look at
    // The still picture of the round, or null when no frame could be read.
    engine::Sprite* getStillPicture() const { return stillPicture_; }
    engine::Layer* getPanel() const { return panel_; }
    QvSprite* getPanelPicture() const { return panelPicture_; }
    QvSprite* getTitle() const { return title_; }
    // The button with `tag` (1..6), or null.
    QvMenu* getButton(int tag) const;

protected:
    PagePause() = default;
    bool init() override;
    // Stops the round's music at once; the round restarts it when it is uncovered.
    void onEnter() override;
    // Keeps the coin counter on the player state's coins.
    void update(float dt) override;

private:
    template <class Page>
    friend QvScene* createPageScene(const char*, QvScene* (*)(), const QvStackInfo&);

    void addButtons();

    engine::Sprite* stillPicture_ = nullptr;
    engine::Layer* panel_ = nullptr;
    QvSprite* panelPicture_ = nullptr;
    QvSprite* title_ = nullptr;
    QvMenu* buttons_[kButtonCount] = {};
};
