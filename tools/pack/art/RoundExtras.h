#pragma once

#include "PictureRegistry.h"

namespace pack {

// The round's pictures that come and go over the board: the countdown "p17-01.png" ..
// "p17-04.png", the tutorial pointer "p17-06.png" (also on the daily reward), the clock-stop
// notice "p6-12.png1" and the celebration jumpers "p36-01.png" .. "p36-08.png".
void registerRoundExtraPictures(PictureRegistry& registry);

}  // namespace pack
