#pragma once

#include "game/app/PageBackGround.h"
#include "game/app/PageSceneFwd.h"
#include "game/app/TouchLayer.h"

class QvMenu;
class QvScene;
class QvStackInfo;
class QvSprite;

// The main menu, the first screen of every start: particles falling from the top edge, the
// title dropping in, a blinking invitation to tap, and four buttons sliding in from the sides
// (sound on/off, share, more apps, help). A touch anywhere else goes to the level selection.
class PageMain : public PageBackGround, public touchDelegate {
public:
    // Button tags, which onMenuClick switches on.
    static constexpr int kSoundTag = 1;
    static constexpr int kShareTag = 2;
    static constexpr int kMoreAppsTag = 3;
    static constexpr int kHelpTag = 4;
    static constexpr int kButtonCount = 4;
    // The touch catcher's z-order in the scene, below the screen layer.
    static constexpr int kTouchLayerZOrder = -1;
    // All four buttons stand at their places this long after the screen is built, and
    // start breathing a little later.
    static constexpr float kButtonsArrive = 1.2f;
    static constexpr float kButtonsBreathe = 1.3f;

    // A new QvScene named "PageMain" holding a new PageMain.
    static QvScene* createScene();

    QvScene* getQvScene() override;
    // Any touch that no button takes: the click sound, then the level selection replaces
    // this screen at once. Always keeps the touch.
    bool touchBegin(engine::Touch* touch) override;
    void touchEnd(engine::Touch* touch) override;

    // The four buttons, told apart by tag.
    void onMenuClick(QvMenu* button);
    // The title drops in from the top edge, squashed, then wobbles.
    void nameAction(QvSprite* sprite);
    // The tap picture pops up, then pulses, blinking all the while.
    void tapAction(QvSprite* sprite);

    // Shown over the sound button while sound is off; a child of the screen layer.
    QvSprite* soundOffMark = nullptr;

protected:
    PageMain() = default;
    bool init() override;

private:
    template <class Page>
    friend QvScene* createPageScene(const char*, QvScene* (*)(), const QvStackInfo&);

    void addParticles();
    void addButtons();
};
