#pragma once

#include <string>

#include "SheetPacker.h"

namespace pack {

// Prints the texture memory each screen needs at RGBA4444 (2 bytes a pixel): the pages of
// every sheet holding a picture that the screen uses. Returns the text it printed.
std::string textureMemoryReport(const PackResult& packed);

// Draws every picture, trimmed, with its name on a grid, into a PNG file.
bool writeContactSheet(const PackResult& packed, const std::string& file);

}  // namespace pack
