/*
 * Turns each SDL event into a call on the GL view, the dialogs or the application. handle() sorts
 * events by type; mouse() and finger() bring positions to drawable pixels and both end in touch(),
 * while window() keeps the minimised and focus flags and derives the background state from them.
 * mouseDown_ links the parts: mouse() sets it, motion is passed on only while it holds, and going
 * to the background clears it.
 */
#include "InputBridge.h"

#include "DesktopDialogs.h"
#include "Window.h"
#include "engine/director/Application.h"
#include "engine/director/GLView.h"
#include "qvos/ui/QvRectHint.h"
#include "qvos/ui/qv_scanline.h"
#include "qvos/ui/qv_screen.h"

bool InputBridge::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_KEYDOWN:
            key(e.key);
            // Escape matches no case in key(); the false returned here is what ends the host's
            // loop.
            return e.key.keysym.sym != SDLK_ESCAPE;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches also arrive as synthesised mouse events; they are handled as touches.
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                mouse(e.type == SDL_MOUSEBUTTONDOWN ? Phase::Begin : Phase::End, e.button.x,
                      e.button.y);
            }
            return true;
        case SDL_MOUSEMOTION:
            if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID) {
                mouse(Phase::Move, e.motion.x, e.motion.y);
            }
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            finger(e.tfinger);
            return true;
        case SDL_WINDOWEVENT:
            window(e.window);
            return true;
        default:
            return true;
    }
}

void InputBridge::key(const SDL_KeyboardEvent& k) {
    // A held key sends repeats, which would flip the toggles back and forth.
    if (k.repeat != 0) {
        return;
    }
    switch (k.keysym.sym) {
        case SDLK_F2:
            qv_frameSwitchZoom();
            break;
        case SDLK_F3:
            qv_frameSetLandscape(!qv_frameIsLandscape());
            break;
        case SDLK_F4:
            QvRectHint::setGlobalEnabled(!QvRectHint::isGlobalEnabled());
            break;
        case SDLK_F5:
            qv_scanLineSwitch();
            break;
        case SDLK_y:
        case SDLK_n:
            dialogs_.answer(k.keysym.sym == SDLK_y);
            break;
        default:
            break;
    }
}

void InputBridge::touch(Phase phase, intptr_t id, float x, float y) {
    switch (phase) {
        case Phase::Begin:
            // One touch goes per call, so the parameters' addresses serve as arrays of length one.
            view_->handleTouchesBegin(1, &id, &x, &y);
            break;
        case Phase::Move:
            view_->handleTouchesMove(1, &id, &x, &y);
            break;
        case Phase::End:
            view_->handleTouchesEnd(1, &id, &x, &y);
            break;
    }
}

void InputBridge::mouse(Phase phase, int wx, int wy) {
    float x = 0.f, y = 0.f;
    window_.toPixels(wx, wy, &x, &y);
    mouseDown_ = phase != Phase::End;
    touch(phase, 0, x, y);
}

void InputBridge::finger(const SDL_TouchFingerEvent& f) {
    int w = 0, h = 0;
    // SDL gives finger positions as fractions of the window: x = 0.25 on a drawable 1280 pixels
    // wide becomes 320.
    window_.drawableSize(&w, &h);
    Phase phase = f.type == SDL_FINGERDOWN ? Phase::Begin
                  : f.type == SDL_FINGERUP ? Phase::End
                                           : Phase::Move;
    touch(phase, static_cast<intptr_t>(f.fingerId), f.x * static_cast<float>(w),
          f.y * static_cast<float>(h));
}

void InputBridge::window(const SDL_WindowEvent& w) {
    switch (w.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            int pw = 0, ph = 0;
            window_.drawableSize(&pw, &ph);
            // An empty size is ignored, so the view keeps its last usable frame.
            if (pw > 0 && ph > 0) {
                view_->setFrameSize(static_cast<float>(pw), static_cast<float>(ph));
            }
            break;
        }
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimised_ = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            break;
        default:
            return;
    }
    // Either flag is enough: a window restored without focus stays in the background. Comparing
    // with the app's own state makes a minimise followed by a focus loss enter the background
    // once.
    bool background = minimised_ || !focused_;
    if (background && !app_.isInBackground()) {
        view_->cancelAllTouches();
        // Motion after the cancel must not go on as moves of a touch that has ended.
        mouseDown_ = false;
        app_.enterBackground();
    } else if (!background && app_.isInBackground()) {
        app_.enterForeground();
    }
}
