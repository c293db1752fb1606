#pragma once

#include "engine/scene/Layer.h"
#include "game/app/PageSceneFwd.h"

class QvMenu;
class QvScene;
class QvStackInfo;

// The help screen reached from the main menu: one page of instructions over its background,
// and a back button sliding in from the right that returns to the main menu.
class PageHelp : public engine::Layer {
public:
    // The back button reaches its place in this time and breathes from a little later.
    static constexpr float kBackArrives = 0.3f;
    static constexpr float kBackBreathes = 0.4f;

    // A new QvScene named "PageHelp" holding a new PageHelp.
    static QvScene* createScene();

    // The QvScene that holds this layer, or null while it is in none.
    virtual QvScene* getQvScene();

    // The back button: the click sound, then the main menu replaces this screen at once.
    void onMenuClick(QvMenu* button);

    // The back button, a child of this layer.
    QvMenu* getBackButton() const { return backButton_; }

protected:
    PageHelp() = default;
    bool init() override;

private:
    template <class Page>
    friend QvScene* createPageScene(const char*, QvScene* (*)(), const QvStackInfo&);

    QvMenu* backButton_ = nullptr;
};
