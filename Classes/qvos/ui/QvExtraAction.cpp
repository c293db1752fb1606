/*
 * Creates autoreleased no-op actions; having no state to copy or invert, clone and reverse return
 * fresh ones.
 */
#include "qvos/ui/QvExtraAction.h"

QvExtraAction* QvExtraAction::create() {
    auto* action = new QvExtraAction();
    action->autorelease();
    return action;
}

QvExtraAction* QvExtraAction::clone() const {
    return create();
}

QvExtraAction* QvExtraAction::reverse() const {
    return create();
}

void QvExtraAction::step(float /*dt*/) {}

void QvExtraAction::update(float /*t*/) {}
