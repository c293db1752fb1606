#pragma once

#include "engine/actions/ActionComposite.h"

namespace engine {

// Runs an action a number of times in a row. Each loop restarts the action from the state the
// previous loop left and receives the time left over in the frame that ended it, so loops do
// not drift. Zero-length loops all run in the first frame.
class Repeat : public CompositeAction {
public:
    // Null when the action is null. Zero times finishes at the first step without running it.
    static Repeat* create(FiniteTimeAction* action, unsigned int times);

    FiniteTimeAction* getInnerAction() const { return inner_; }
    unsigned int getTimes() const { return times_; }

    Repeat* clone() const override;
    // The reversed action, as many times; null when the action has no reverse.
    Repeat* reverse() const override;
    bool isDone() const override { return finished_; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    // Advances to progress t; loops only run forwards, so an earlier t changes nothing.
    void update(float t) override;

protected:
    Repeat() = default;
    ~Repeat() override;
    bool initWithAction(FiniteTimeAction* action, unsigned int times);

    FiniteTimeAction* inner_ = nullptr;  // retained
    unsigned int times_ = 0;
    unsigned int completed_ = 0;
    bool innerRunning_ = false;
    bool finished_ = false;
};

// Runs an action again and again until it is removed. Like Repeat it hands leftover time into
// the next loop; an action that takes no time runs once per frame. Its duration is infinite.
class RepeatForever : public CompositeAction {
public:
    // Null when the action is null.
    static RepeatForever* create(FiniteTimeAction* action);

    FiniteTimeAction* getInnerAction() const { return inner_; }

    RepeatForever* clone() const override;
    // Repeats the reversed action; null when the action has no reverse.
    RepeatForever* reverse() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    // Progress means nothing without an end: does nothing.
    void update(float t) override;

protected:
    RepeatForever() = default;
    ~RepeatForever() override;
    bool initWithAction(FiniteTimeAction* action);

    FiniteTimeAction* inner_ = nullptr;  // retained
    bool innerRunning_ = false;
};

}  // namespace engine
