/*
 * Switches the target's visibility on or off in update, while a target is set. Neither class keeps
 * settings of its own, and each reverses to the other, whatever the visibility was before.
 */
#include "engine/actions/ActionShowHide.h"

#include "engine/scene/Node.h"

namespace engine {

Show* Show::create() {
    return autoreleaseIfInitialised(new Show(), true);
}

Show* Show::clone() const {
    return Show::create();
}

ActionInstant* Show::reverse() const {
    return Hide::create();
}

void Show::update(float) {
    if (target_) {
        target_->setVisible(true);
    }
}

Hide* Hide::create() {
    return autoreleaseIfInitialised(new Hide(), true);
}

Hide* Hide::clone() const {
    return Hide::create();
}

ActionInstant* Hide::reverse() const {
    return Show::create();
}

void Hide::update(float) {
    if (target_) {
        target_->setVisible(false);
    }
}

}  // namespace engine
