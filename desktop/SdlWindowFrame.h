#pragma once
// The desktop window as the framework sees it (engine::WindowFrame): its title, its size and
// its place on the desktop. Sizes are drawable pixels, as the GL view's frame is.

#include <string>

#include "Window.h"
#include "engine/director/WindowFrame.h"

class SdlWindowFrame : public engine::WindowFrame {
public:
    explicit SdlWindowFrame(Window& window) : window_(window) {}

    void setTitle(const std::string& title) override;
    void setFrameSize(const engine::Size& pixels) override;
    void centreOnDesktop() override;

private:
    Window& window_;
};
