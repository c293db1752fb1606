#pragma once
// The cut-out inset of the screen: the strips along the frame's edges (a camera notch, rounded
// corners) where the picture is drawn but nothing should ask for a touch. The UI kit's
// visible-area functions (qv_vs*) leave the inset out, so everything placed by them, and every png1
// picture, stays clear of it; a zero inset (the default) changes nothing. Main thread only.

#include <string>

// Frame pixels from the left, top, right and bottom edges.
struct QvSafeInset {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Reads "L,T,R,B": four whole numbers of frame pixels, 0 to 4096 each. False (and `inset`
// left alone) for anything else.
bool qv_safeInsetParse(const std::string& text, QvSafeInset* inset);
// Takes effect for the next layout; a screen already built keeps its places.
void qv_safeInsetSet(const QvSafeInset& inset);
const QvSafeInset& qv_safeInset();
