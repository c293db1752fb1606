#pragma once

namespace engine {

// How a back end lays out the frame pixels it reads: in the order cheapest for it, which the
// renderer then turns into top-row-first RGBA, in the same pass as any halving.
struct FrameRowsLayout {
    bool bottomRowFirst = false;  // GL's order
    bool bgra = false;            // bytes blue, green, red, alpha (some drivers keep frames so)
};

// Turns width × height pixels in `layout` into RGBA rows top row first, in place.
void normalizeFrameRows(unsigned char* pixels, int width, int height,
                        const FrameRowsLayout& layout);

// Width / 2 × height / 2 RGBA pixels, top row first (an odd last row or column is dropped),
// into `out`: each is the 2 × 2 block of the input it covers, every channel
// (sum of the four + 2) / 4.
void halveFrameRows(const unsigned char* pixels, int width, int height,
                    const FrameRowsLayout& layout, unsigned char* out);

}  // namespace engine
