/*
 * Opens the SDL window, creates and replaces its GL context, and converts positions between the
 * two coordinate systems. open() must succeed before the other calls are of use, since they work
 * on the window it creates.
 */
#include "Window.h"

Window::~Window() {
    // The context goes before its window; either may be null if open() failed or was not called.
    if (context_) {
        SDL_GL_DeleteContext(context_);
    }
    if (window_) {
        SDL_DestroyWindow(window_);
    }
}

bool Window::open(std::string* error) {
    // SDL reads these attributes when it creates the window and the context, so they are set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    window_ = SDL_CreateWindow("Zorblix", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               kDefaultWidth, kDefaultHeight,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        *error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    return createContext(error);
}

bool Window::createContext(std::string* error) {
    if (context_) {
        // Unbound first, so the context being deleted is not the current one.
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_ || SDL_GL_MakeCurrent(window_, context_) != 0) {
        *error = std::string("cannot create an OpenGL ES 2.0 context: ") + SDL_GetError();
        return false;
    }
    // Acts on the current context, so it follows SDL_GL_MakeCurrent and is repeated for each new
    // context.
    vsync_ = SDL_GL_SetSwapInterval(1) == 0;
    return true;
}

// With a window 1280 wide over 2560 pixels, x = 100 becomes 200; an empty window gives 0.
void Window::toPixels(int wx, int wy, float* px, float* py) const {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    drawableSize(&dw, &dh);
    *px = ww > 0 ? static_cast<float>(wx) * static_cast<float>(dw) / static_cast<float>(ww) : 0.f;
    *py = wh > 0 ? static_cast<float>(wy) * static_cast<float>(dh) / static_cast<float>(wh) : 0.f;
}
