/*
 * Builds nested pairs of actions that run together; list folding, cloning and reversing all end in
 * a new pair, or in null when a part is null.
 */
#include "qvos/ui/QvSpawn.h"

#include "qvos/ui/QvExtraAction.h"

QvSpawn* QvSpawn::createWithTwoActions(engine::FiniteTimeAction* first,
                                       engine::FiniteTimeAction* second) {
    auto* spawn = new QvSpawn();
    return engine::autoreleaseIfInitialised(spawn, spawn->initWithTwoActions(first, second));
}

QvSpawn* QvSpawn::create(const std::vector<engine::FiniteTimeAction*>& actions) {
    return qv_actionFoldPairs<QvSpawn>(actions);
}

QvSpawn* QvSpawn::clone() const {
    return createWithTwoActions(getFirstAction()->clone(), getSecondAction()->clone());
}

QvSpawn* QvSpawn::reverse() const {
    engine::FiniteTimeAction* first = getFirstAction()->reverse();
    engine::FiniteTimeAction* second = getSecondAction()->reverse();
    // Not swapped as in QvSequence: both parts start together, so their order carries no timing.
    return createWithTwoActions(first, second);
}
