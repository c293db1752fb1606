#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Node.h"
#include "hosts/common/QvDesktopHost.h"

class DesktopDialogs;

namespace engine {
class EventListenerTouchOneByOne;
}

// Shows the desktop host's dialogs in the game window, drawn by the engine over the running
// scene: a dimmed screen, a panel with the title and text, and its buttons. It never blocks the
// frame loop; while a dialog is shown it takes every touch. The answers are DesktopDialogs'
// business: a click on a button answers through it as Y or N would, a dialog it closes (an
// interstitial whose time is up, a key) leaves the screen, and a message box, which needs no
// answer, stays until the player clicks it away. Main thread only.
class MessageBoxOverlay : public engine::Node {
public:
    // Puts a new overlay over every scene (the director's notification node) and routes the
    // host's dialogs to it and to `dialogs`. The overlay lives until the director purges it;
    // the host's dialogs then go to `dialogs` alone, which must outlive the overlay.
    static MessageBoxOverlay* install(QvDesktopHost& host, DesktopDialogs& dialogs);

    // The dialogs waiting, the one shown included.
    size_t pending() const { return queue_.size(); }
    // Where the shown dialog's buttons are (design points), the accepting one first; empty
    // until the dialog has been drawn once.
    std::vector<engine::Rect> buttonAreas() const;

    void onEnter() override;
    void onExit() override;
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parent) override;

private:
    struct Entry {
        QvDesktopHost::Dialog dialog;
        std::shared_ptr<bool> answered;  // set once DesktopDialogs has answered it
    };
    struct Button {
        engine::Rect area;  // in design points
        bool answer = false;
    };

    MessageBoxOverlay(QvDesktopHost& host, DesktopDialogs& dialogs);
    ~MessageBoxOverlay() override;

    void add(const QvDesktopHost::Dialog& dialog, std::shared_ptr<bool> answered);
    // Drops the dialogs answered elsewhere; message boxes wait for their click.
    void dropAnswered();

    // Builds the nodes of the dialog in front for the visible area of now.
    void layout();
    bool touchBegan(const engine::Vec2& point);
    void touchEnded(const engine::Vec2& point);

    QvDesktopHost& host_;
    DesktopDialogs& dialogs_;
    std::deque<Entry> queue_;
    std::vector<Button> buttons_;
    engine::EventListenerTouchOneByOne* listener_ = nullptr;
    engine::Rect laidOutFor_;
    bool dirty_ = true;
    int pressed_ = -1;  // button under the touch that began, or -1
};
