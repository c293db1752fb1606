/*
 * Shows one short red text that rises 20 points in 0.4 s, fades out in another 0.4 s and then
 * removes itself. init() builds the label hidden, and showWord() starts it once per object: after
 * the removal getLabel() returns null and further calls do nothing.
 */
#include "game/round/FlowWord.h"

#include "engine/actions/ActionFade.h"
#include "engine/actions/ActionMove.h"
#include "engine/actions/ActionRemoveSelf.h"
#include "engine/actions/ActionSequence.h"
#include "qvos/ui/QvLabel.h"

FlowWord* FlowWord::create() {
    FlowWord* word = new FlowWord();
    return engine::autoreleaseIfInitialised(word, word->init());
}

bool FlowWord::init() {
    if (!engine::Node::init()) {
        return false;
    }
    label_ = QvLabel::createWithBMFont(kFont, "");
    if (!label_) {
        return false;
    }
    // This own reference keeps label_ valid after RemoveSelf detaches it; the destructor releases
    // it.
    label_->retain();
    label_->setColor(engine::Color3B{255, 0, 0});
    label_->setVisible(false);
    addChild(label_);
    return true;
}

FlowWord::~FlowWord() {
    if (label_) {
        label_->release();
    }
}

QvLabel* FlowWord::getLabel() const {
    return label_ && label_->getParent() == this ? label_ : nullptr;
}

void FlowWord::showWord(const std::string& text, const engine::Vec2& position) {
    QvLabel* label = getLabel();
    // A word still in motion is not interrupted; the new text is dropped.
    if (!label || label->getNumberOfRunningActions() > 0) {
        return;
    }
    label->setString(text);
    label->setPosition(position);
    label->setVisible(true);
    label->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.4f, engine::Vec2{position.x, position.y + 20.f}),
        engine::FadeOut::create(0.4f), engine::RemoveSelf::create()));
}
