#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "engine/scene/Node.h"
#include "qvos/core/QvDesktopHost.h"

namespace engine {
class EventListenerTouchOneByOne;
}

// Shows the desktop host's dialogs in the game window, drawn by the engine over the running
// scene: a dimmed screen, a panel with the title and text, and its buttons. It never blocks the
// frame loop; while a dialog is shown it takes every touch, and a click on a button answers
// the dialog and shows the next one waiting. Main thread only.
class MessageBoxOverlay : public engine::Node {
public:
    // Puts a new overlay over every scene (the director's notification node) and routes the
    // host's dialogs to it. The overlay lives until the director purges it; it then stops
    // taking the host's dialogs, which go back to the log only.
    static MessageBoxOverlay* install(QvDesktopHost& host);

    // Queues a dialog; `answer` is called once, with true for yes / accept.
    void show(const QvDesktopHost::Dialog& dialog, std::function<void(bool)> answer);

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
        std::function<void(bool)> answer;
    };
    struct Button {
        engine::Rect area;  // in design points
        bool answer = false;
    };

    explicit MessageBoxOverlay(QvDesktopHost& host);
    ~MessageBoxOverlay() override;

    // Builds the nodes of the dialog in front for the visible area of now.
    void layout();
    bool touchBegan(const engine::Vec2& point);
    void touchEnded(const engine::Vec2& point);

    QvDesktopHost& host_;
    std::deque<Entry> queue_;
    std::vector<Button> buttons_;
    engine::EventListenerTouchOneByOne* listener_ = nullptr;
    engine::Rect laidOutFor_;
    bool dirty_ = true;
    int pressed_ = -1;  // button under the touch that began, or -1
};
