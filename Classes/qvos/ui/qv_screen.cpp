#include "qvos/ui/qv_screen.h"

#include <string>

#include "engine/director/Director.h"
#include "engine/director/GLView.h"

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

engine::Size qv_vsSize() {
    return engine::Director::getInstance().getVisibleSize();
}

engine::Size qv_vsSize(float fx, float fy) {
    engine::Size size = qv_vsSize();
    return {size.width * fx, size.height * fy};
}

engine::Vec2 qv_vsOrigin() {
    return engine::Director::getInstance().getVisibleOrigin();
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
// A phone's window is the whole screen; these keep what a desktop host needs to size, place
// and title its window, and apply the title to the GL view's name.

void qv_frameSetLandscape(bool landscape, const engine::Size& size) {
    state().preferredLandscape = landscape;
    state().preferredSize = size;
}

void qv_frameSetLandscape(bool landscape) {
    state().preferredLandscape = landscape;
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
    engine::GLView* glView = view();
    if (glView && !state().title.empty()) {
        glView->setViewName(state().title);
    }
}

void qv_frameSetTitle(const char* title) {
    state().title = title ? title : "";
    qv_frameUpdateTitle();
}

const char* qv_frameGetTitle() {
    return state().title.c_str();
}

void qv_frameSetDestopCenter() {
    // The window's place on the desktop belongs to the host; the frame size does not change.
}

void qv_frameSetZoomFactor(float factor) {
    if (factor > 0.f) {
        state().zoomFactor = factor;
    }
}

float qv_frameGetZoomFactor() {
    return state().zoomFactor;
}

bool qv_frameIsZoom() {
    return state().zoomFactor != 1.f;
}

void qv_frameSwitchZoom() {
    if (qv_frameIsZoom()) {
        qv_frameSetZoomFactor(1.f);
    } else {
        engine::GLView* glView = view();
        float height = glView ? glView->getFrameSize().height : 0.f;
        if (height > 0.f) {
            qv_frameSetZoomFactor(780.f / height);
        }
    }
    qv_frameSetDestopCenter();
    qv_frameUpdateTitle();
}
