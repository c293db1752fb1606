/*
 * Takes the target out of its parent in update, but only while a target is set; the cleanup choice
 * is carried over to clones.
 */
#include "engine/actions/ActionRemoveSelf.h"

#include "engine/scene/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* action = new RemoveSelf();
    action->cleanup_ = cleanup;
    return autoreleaseIfInitialised(action, true);
}

RemoveSelf* RemoveSelf::clone() const {
    return RemoveSelf::create(cleanup_);
}

void RemoveSelf::update(float) {
    if (target_) {
        target_->removeFromParentAndCleanup(cleanup_);
    }
}

}  // namespace engine
