#pragma once

#include <cstddef>
#include <vector>

#include "engine/actions/ActionComposite.h"

namespace engine {

// Runs two actions on the same target from the same start. It lasts as long as the longer
// one; the shorter is stopped when it ends and the other goes on alone.
class Spawn : public CompositeAction {
public:
    // Null when either action is null.
    static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    // Folds the list from the left like Sequence::create: ((a, b), c), …; a null entry ends it;
    // an empty list gives null; a single action is paired with a zero-length delay.
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... More>
    static Spawn* create(FiniteTimeAction* first, More... more) {
        return create(std::vector<FiniteTimeAction*>{first, more...});
    }

    FiniteTimeAction* getFirstAction() const { return actions_[0]; }
    FiniteTimeAction* getSecondAction() const { return actions_[1]; }

    Spawn* clone() const override;
    // Both parts reversed, in the same order; null when a part has no reverse.
    Spawn* reverse() const override;
    bool isDone() const override { return finished_; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    // Advances to progress t; the parts only run forwards, so an earlier t changes nothing.
    void update(float t) override;

protected:
    Spawn() = default;
    ~Spawn() override;
    bool initWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);

    FiniteTimeAction* actions_[2] = {nullptr, nullptr};  // retained
    bool running_[2] = {false, false};
    bool finished_ = false;
};

}  // namespace engine
