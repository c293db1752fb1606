#pragma once
// The scan line: a development grid over the visible area of the running scene, 11 vertical
// and 11 horizontal lines at tenths of the visible width and height (the middle ones red),
// that logs every touch as the qv_vsAt call placing a node there. Main thread only.

// Tag of the grid layer in the running scene.
constexpr int QV_SCAN_LINE_TAG = 187855235;

// Adds the grid to the running scene above everything else, or shows the one already there.
// Nothing happens without a running scene.
void qv_scanLineShow();
// Hides the running scene's grid, if it has one.
void qv_scanLineHide();
// The running scene has the grid and it is visible.
bool qv_scanLineIsShowing();
// Hides a showing grid, shows it otherwise.
void qv_scanLineSwitch();
