#pragma once

#include <cstdint>

// The game loads its textures at RGBA4444, which keeps the top four bits of each channel: a
// smooth gradient (the sky, the grass, a panel's shading) falls into visible bands sixteen
// steps apart. This spreads the colour channels over the sixteen levels with a 4 x 4 ordered
// (Bayer) pattern instead and stores each as its level times 17, which the loader's
// truncation turns back into exactly that level, so the gradient reads smooth at a glance.
// Alpha is left alone (edges stay clean); the pattern depends only on the pixel's place, so
// the same picture always gives the same bytes.
namespace pack {

// `rgba`: width * height pixels of straight (not premultiplied) 8-bit RGBA, top row first.
void ditherForRgba4444(uint8_t* rgba, int width, int height);

}  // namespace pack
