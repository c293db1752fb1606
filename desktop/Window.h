#pragma once
// The desktop host's SDL window with its OpenGL ES 2.0 context, and the pixel geometry of both:
// window coordinates (what mouse events carry) and drawable pixels (what GL draws into) differ
// on high-density screens.

#include <SDL.h>

#include <string>

class Window {
public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool open(std::string* error);
    // A fresh context (the old one, if any, deleted first), current on this thread.
    bool createContext(std::string* error);

    // Drawable size in pixels (larger than the window size on high-density screens).
    void drawableSize(int* w, int* h) const { SDL_GL_GetDrawableSize(window_, w, h); }
    // Window coordinates to drawable pixels.
    void toPixels(int wx, int wy, float* px, float* py) const;
    void swap() { SDL_GL_SwapWindow(window_); }
    bool hasVsync() const { return vsync_; }
    SDL_Window* get() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool vsync_ = false;
};
