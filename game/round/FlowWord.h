#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

class QvLabel;

// A floating word: one red bitmap-font label that, each time it is shown, rises 20 units,
// fades out and then removes itself. The FlowWord node itself stays where it was added (an
// empty node once its word has gone), so one node may show one word after another.
class FlowWord : public engine::Node {
public:
    static constexpr const char* kFont = "fonts/j-32.fnt";

    // An autoreleased node holding its hidden label, or null when the label cannot be made.
    static FlowWord* create();

    // Shows `text` at `position` (in this node's space): 0.4 s up by 20, 0.4 s fade-out, then
    // the label leaves this node. Only one showing: a second call while the word is still on
    // its way does nothing, since the label is already taken.
    void showWord(const std::string& text, const engine::Vec2& position);

    // The label while it is in this node, else null.
    QvLabel* getLabel() const;

protected:
    ~FlowWord() override;
    bool init() override;

private:
    // Held by this node as well, so it can still be asked about after it has left.
    QvLabel* label_ = nullptr;
};
