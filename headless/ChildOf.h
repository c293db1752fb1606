#pragma once

#include "engine/scene/Node.h"

// The first direct child of `parent` that is a T, or null: how the headless tools find a
// screen's page (PageGame, PageOver…) under the scene that runs it.
template <class T>
T* childOf(engine::Node* parent) {
    if (!parent) {
        return nullptr;
    }
    for (engine::Node* child : parent->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child)) {
            return found;
        }
    }
    return nullptr;
}
