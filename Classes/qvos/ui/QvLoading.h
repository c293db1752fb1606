#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Layer.h"
#include "qvos/ui/QvScene.h"

namespace engine {
class ProgressTimer;
class Sprite;
}  // namespace engine

// A ready-made loading screen: "Loading..." and a progress bar along the bottom of the
// visible area. It runs one task per frame, moving the bar after each, then builds the next
// screen with its scene-building callable and replaces itself by it (inheriting its own
// transition kind). The bar's pictures are made by the program, so the screen works before
// any resource is loaded. Main thread only.
class QvLoading : public engine::Layer {
public:
    using Task = std::function<void()>;
    using NextSceneFunc = std::function<QvScene*()>;

    // A scene named "QvLoading" holding a new loading layer; cloning it (cloneLoading) runs
    // the last task list and next-scene callable given to any loading layer again.
    static QvScene* createScene(const std::vector<Task>& tasks, const NextSceneFunc& nextScene);
    static QvScene* cloneLoading();

    // Both keep a process-wide copy as well, which cloneLoading() uses.
    void setTasks(const std::vector<Task>& tasks);
    void setNextSceneClone(const NextSceneFunc& nextScene);

    // The scene that holds the layer; null before it is added to a QvScene.
    QvScene* getQvScene() const;

    // One task per frame; once all have run, the next scene replaces this one. Nothing is
    // thrown: an empty task is skipped (it still counts on the bar), and with an empty
    // next-scene callable the loading screen stays; each is an authoring error reported in
    // the log and in a message box.
    void update(float dt) override;

    engine::Sprite* getBarTrack() const { return barTrack_; }
    engine::ProgressTimer* getBarFill() const { return barFill_; }

protected:
    QvLoading() = default;
    ~QvLoading() override;
    bool init() override;

private:
    unsigned nextTask_ = 0;
    std::vector<Task> tasks_;
    NextSceneFunc nextScene_;
    engine::Sprite* barTrack_ = nullptr;        // a child
    engine::ProgressTimer* barFill_ = nullptr;  // a child
};
