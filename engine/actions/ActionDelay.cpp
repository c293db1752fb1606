/*
 * Builds pauses that carry nothing but a duration, so a copy and a reverse are alike: new actions
 * of equal length.
 */
#include "engine/actions/ActionDelay.h"

namespace engine {

DelayTime* DelayTime::create(float duration) {
    auto* action = new DelayTime();
    return autoreleaseIfInitialised(action, action->initWithDuration(duration));
}

DelayTime* DelayTime::clone() const {
    return DelayTime::create(duration_);
}

DelayTime* DelayTime::reverse() const {
    return DelayTime::create(duration_);
}

}  // namespace engine
