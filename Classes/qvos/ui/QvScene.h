#pragma once

#include <functional>
#include <string>

#include "engine/base/Clonable.h"
#include "engine/scene/Scene.h"

// A screen of the game: an engine scene that also carries the screen's name, a callback that
// builds a fresh scene of the same screen, and the transition with which it was put on the
// stack (read when it is popped, to play the opposite animation).
class QvScene : public engine::Scene, public engine::Clonable {
public:
    enum TRANSITION : int {
        NONE = 0,
        SLIDE_IN_LEFT = 1,
        SLIDE_IN_RIGHT = 2,
        SLIDE_IN_TOP = 3,
        SLIDE_IN_BOTTOM = 4,
        PAGE_FORWARD = 5,
        PAGE_BACKWARD = 6,
    };
    using CloneCallback = std::function<QvScene*()>;

    // A new autoreleased scene with the defaults (name "<null>", kind NONE, no callback), or
    // null when initialisation fails.
    static QvScene* create();

    // The clonable interface: cloneScene() seen as a Clonable.
    engine::Clonable* clone() const override;
    // Calls the clone callback. Without one it throws std::bad_function_call: calling it then
    // is a programming error.
    virtual QvScene* cloneScene() const;
    virtual const char* getSceneName() const;
    virtual void setSceneName(const std::string& name);

    void setCloneCallback(CloneCallback callback) { cloneCallback_ = std::move(callback); }
    CloneCallback getCloneCallback() const { return cloneCallback_; }
    void setTransition(TRANSITION kind) { transition_ = kind; }
    TRANSITION getTransition() const { return transition_; }
    // Where the creating code is; empty / 0 when the build records no creation sites.
    const char* getCreationFile() const { return creationFile_.c_str(); }
    int getCreationLine() const { return creationLine_; }

    void onEnter() override;
    void onExit() override;

protected:
    QvScene() = default;
    ~QvScene() override;
    bool init() override;

private:
    std::string creationFile_;
    int creationLine_ = 0;
    CloneCallback cloneCallback_;
    std::string sceneName_ = "<null>";
    TRANSITION transition_ = NONE;
};
