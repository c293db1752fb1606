#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Removes its target from its parent at once; with cleanup the target also loses its actions
// and timers, this action's own sequence included.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);

    RemoveSelf* clone() const override;
    // Null: a removal cannot be undone.
    RemoveSelf* reverse() const override { return nullptr; }
    void update(float t) override;

protected:
    RemoveSelf() = default;

    bool cleanup_ = true;
};

}  // namespace engine
