#pragma once

#include "engine/events/DrawOrderProvider.h"
#include "engine/scene/Scene.h"

namespace engine {

// A scene that shows the change from the running scene to an incoming one over a duration,
// then puts the incoming scene in its own place on the director's stack. Touch dispatch is off
// while it runs.
class TransitionScene : public Scene, public DrawOrderProvider {
public:
    // Touch dispatch sees the two scenes in the order they are drawn.
    void appendDrawOrder(std::vector<Node*>& out) override;
    Scene* getInScene() const { return inScene_; }
    Scene* getOutScene() const { return outScene_; }
    float getDuration() const { return duration_; }
    bool isFinished() const { return finished_; }

    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;

protected:
    TransitionScene() = default;
    ~TransitionScene() override;
    bool initWithDuration(float duration, Scene* scene);

    // Places both scenes for progress p in [0, 1]; p = 1 must leave the incoming scene at
    // rest in its final place.
    virtual void layoutScenes(float p) = 0;
    // True when the incoming scene is drawn over the outgoing one.
    virtual bool isInSceneOnTop() const { return true; }
    // Hands the stack slot to the incoming scene.
    void finish();

    Scene* inScene_ = nullptr;
    Scene* outScene_ = nullptr;
    float duration_ = 0.f;
    double elapsed_ = 0;
    bool finished_ = false;
};

// The incoming scene slides in from one edge and pushes the outgoing one out at the other.
class TransitionSlideIn : public TransitionScene {
public:
    enum class From { Left, Right, Top, Bottom };
    static TransitionSlideIn* create(float duration, Scene* scene, From from);
    From getFrom() const { return from_; }

protected:
    void layoutScenes(float p) override;

private:
    From from_ = From::Left;
};

// A page turn. Forward: the outgoing page folds away towards the left edge, uncovering the
// incoming one. Backward: the incoming page unfolds from the left edge over the outgoing one.
class TransitionPageTurn : public TransitionScene {
public:
    static TransitionPageTurn* create(float duration, Scene* scene, bool backwards);
    bool isBackwards() const { return backwards_; }

protected:
    void layoutScenes(float p) override;
    bool isInSceneOnTop() const override { return backwards_; }

private:
    bool backwards_ = false;
};

}  // namespace engine
