#pragma once

#include "engine/actions/Action.h"

namespace engine {

// The time an action did not use in the step that finished it, which a sequence or repeat
// hands to its next part. `dt` is the time given to that step.
//
// For an interval this is elapsed − duration, kept signed: an interval counts as done up to
// kActionTimeEpsilon early, and carrying that small debt into the next part keeps the whole
// composite on the same clock as a single action of the summed length. Instant and other
// zero-length actions use none of the step's time.
inline double timeLeftAfterFinishing(const FiniteTimeAction& action, double dt) {
    if (const auto* interval = dynamic_cast<const ActionInterval*>(&action)) {
        return interval->getElapsed() - static_cast<double>(interval->getDuration());
    }
    return dt;
}

}  // namespace engine
