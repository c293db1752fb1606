#pragma once

#include <string>

// The layout check of the round board: loads the packed round sheets from a resource folder
// through the framework's packed-image registry, lays the board out the way the round does
// (road, level-group picture, cell markers read relative to the group picture plus the
// round's fixed correction, road corners, control strip, scenery) with a candy in every cell
// at its row's scale, and renders it on headless EGL at 1280 x 720, 960 x 720 and 2340 x 1080.
// Saves outDir/board-<W>x<H>.png for each and prints what it measured: cells off their
// straight lane lines or off the road, candies that overlap across lanes or do not just touch
// down a lane, controls or candies off screen or outside the gate, goal looks that do not
// cover the pictures they replace, and the texture memory the loaded sheets take at RGBA4444.
// Every candy kind's picture in every lane must have the touch target's size, so the cell
// checks hold for any kind in any cell.
//
// `group` is the level group 1..10 whose layout picture and scenery are used.
// Returns 0 when every check passed, 1 when one failed or a frame could not be rendered.
// The board check mode of the headless host ("--board-check DIR [--group N]") runs this.
int runBoardCheck(const std::string& resourceDir, const std::string& outDir, int group);
