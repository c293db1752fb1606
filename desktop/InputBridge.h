#pragma once
// Feeds the game's view from the desktop window's SDL events and tracks the life-cycle state
// they imply: the mouse is one touch and touch screens give real multi-touch, both in frame
// pixels; minimising or losing focus sends the app to the background; resizing re-fits the
// design resolution; F2..F5 are the development keys and Y or N answer a dialog.

#include <SDL.h>

#include <cstdint>

class DesktopDialogs;
class Window;

namespace engine {
class Application;
class GLView;
}  // namespace engine

class InputBridge {
public:
    InputBridge(Window& window, engine::GLView* view, engine::Application& app,
                DesktopDialogs& dialogs)
        : window_(window), view_(view), app_(app), dialogs_(dialogs) {}

    // False when the event asks the host to quit.
    bool handle(const SDL_Event& e);
    bool isMinimised() const { return minimised_; }

private:
    enum class Phase { Begin, Move, End };

    void key(const SDL_KeyboardEvent& k);
    void touch(Phase phase, intptr_t id, float x, float y);
    void mouse(Phase phase, int wx, int wy);
    void finger(const SDL_TouchFingerEvent& f);
    void window(const SDL_WindowEvent& w);

    Window& window_;
    engine::GLView* view_;
    engine::Application& app_;
    DesktopDialogs& dialogs_;
    bool mouseDown_ = false;
    bool minimised_ = false;
    bool focused_ = true;
};
