#pragma once

#include <string>

#include "ResourceWriter.h"

namespace pack {

// Renders the game's bitmap font ("fonts/j-<size>.fnt" with its page "fonts/j-<size>.png"):
// every printable ASCII character in DejaVu Sans Bold, white with a dark rounded outline, so
// that labels can be tinted by multiplying their colour. AngelCode text format, one page.
void writeBitmapFont(int pixelSize, ResourceWriter& out);

}  // namespace pack
