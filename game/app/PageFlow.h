#pragma once

#include <functional>
#include <utility>

#include "engine/scene/Node.h"

class QvScene;

// The scene changes of the screen flow. Screens replace one another at once, or after hiding
// their panel: the panel's hide animation plays, and 0.8 s after it started the scene
// changes. Only the pause screen is pushed over the round and popped again. No change is
// animated. Main thread only.
class PageFlow {
public:
    using SceneFactory = QvScene* (*)();

    // From the start of the panel's hide to the scene change.
    static constexpr float kAfterPanelDelay = 0.8f;
    // Tags the pending change on the screen layer.
    static constexpr int kAfterPanelActionTag = 0x70F10;

    // The click sound, then the next scene replaces the running one, inheriting its kind.
    static void replaceAtOnce(QvScene* next);

    // Hides `panel` and, 0.8 s later, runs `change` from an action on `screen` (so it dies
    // with the screen). While one change is pending on a screen, further requests are dropped:
    // a second tap on close must not pop or replace twice.
    template <class Change>
    static void afterPanel(engine::Node* screen, engine::Node* panel, Change change) {
        if (startPanelHide(screen, panel)) {
            scheduleChange(screen, std::function<void()>(std::move(change)));
        }
    }
    // After the panel, a new scene from `makeNext` replaces the running one. The scene is
    // built when the change happens, from the player state of that moment.
    static void replaceAfterPanel(engine::Node* screen, engine::Node* panel, SceneFactory makeNext);
    // After the panel, the pushed screen is popped, uncovering the one below.
    static void popAfterPanel(engine::Node* screen, engine::Node* panel);
    // After the panel, the pushed screen is popped and a new scene replaces the uncovered one.
    static void popThenReplaceAfterPanel(engine::Node* screen, engine::Node* panel,
                                         SceneFactory makeNext);

    // Whether a change after the panel is pending on `screen`.
    static bool isChangePending(const engine::Node* screen);

private:
    static bool startPanelHide(engine::Node* screen, engine::Node* panel);
    static void scheduleChange(engine::Node* screen, std::function<void()> change);
};
