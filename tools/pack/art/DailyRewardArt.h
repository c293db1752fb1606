#pragma once

#include "PictureRegistry.h"

namespace pack::art {

// The daily reward panel ("p3-"): the panel, the seven day buttons in their open and closed
// looks, the check mark, the close button and the gift that opens it from level selection.
void registerDailyRewardPictures(PictureRegistry& registry);

}  // namespace pack::art
