/*
 * Supplies the fixed version text as a string with static storage.
 */
#include "engine/base/EngineVersion.h"

namespace engine {

const char* engineVersion() {
    return "Zorblix Engine 3.4 qv V3.406";
}

}  // namespace engine
