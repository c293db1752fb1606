/*
 * Builds nested pairs of actions: create() folds a list, while clone() and reverse() rebuild
 * through createWithTwoActions(), so a null part yields null.
 */
#include "qvos/ui/QvSequence.h"

#include "qvos/ui/QvExtraAction.h"

QvSequence* QvSequence::createWithTwoActions(engine::FiniteTimeAction* first,
                                             engine::FiniteTimeAction* second) {
    auto* sequence = new QvSequence();
    return engine::autoreleaseIfInitialised(sequence, sequence->initWithTwoActions(first, second));
}

QvSequence* QvSequence::create(const std::vector<engine::FiniteTimeAction*>& actions) {
    return qv_actionFoldPairs<QvSequence>(actions);
}

QvSequence* QvSequence::clone() const {
    return createWithTwoActions(getFirstAction()->clone(), getSecondAction()->clone());
}

QvSequence* QvSequence::reverse() const {
    engine::FiniteTimeAction* second = getSecondAction()->reverse();
    engine::FiniteTimeAction* first = getFirstAction()->reverse();
    // Swapped, because undoing a then b means undoing b first: (a, b) becomes (b reversed, a
    // reversed).
    return createWithTwoActions(second, first);
}
