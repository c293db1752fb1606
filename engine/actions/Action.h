#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

// Something that changes a node over time. An action is started on one target by the action
// manager, stepped with each frame's dt, and stopped once done (or when removed).
//
// Timing is exact at a fixed dt: an action of duration d is done in the frame whose summed dt
// first reaches d, and actions that contain others (sequence, repeat) hand the time left over
// in that frame to the next part, so nothing drifts by a frame per step.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // A fresh, unstarted copy.
    virtual Action* clone() const = 0;
    // The action that undoes this one, unstarted; null when there is none.
    virtual Action* reverse() const = 0;

    virtual bool isDone() const;
    virtual void startWithTarget(Node* target);
    virtual void stop();
    // Advances the action by dt seconds.
    virtual void step(float dt) = 0;
    // Applies the state at progress t (0 at the start, 1 at the end).
    virtual void update(float t);

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    void setTarget(Node* target) { target_ = target; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    unsigned int getFlags() const { return flags_; }
    void setFlags(unsigned int flags) { flags_ = flags; }

protected:
    Action() = default;

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = INVALID_TAG;
    unsigned int flags_ = 0;
};

// An action with a known duration (0 for instant actions).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override = 0;

protected:
    float duration_ = 0.f;
};

// Tolerance for comparing summed frame times with durations (seconds).
constexpr double kActionTimeEpsilon = 1e-5;

// An action spread over its duration: progress is elapsed / duration.
class ActionInterval : public FiniteTimeAction {
public:
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    double getElapsed() const { return elapsed_; }
    // Time stepped beyond the duration in the frame that finished it (0 while running).
    double getOvershoot() const;
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;

protected:
    bool initWithDuration(float duration);

    double elapsed_ = 0;
};

// An action that takes effect at once, in the first step after it starts.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override = 0;

protected:
    bool done_ = false;
};

}  // namespace engine
