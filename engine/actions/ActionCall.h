#pragma once

#include <functional>

#include "engine/actions/Action.h"

namespace engine {

// Calls a function once, when it takes effect. The function may do anything to the scene and
// to actions, including stopping the action that runs it.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);

    CallFunc* clone() const override;
    // The same call: a reversed sequence still makes it, at its mirrored place.
    CallFunc* reverse() const override;
    void update(float t) override;

protected:
    CallFunc() = default;

    std::function<void()> function_;
};

// Calls a function once with the action's target.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> function);

    CallFuncN* clone() const override;
    CallFuncN* reverse() const override;
    void update(float t) override;

protected:
    CallFuncN() = default;

    std::function<void(Node*)> function_;
};

}  // namespace engine
