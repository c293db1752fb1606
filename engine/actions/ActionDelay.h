#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Does nothing for its duration; a pause between the parts of a sequence.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);

    DelayTime* clone() const override;
    DelayTime* reverse() const override;

protected:
    DelayTime() = default;
};

}  // namespace engine
