/*
 * Fixes a listener's type and id when it is constructed.
 */
#include "engine/events/EventListener.h"

#include <utility>

namespace engine {

EventListener::EventListener(Type type, std::string listenerId)
    : type_(type), listenerId_(std::move(listenerId)) {}

}  // namespace engine
