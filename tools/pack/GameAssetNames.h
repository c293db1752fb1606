#pragma once

#include <string>
#include <vector>

namespace pack {

// Every resource name the game asks for, with the screens that ask for it. Patterns the game
// formats at run time ("p10-%02d-01.png" over the candy kinds, "%d.png1" over the cells, ...)
// are expanded over their whole ranges. The pack test checks the generated pack against this
// table; the pack tool uses it to report the texture memory of each screen.
struct GameAssetName {
    std::string name;     // as the game names it: "p7-03-01.png1", "music/go.wav", "fonts/j-32.fnt"
    std::string screens;  // comma-separated screens that load it: "main", "round", "entry", ...
};

// Screens: main, bag (level selection), daily, entry (level entry), round, result, pause,
// help, start (application start-up).
const std::vector<GameAssetName>& gameAssetNames();

// True for picture names (".png" or ".png1"), which live in sheets or as stand-alone files.
bool isPictureName(const std::string& name);

}  // namespace pack
