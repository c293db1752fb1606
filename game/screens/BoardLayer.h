#pragma once

#include <string>

#include "engine/scene/Layer.h"

class QvLabel;
class QvMenu;

// The currency bar at the top of the menu screens: the coin and the diamond picture, each with
// its counter, sliding in from above when the screen opens. Screens that spend from a balance
// set the counter's text themselves and float the amount over it with setFlowWord.
class BoardLayer : public engine::Layer {
public:
    // Seconds the bar waits before sliding in, on the level selection and on other screens.
    static constexpr float kLevelSelectionDelay = 0.f;
    static constexpr float kOtherScreenDelay = 0.6f;
    static constexpr float kSlideDuration = 0.3f;
    // Drawing order of the floating words in the bar, above both holders.
    static constexpr int kFlowWordZOrder = 10;

    // An autoreleased bar showing the player state's balances; it slides in at once when the
    // player state's curScreen is the level selection (1), else after 0.6 s.
    static BoardLayer* create();

    // Floats `text` (as "-5") from the label's place on screen, moved right by half the
    // label's width, in a new FlowWord added to the bar.
    void setFlowWord(engine::Node* label, const std::string& text);

    // The button of picture k (0 coins, tag 1; 1 diamonds, tag 2, disabled), or null.
    QvMenu* getButton(int k) const;

    // The two counters; screens set their text ("%d") when a balance changes.
    QvLabel* coinLabel = nullptr;
    QvLabel* diamondLabel = nullptr;

protected:
    bool init() override;

private:
    // Builds picture k with its holder and counter; false when a piece cannot be made.
    bool addBalance(int k, float delay);

    QvMenu* buttons_[2] = {};
};
