#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Makes its target visible at once.
class Show : public ActionInstant {
public:
    static Show* create();

    Show* clone() const override;
    // A Hide.
    ActionInstant* reverse() const override;
    void update(float t) override;

protected:
    Show() = default;
};

// Makes its target invisible at once.
class Hide : public ActionInstant {
public:
    static Hide* create();

    Hide* clone() const override;
    // A Show.
    ActionInstant* reverse() const override;
    void update(float t) override;

protected:
    Hide() = default;
};

}  // namespace engine
