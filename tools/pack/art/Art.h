#pragma once

#include "PictureRegistry.h"

namespace pack {

// Registration functions of the pictures, one per screen group; each lives in its own
// tools/pack/art/*.cpp file and registers every picture of its name prefixes.
//
// The canvas rule: a picture that the game lays out on the screen by its "png1" name is drawn
// where it belongs on the artists' 1280 x 720 canvas, so the sheet's trim offset carries its
// design position. A picture the code places or sizes itself (candies, banners, countdown
// digits, the pointer, jumpers, locks, notices, the flying diamond, backgrounds it stretches)
// gets a canvas of its own size, so that its content size is its real size.

// Main menu and the currency bar: "p1-", "p2-".
void registerMenuPictures(PictureRegistry& registry);
// Daily reward and level selection with its bags and level buttons: "p3-", "p4-", "p5-".
void registerLevelBagPictures(PictureRegistry& registry);
// Level entry, the props to buy and the shared panel: "p6-" (but "p6-12.png1").
void registerLevelEntryPictures(PictureRegistry& registry);
// The round screen's board: control strip "p7-", road, scenery and banners "p8-", level-group
// layouts "p9-", the cell markers "1.png1" .. "27.png1" and the road corners "100.png1" ..
// "103.png1".
void registerRoundPictures(PictureRegistry& registry);
// What moves on the board: candies and props "p10-", countdown and tips "p17-", the clock-stop
// notice "p6-12.png1" and the celebration jumpers "p36-".
void registerCandyPictures(PictureRegistry& registry);
// Round result: "p13-", "p14-".
void registerResultPictures(PictureRegistry& registry);
// Pause "p12-" and help "p16-".
void registerMiscPictures(PictureRegistry& registry);

}  // namespace pack
