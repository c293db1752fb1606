/*
 * Holds the screen density, replacing non-positive values with the default when set.
 */
#include "engine/platform/Device.h"

namespace engine {

namespace {
int gDPI = Device::kDefaultDPI;
}

int Device::getDPI() {
    return gDPI;
}

void Device::setDPI(int dpi) {
    gDPI = dpi > 0 ? dpi : kDefaultDPI;
}

}  // namespace engine
