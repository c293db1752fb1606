#pragma once

#include <string>

#include "engine/actions/Action.h"

namespace engine {

// What a node implements to be driven by ActionTween: it receives the tweened value under the
// key it was started with and applies it however it likes.
class ActionTweenDelegate {
public:
    virtual void updateTweenAction(float value, const std::string& key) = 0;

protected:
    ~ActionTweenDelegate() = default;
};

// Carries a named value linearly from one number to another over the duration and hands
// every step's value to the target's ActionTweenDelegate (nothing happens on other nodes). The
// last value is exactly `to`.
class ActionTween : public ActionInterval {
public:
    static ActionTween* create(float duration, const std::string& key, float from, float to);

    const std::string& getKey() const { return key_; }
    float getFrom() const { return from_; }
    float getTo() const { return to_; }

    ActionTween* clone() const override;
    // The same key from `to` back to `from`.
    ActionTween* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    ActionTween() = default;
    bool initWithDuration(float duration, const std::string& key, float from, float to);

    std::string key_;
    float from_ = 0.f;
    float to_ = 0.f;
    ActionTweenDelegate* delegate_ = nullptr;
};

}  // namespace engine
