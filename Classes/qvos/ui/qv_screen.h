#pragma once
// Screen geometry of the framework: the design resolution and its gate (the central region of
// the design canvas that the artwork is laid out in), positions and sizes as fractions of the
// visible area (qv_vs*) or of the design size (qv_ds*), and the window-frame operations that
// only a desktop development build gives meaning to. Main thread only.

#include "engine/base/Geometry.h"

// ---- design resolution and gate ----

// Choose design mode 0, 1 or 2 (1280 × 720 with a 960-wide gate, 1280 × 720 with a 1080-wide
// gate, 1280 × 768 with a 1024-wide gate), mark the mode as chosen and apply it (qv_dsAutoSet).
void qv_gateSetDesignSize1280x720_960();
void qv_gateSetDesignSize1280x720_1080();
void qv_gateSetDesignSize1280x768();
// The current mode (0 at start) and whether a setter chose it.
int qv_gateDesignMode();
bool qv_gateDesignModeChosen();
// Design size of the current mode in the current orientation (landscape when the window is
// wider than high); zero for an unknown mode.
engine::Size qv_gateDesignSize();
// The GL view's design resolution := qv_gateDesignSize(), no-border policy. Nothing without a
// GL view.
void qv_dsAutoSet();
void qv_frameUpdate();
// The gate of the current mode and orientation. Computed on first use and kept; a kept value
// whose first component is 0 is computed again on each call.
engine::Size qv_gateSize();
engine::Vec2 qv_gateOrigin();

// Back to mode 0, not chosen, no kept gate values, default frame settings. Tests only.
void qv_screenResetForTests();

// ---- design size ----

engine::Size qv_dsSize();
engine::Vec2 qv_dsOrigin();  // always (0, 0)
engine::Vec2 qv_dsCenter();
float qv_dsWidth();
float qv_dsHeight();

// ---- visible area (the GL view's visible origin and size, less the cut-out inset of
// qv_safe_area.h) ----

engine::Size qv_vsSize();
engine::Size qv_vsSize(float fx, float fy);
engine::Vec2 qv_vsOrigin();
engine::Rect qv_vsRect();
// origin + (fx · width, fy · height)
engine::Vec2 qv_vsAt(float fx, float fy);
engine::Vec2 qv_vsAt(const engine::Vec2& fractions);
engine::Vec2 qv_vsCenter();
float qv_vsWidth();
float qv_vsHeight();
float qv_vsWidth(float f);
float qv_vsHeight(float f);
float qv_vsX();
float qv_vsY();
float qv_vsX(float f);
float qv_vsY(float f);

// ---- window frame (desktop development builds) ----
// They reach a window only through the GL view's window frame, which a desktop host provides;
// on a phone (no window frame) they store what they are given and change nothing else, the
// zoom stays 1 and qv_frameIsZoom() false. Sizes are frame pixels.

// Store a preferred orientation and window size (turned to suit the orientation) and resize
// the window to it at the current zoom. Without a size, the size in use is kept and turned.
// The orientation used everywhere else is read from the window itself.
void qv_frameSetLandscape(bool landscape, const engine::Size& size);
void qv_frameSetLandscape(bool landscape);
// True when the window is wider than high.
bool qv_frameIsLandscape();
bool qv_frameGetPreferredLandscape();
engine::Size qv_frameGetPreferredSize();
// The window's title: the stored title (GBK), or the view's name when none is stored, with the
// unzoomed frame size and, while zoomed, the zoom in percent.
void qv_frameUpdateTitle();
void qv_frameSetTitle(const char* title);
const char* qv_frameGetTitle();
void qv_frameSetDestopCenter();
// The window shows the frame at `factor` times its size (the layout does not change); ignored
// for a factor that is not positive.
void qv_frameSetZoomFactor(float factor);
float qv_frameGetZoomFactor();
bool qv_frameIsZoom();
// Zoom factor 1 when zoomed, otherwise 780 / unzoomed frame height (so a tall frame fits a
// laptop screen); then recentre and retitle the window.
void qv_frameSwitchZoom();
