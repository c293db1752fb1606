/*
 * Builds a bar of two pictures, each with a counter label, that drops into place from above the
 * visible area. init picks one start delay from the current screen and hands it to addBalance for
 * picture 0 and then picture 1; a failure in either makes creation fail. The counters are filled
 * once from PageData, so a later balance change shows only when a screen sets the label text.
 */
#include "game/screens/BoardLayer.h"

#include "engine/actions/ActionDelay.h"
#include "engine/actions/ActionFade.h"
#include "engine/actions/ActionMove.h"
#include "engine/actions/ActionRepeat.h"
#include "engine/actions/ActionScale.h"
#include "engine/actions/ActionSequence.h"
#include "game/round/FlowWord.h"
#include "game/state/PageData.h"
#include "qvos/core/qv_log.h"
#include "qvos/ui/QvLabel.h"
#include "qvos/ui/QvMenu.h"
#include "qvos/ui/qv_gate.h"
#include "qvos/ui/qv_screen.h"

namespace {

using engine::Vec2;

constexpr const char* kFont = "fonts/j-32.fnt";

std::string pictureName(int k) {
    return qv_format("p2-%02d.png1", 2 + k);
}

std::string balanceText(int value) {
    return std::to_string(value);
}

// In, out and in again, 0.15 s each, after `delay`.
engine::FiniteTimeAction* blinkIn(float delay) {
    return engine::Sequence::create(engine::DelayTime::create(delay), engine::FadeIn::create(0.15f),
                                    engine::FadeOut::create(0.15f), engine::FadeIn::create(0.15f));
}

}  // namespace

BoardLayer* BoardLayer::create() {
    BoardLayer* bar = new BoardLayer();
    return engine::autoreleaseIfInitialised(bar, bar->init());
}

bool BoardLayer::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    // The delay is fixed here, so a screen has to set curScreen before it creates the bar.
    const float delay = PageData::getInstance()->curScreen == PageData::kLevelSelectionScreen
                            ? kLevelSelectionDelay
                            : kOtherScreenDelay;
    return addBalance(0, delay) && addBalance(1, delay);
}

bool BoardLayer::addBalance(int k, float delay) {
    const std::string name = pictureName(k);
    QvMenu* button = QvMenu::createWithImage(name, "", "");
    if (!button) {
        return false;
    }
    button->setTag(k + 1);
    button->setEffectScale(0.9f);
    button->setEffectOffset(Vec2::ZERO);
    buttons_[k] = button;

    // The holder is the picture's size and stands where the picture's layout puts it, so the
    // button (and the counter next to it) can be placed in its own small frame.
    const engine::Size size = button->getContentSize();
    // The holder is anchored at its middle and starts half its height above the visible top, just
    // out of sight. With the top at 960 and a height of 60 it starts at y 990 and slides down to
    // this place.
    const Vec2 place = qv_gateGetPositionOfPng1InScreen(name);
    engine::Layer* holder = engine::Layer::create();
    holder->setContentSize(size);
    holder->setIgnoreAnchorPointForPosition(false);
    holder->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    holder->setPosition(place.x, qv_vsY() + qv_vsHeight() + size.height / 2.f);
    button->setPosition(size.width / 2.f, size.height / 2.f);
    holder->addChild(button);
    addChild(holder);
    holder->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                               engine::MoveTo::create(kSlideDuration, place)));

    const Vec2 picture = button->getPosition();
    PageData* data = PageData::getInstance();
    QvLabel* label =
        QvLabel::createWithBMFont(kFont, balanceText(k == 0 ? data->coins : data->diamonds));
    if (!label) {
        return false;
    }
    if (k == 0) {
        label->setPosition(picture.x + 10.f, picture.y + 3.f);
        coinLabel = label;
        // One beat takes 2 s, so a million repeats last about 23 days: endless in practice, yet
        // finite and so usable inside a Sequence.
        auto* breath = engine::Sequence::create(engine::ScaleTo::create(1.f, 1.07f, 0.93f),
                                                engine::ScaleTo::create(1.f, 1.f));
        button->runAction(engine::Sequence::create(engine::DelayTime::create(0.4f),
                                                   engine::Repeat::create(breath, 1000000)));
    } else {
        // Anchored at its left edge, so a longer number grows rightwards from a fixed start.
        label->setAnchorPoint(Vec2{0.f, 0.5f});
        label->setPosition(picture.x - 15.f, picture.y);
        diamondLabel = label;
        button->setEnabled(false);
    }
    holder->addChild(label, 1);
    label->setOpacity(0);
    // The blink starts 0.1 s after the slide ends: with a delay of 0.6 s the slide runs from 0.6
    // to 0.9 s and the blink from 1.0 to 1.45 s.
    label->runAction(blinkIn(delay + 0.4f));
    return true;
}

QvMenu* BoardLayer::getButton(int k) const {
    return k == 0 || k == 1 ? buttons_[k] : nullptr;
}

void BoardLayer::setFlowWord(engine::Node* label, const std::string& text) {
    if (!label || !label->getParent()) {
        return;
    }
    FlowWord* word = FlowWord::create();
    if (!word) {
        return;
    }
    // The word joins the bar before the conversion below, because convertToNodeSpace works through
    // the parents' transforms.
    addChild(word, kFlowWordZOrder);
    const Vec2 onScreen = label->getParent()->convertToWorldSpace(label->getPosition());
    const Vec2 from = word->convertToNodeSpace(onScreen);
    word->showWord(text, Vec2{from.x + label->getContentSize().width / 2.f, from.y});
}
