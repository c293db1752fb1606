#pragma once

#include <functional>

#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Node;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;

// Runs the frame loop and owns the scene stack, the scheduler, the action manager, the event
// dispatcher and the renderer.
//
// Scene changes requested during a frame (run, replace, push, pop) take effect at the start of
// the next frame, when the next-scene slot is applied: the outgoing scene is exited (and
// cleaned up when the send-clean-up flag says so) and the incoming scene entered.
class Director {
public:
    static Director& getInstance();
    // Tears the director down completely (scenes, scheduler and its callbacks, listeners) and
    // starts a fresh one on the next getInstance(). Tests call it between cases.
    static void reset();
    // `function` runs once, at the next reset(), after the scenes are gone and before the
    // engine's own caches are; for caches above the engine that hold engine objects.
    static void addResetFunction(std::function<void()> function);

    // [SECTION] Frame loop
    // One frame: advance the scheduler by dt (unless paused), apply a pending scene change,
    // draw the running scene, apply deferred removals, drain the autorelease pool. A change
    // asked for by a timer, an action or a main-thread function is thus drawn in that same
    // frame, and the scene it replaces has had its last update.
    void mainLoop(float dt);
    void setAnimationInterval(float seconds) { animationInterval_ = seconds; }
    float getAnimationInterval() const { return animationInterval_; }
    float getDeltaTime() const { return deltaTime_; }
    unsigned long long getTotalFrames() const { return totalFrames_; }
    // Seconds of frames run so far (the sum of every drawn frame's dt, paused or not): a clock
    // that advances with the frame loop, so fixed-dt runs see it advance deterministically.
    double getTotalTime() const { return totalTime_; }

    // A paused director still draws but advances no timer or action.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // While stopped, mainLoop does nothing at all (no drawing either).
    void stopAnimation() { invalid_ = true; }
    void startAnimation() { invalid_ = false; }
    bool isAnimationStopped() const { return invalid_; }
    // Ends the application at the next frame: every scene is exited and cleaned up.
    void end() { purgeRequested_ = true; }
    // True once an end() has been carried out; hosts leave their loop then.
    bool hasEnded() const { return ended_; }

    // [SECTION] Scene stack (index 0 at the bottom, the running scene last)
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    void popToRootScene() { popToSceneStackLevel(1); }
    // Keeps `level` scenes; level 0 ends the application.
    void popToSceneStackLevel(int level);

    Scene* getRunningScene() const { return runningScene_; }
    // The writable slots behind the stack, for the framework's scene operations.
    Scene*& runningSceneSlot() { return runningScene_; }
    Scene*& nextSceneSlot() { return nextScene_; }
    std::vector<Scene*>& sceneStack() { return scenesStack_; }
    bool& sendCleanupToSceneFlag() { return sendCleanupToScene_; }
    bool isSendCleanupToScene() const { return sendCleanupToScene_; }
    // Applies a pending next scene now (normally done by mainLoop, after the scheduler).
    void setNextScene();

    // A node drawn over every scene without belonging to any (a host's dialogs). Retained and
    // entered at once; nullptr removes the current one. Kept until replaced or the purge.
    void setNotificationNode(Node* node);
    Node* getNotificationNode() const { return notificationNode_; }

    // [SECTION] Services
    Scheduler* getScheduler() const { return scheduler_; }
    // Installs a replacement scheduler (retained). Nodes created earlier keep the old one; the
    // action manager is not moved automatically, so the caller schedules it on the new one.
    void setScheduler(Scheduler* scheduler);
    ActionManager* getActionManager() const { return actionManager_; }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_; }
    Renderer& getRenderer() { return *renderer_; }
    // The renderer's texture cache.
    TextureCache* getTextureCache();
    // For hosts whose GL context was destroyed and made anew (now current): every texture
    // and program is built again before the next frame.
    void onContextRecreated();
    GLView* getOpenGLView() const { return glView_; }
    void setOpenGLView(GLView* view);

    // Convenience views of the GL view's geometry (design points).
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

private:
    Director();
    ~Director();
    void drawScene();
    void purge();

    Scheduler* scheduler_ = nullptr;
    ActionManager* actionManager_ = nullptr;
    EventDispatcher* eventDispatcher_ = nullptr;
    Renderer* renderer_ = nullptr;
    GLView* glView_ = nullptr;

    std::vector<Scene*> scenesStack_;  // each retained
    Scene* runningScene_ = nullptr;    // retained
    Scene* nextScene_ = nullptr;       // not retained: the stack holds it
    Node* notificationNode_ = nullptr;  // retained
    bool sendCleanupToScene_ = false;

    float animationInterval_ = 1.f / 60.f;
    float deltaTime_ = 0.f;
    unsigned long long totalFrames_ = 0;
    double totalTime_ = 0.0;
    bool paused_ = false;
    bool invalid_ = false;
    bool purgeRequested_ = false;
    bool ended_ = false;
};

}  // namespace engine
