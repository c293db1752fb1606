#pragma once

#include <cstddef>
#include <vector>

#include "engine/actions/ActionComposite.h"

namespace engine {

// Runs one action and then another on the same target. The second starts in the frame the
// first ends, from the state the first left, and receives the time left over in that frame;
// an instant second part therefore takes effect in that very frame.
class Sequence : public CompositeAction {
public:
    // Null when either action is null.
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    // Folds the list from the left: ((a, b), c), …; a null entry ends the list. An empty list
    // gives null; a single action is paired with a zero-length delay, so it ends when it alone
    // would.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... More>
    static Sequence* create(FiniteTimeAction* first, More... more) {
        return create(std::vector<FiniteTimeAction*>{first, more...});
    }

    FiniteTimeAction* getFirstAction() const { return actions_[0]; }
    FiniteTimeAction* getSecondAction() const { return actions_[1]; }

    Sequence* clone() const override;
    // The second part reversed, then the first reversed; null when a part has no reverse.
    Sequence* reverse() const override;
    bool isDone() const override { return finished_; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    // Advances to progress t; the parts only run forwards, so an earlier t changes nothing.
    void update(float t) override;

protected:
    Sequence() = default;
    ~Sequence() override;
    bool initWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);

    FiniteTimeAction* actions_[2] = {nullptr, nullptr};  // retained
    int current_ = -1;  // the part that is running, -1 before the start and after the end
    bool finished_ = false;
};

}  // namespace engine
