/*
 * Carries out the framework's window operations on the SDL window, converting sizes from drawable
 * pixels to window coordinates.
 */
#include "SdlWindowFrame.h"

#include <algorithm>

void SdlWindowFrame::setTitle(const std::string& title) {
    SDL_SetWindowTitle(window_.get(), title.c_str());
}

void SdlWindowFrame::setFrameSize(const engine::Size& pixels) {
    // Window coordinates differ from drawable pixels on high-density screens.
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    window_.drawableSize(&dw, &dh);
    // A window 1280 wide over 2560 pixels gives 0.5, so 1000 pixels ask for 500; an empty drawable
    // counts as 1 to 1.
    float sx = dw > 0 ? static_cast<float>(ww) / static_cast<float>(dw) : 1.f;
    float sy = dh > 0 ? static_cast<float>(wh) / static_cast<float>(dh) : 1.f;
    SDL_SetWindowSize(window_.get(), std::max(1, static_cast<int>(pixels.width * sx + 0.5f)),
                      std::max(1, static_cast<int>(pixels.height * sy + 0.5f)));
}

void SdlWindowFrame::centreOnDesktop() {
    SDL_SetWindowPosition(window_.get(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}
