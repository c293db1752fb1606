#pragma once

#include <cairo.h>

namespace pack::art {

// Draws board picture n (1..17: the eight colours, the shield overlay, the selection marker,
// the seven props; n = kind - 13) as it looks in `lane` (0..2; the side lanes lean), on a
// square of `size` pixels at the origin. The board's "p10-" pictures are made with it, and
// other screens use it to show candies and props the same way.
void drawBoardCandy(cairo_t* cr, int n, int lane, double size);

}  // namespace pack::art
