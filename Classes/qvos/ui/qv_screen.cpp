#include "qvos/ui/qv_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/director/WindowFrame.h"
#include "qvos/core/qv_string.h"
#include "qvos/core/qv_safe_area.h"

namespace {

struct DesignModeGeometry {
    engine::Size designLandscape;
    engine::Size gateLandscape;
    engine::Vec2 originLandscape;
    engine::Size designPortrait;
    engine::Size gatePortrait;
    engine::Vec2 originPortrait;
};

// Modes 0, 1 and 2: the artwork's canvas and the gate it is laid out in, per orientation.
const DesignModeGeometry kDesignModes[] = {
    {{1280.f, 720.f}, {960.f, 720.f}, {160.f, 0.f}, {720.f, 1280.f}, {720.f, 960.f}, {0.f, 160.f}},
    {{1280.f, 720.f},
     {1080.f, 720.f},
     {100.f, 0.f},
     {720.f, 1280.f},
     {720.f, 1080.f},
     {0.f, 100.f}},
    {{1280.f, 768.f}, {1024.f, 720.f}, {128.f, 0.f}, {768.f, 1280.f}, {720.f, 1024.f}, {24.f, 0.f}},
};

struct ScreenState {
    int mode = 0;
    bool modeChosen = false;
    // Kept after first use; a kept value whose first component is 0 counts as not kept.
    engine::Size keptGateSize;
    engine::Vec2 keptGateOrigin;
    bool preferredLandscape = true;
    engine::Size preferredSize;
    // The frame size at zoom 1 that the window was last asked to show (times the zoom); zero
    // until the framework first resizes the window. A resize is answered later (the host
    // reports it), so the view's frame size cannot tell which zoom it already shows.
    engine::Size unzoomedWindowSize;
    std::string title;
    float zoomFactor = 1.f;
};

ScreenState& state() {
    static ScreenState s;
    return s;
}

engine::GLView* view() {
    return engine::Director::getInstance().getOpenGLView();
}

const DesignModeGeometry* currentMode() {
    int mode = state().mode;
    if (mode < 0 || mode >= static_cast<int>(sizeof kDesignModes / sizeof kDesignModes[0])) {
        return nullptr;
    }
    return &kDesignModes[mode];
}

void setMode(int mode) {
    ScreenState& s = state();
    s.mode = mode;
    s.modeChosen = true;
    // A gate kept from the previous mode would place every picture by the wrong gate.
    s.keptGateSize = engine::Size::ZERO;
    s.keptGateOrigin = engine::Vec2::ZERO;
    qv_dsAutoSet();
}

}  // namespace

// [SECTION] Design resolution and gate

void qv_gateSetDesignSize1280x720_960() {
    setMode(0);
}
void qv_gateSetDesignSize1280x720_1080() {
    setMode(1);
}
void qv_gateSetDesignSize1280x768() {
    setMode(2);
}

int qv_gateDesignMode() {
    return state().mode;
}
bool qv_gateDesignModeChosen() {
    return state().modeChosen;
}

engine::Size qv_gateDesignSize() {
    const DesignModeGeometry* mode = currentMode();
    if (!mode) {
        return engine::Size::ZERO;
    }
    return qv_frameIsLandscape() ? mode->designLandscape : mode->designPortrait;
}

void qv_dsAutoSet() {
    engine::GLView* glView = view();
    if (!glView) {
        return;
    }
    engine::Size design = qv_gateDesignSize();
    glView->setDesignResolutionSize(design.width, design.height,
                                    engine::ResolutionPolicy::NO_BORDER);
}

void qv_frameUpdate() {
    qv_dsAutoSet();
}

engine::Size qv_gateSize() {
    ScreenState& s = state();
    if (s.keptGateSize.width == 0.f) {
        const DesignModeGeometry* mode = currentMode();
        if (mode) {
            s.keptGateSize = qv_frameIsLandscape() ? mode->gateLandscape : mode->gatePortrait;
        }
    }
    return s.keptGateSize;
}

engine::Vec2 qv_gateOrigin() {
    ScreenState& s = state();
    if (s.keptGateOrigin.x == 0.f) {
        const DesignModeGeometry* mode = currentMode();
        if (mode) {
            s.keptGateOrigin = qv_frameIsLandscape() ? mode->originLandscape : mode->originPortrait;
        }
    }
    return s.keptGateOrigin;
}

void qv_screenResetForTests() {
    state() = ScreenState{};
    qv_safeInsetSet(QvSafeInset{});
}

// [SECTION] Design size

engine::Size qv_dsSize() {
    engine::GLView* glView = view();
    return glView ? glView->getDesignResolutionSize() : engine::Size::ZERO;
}

engine::Vec2 qv_dsOrigin() {
    return engine::Vec2::ZERO;
}

engine::Vec2 qv_dsCenter() {
    engine::Size size = qv_dsSize();
    return {size.width / 2.f, size.height / 2.f};
}

float qv_dsWidth() {
    return qv_dsSize().width;
}
float qv_dsHeight() {
    return qv_dsSize().height;
}

// [SECTION] Visible area

namespace {

// The visible area of the GL view without the cut-out inset (qv_safe_area.h). An inset that
// would leave nothing is ignored.
engine::Rect usableVisibleRect() {
    engine::Director& director = engine::Director::getInstance();
    engine::Rect rect{director.getVisibleOrigin(), director.getVisibleSize()};
    const QvSafeInset& inset = qv_safeInset();
    engine::GLView* glView = view();
    if (!glView || glView->getScaleX() <= 0.f || glView->getScaleY() <= 0.f) {
        return rect;
    }
    const float left = inset.left / glView->getScaleX();
    const float right = inset.right / glView->getScaleX();
    const float top = inset.top / glView->getScaleY();
    const float bottom = inset.bottom / glView->getScaleY();
    if (left + right >= rect.size.width || top + bottom >= rect.size.height) {
        return rect;
    }
    return engine::Rect{rect.origin.x + left, rect.origin.y + bottom,
                        rect.size.width - left - right, rect.size.height - top - bottom};
}

}  // namespace

engine::Size qv_vsSize() {
    return usableVisibleRect().size;
}

engine::Size qv_vsSize(float fx, float fy) {
    engine::Size size = qv_vsSize();
    return {size.width * fx, size.height * fy};
}

engine::Vec2 qv_vsOrigin() {
    return usableVisibleRect().origin;
}

engine::Rect qv_vsRect() {
    return engine::Rect{qv_vsOrigin(), qv_vsSize()};
}

engine::Vec2 qv_vsAt(float fx, float fy) {
    engine::Vec2 origin = qv_vsOrigin();
    engine::Size size = qv_vsSize();
    return {origin.x + fx * size.width, origin.y + fy * size.height};
}

engine::Vec2 qv_vsAt(const engine::Vec2& fractions) {
    return qv_vsAt(fractions.x, fractions.y);
}

engine::Vec2 qv_vsCenter() {
    return qv_vsAt(0.5f, 0.5f);
}

float qv_vsWidth() {
    return qv_vsSize().width;
}
float qv_vsHeight() {
    return qv_vsSize().height;
}
float qv_vsWidth(float f) {
    return f * qv_vsWidth();
}
float qv_vsHeight(float f) {
    return f * qv_vsHeight();
}
float qv_vsX() {
    return qv_vsOrigin().x;
}
float qv_vsY() {
    return qv_vsOrigin().y;
}
float qv_vsX(float f) {
    return qv_vsOrigin().x + f * qv_vsWidth();
}
float qv_vsY(float f) {
    return qv_vsOrigin().y + f * qv_vsHeight();
}

// [SECTION] Window frame
// A phone's window is the whole screen and cannot be titled, sized or moved; a desktop host
// gives the GL view a window frame, and only then do these operations reach a window.

namespace {

engine::WindowFrame* windowFrame() {
    engine::GLView* glView = view();
    return glView ? glView->getWindowFrame() : nullptr;
}

// `size` turned so that it is wider than high when landscape, higher than wide otherwise.
engine::Size oriented(const engine::Size& size, bool landscape) {
    const float longSide = std::max(size.width, size.height);
    const float shortSide = std::min(size.width, size.height);
    return landscape ? engine::Size{longSide, shortSide} : engine::Size{shortSide, longSide};
}

bool isEmpty(const engine::Size& size) {
    return !(size.width > 0.f && size.height > 0.f);
}

// The frame size the window has at zoom 1: the preferred size when one was given, else the
// size the framework last gave the window, else what the window shows now (still unzoomed,
// as only the framework zooms).
engine::Size unzoomedFrameSize() {
    const ScreenState& s = state();
    if (!isEmpty(s.preferredSize)) {
        return oriented(s.preferredSize, s.preferredLandscape);
    }
    if (!isEmpty(s.unzoomedWindowSize)) {
        return s.unzoomedWindowSize;
    }
    engine::GLView* glView = view();
    return glView ? glView->getFrameSize() : engine::Size::ZERO;
}

// Asks the window for the unzoomed frame size times the zoom factor.
void resizeWindow(engine::WindowFrame* frame, const engine::Size& unzoomed) {
    if (isEmpty(unzoomed)) {
        return;
    }
    ScreenState& s = state();
    s.unzoomedWindowSize = unzoomed;
    frame->setFrameSize(engine::Size{std::round(unzoomed.width * s.zoomFactor),
                                     std::round(unzoomed.height * s.zoomFactor)});
}

}  // namespace

void qv_frameSetLandscape(bool landscape, const engine::Size& size) {
    const engine::Size inUse = unzoomedFrameSize();
    ScreenState& s = state();
    s.preferredLandscape = landscape;
    s.preferredSize = size;
    if (engine::WindowFrame* frame = windowFrame()) {
        // An empty size keeps the size in use, turned.
        resizeWindow(frame, oriented(isEmpty(size) ? inUse : size, landscape));
        qv_frameUpdateTitle();
    }
}

void qv_frameSetLandscape(bool landscape) {
    // Keeps the size in use (the preferred one, or the window's own) and turns it.
    engine::Size size = unzoomedFrameSize();
    qv_frameSetLandscape(landscape, size);
}

bool qv_frameIsLandscape() {
    engine::GLView* glView = view();
    if (!glView) {
        return true;  // no window yet: the game is a landscape game
    }
    const engine::Size& frame = glView->getFrameSize();
    return frame.width > frame.height;
}

bool qv_frameGetPreferredLandscape() {
    return state().preferredLandscape;
}
engine::Size qv_frameGetPreferredSize() {
    return state().preferredSize;
}

void qv_frameUpdateTitle() {
    engine::WindowFrame* frame = windowFrame();
    if (!frame) {
        return;
    }
    const ScreenState& s = state();
    std::string title = s.title.empty() ? view()->getViewName() : qv_gbkToUtf8(s.title);
    // The unzoomed frame is the size the game lays out for; the zoom only shrinks the window.
    const engine::Size size = unzoomedFrameSize();
    char details[64];
    if (qv_frameIsZoom()) {
        std::snprintf(details, sizeof details, " (%dx%d, %d%%)", static_cast<int>(size.width),
                      static_cast<int>(size.height),
                      static_cast<int>(std::lround(s.zoomFactor * 100.f)));
    } else {
        std::snprintf(details, sizeof details, " (%dx%d)", static_cast<int>(size.width),
                      static_cast<int>(size.height));
    }
    frame->setTitle(title + details);
}

void qv_frameSetTitle(const char* title) {
    state().title = title ? title : "";
    qv_frameUpdateTitle();
}

const char* qv_frameGetTitle() {
    return state().title.c_str();
}

void qv_frameSetDestopCenter() {
    if (engine::WindowFrame* frame = windowFrame()) {
        frame->centreOnDesktop();
    }
}

void qv_frameSetZoomFactor(float factor) {
    engine::WindowFrame* frame = windowFrame();
    if (!frame || !(factor > 0.f)) {
        return;
    }
    // Taken before the factor changes: the window still shows the old zoom.
    const engine::Size unzoomed = unzoomedFrameSize();
    state().zoomFactor = factor;
    resizeWindow(frame, unzoomed);
}

float qv_frameGetZoomFactor() {
    return state().zoomFactor;
}

bool qv_frameIsZoom() {
    return state().zoomFactor != 1.f;
}

void qv_frameSwitchZoom() {
    if (!windowFrame()) {
        return;
    }
    if (qv_frameIsZoom()) {
        qv_frameSetZoomFactor(1.f);
    } else {
        const float height = unzoomedFrameSize().height;
        if (height > 0.f) {
            qv_frameSetZoomFactor(780.f / height);
        }
    }
    qv_frameSetDestopCenter();
    qv_frameUpdateTitle();
}
