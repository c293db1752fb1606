#pragma once

#include <vector>

#include "engine/actions/ActionSpawn.h"

// The framework's spawn: two actions run together from the same start, with list forms that
// fold longer lists into nested pairs and pad a single action with a QvExtraAction.
class QvSpawn : public engine::Spawn {
public:
    // Null when either action is null.
    static QvSpawn* createWithTwoActions(engine::FiniteTimeAction* first,
                                         engine::FiniteTimeAction* second);
    // ((a, b), c), …; the list ends at the first null. Null when it is empty or starts with
    // null; a single action a gives (a, QvExtraAction).
    static QvSpawn* create(const std::vector<engine::FiniteTimeAction*>& actions);
    template <typename... More>
    static QvSpawn* create(engine::FiniteTimeAction* first, More... more) {
        return create(std::vector<engine::FiniteTimeAction*>{first, more...});
    }

    // The clones of both parts.
    QvSpawn* clone() const override;
    // Both parts reversed, in the same order; null when a part has no reverse.
    QvSpawn* reverse() const override;

protected:
    QvSpawn() = default;
};
