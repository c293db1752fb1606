/*
 * Keeps the current watcher in one process-wide pointer, without owning it.
 */
#include "game/replay/RoundWatcher.h"

namespace {

RoundWatcher* gWatcher = nullptr;

}  // namespace

void RoundWatcher::set(RoundWatcher* watcher) {
    gWatcher = watcher;
}

RoundWatcher* RoundWatcher::get() {
    return gWatcher;
}
