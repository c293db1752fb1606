#pragma once

#include <vector>

#include "engine/actions/ActionSequence.h"

// The framework's sequence: two actions one after the other, with list forms that fold
// longer lists into nested pairs and pad a single action with a QvExtraAction.
class QvSequence : public engine::Sequence {
public:
    // Null when either action is null.
    static QvSequence* createWithTwoActions(engine::FiniteTimeAction* first,
                                            engine::FiniteTimeAction* second);
    // ((a, b), c), …; the list ends at the first null. Null when it is empty or starts with
    // null; a single action a gives (a, QvExtraAction).
    static QvSequence* create(const std::vector<engine::FiniteTimeAction*>& actions);
    template <typename... More>
    static QvSequence* create(engine::FiniteTimeAction* first, More... more) {
        return create(std::vector<engine::FiniteTimeAction*>{first, more...});
    }

    // The clones of both parts.
    QvSequence* clone() const override;
    // The second part reversed, then the first reversed; null when a part has no reverse.
    QvSequence* reverse() const override;

protected:
    QvSequence() = default;
};
