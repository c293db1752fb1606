#pragma once

#include <functional>
#include <string>
#include <vector>

// The screens the headless capture can show. Each entry brings the started game (the main
// menu running, one frame drawn) to its screen: it may set the player state, step frames
// (so that a panel's still picture shows the screen it covers) and replace or push scenes.
struct CaptureScreen {
    std::string name;  // the --screen argument: "main", "help", "bag", "entry", ...
    std::string what;  // one line for the usage text
    // Brings the game to the screen; `step(n)` runs n frames at dt = 1/60 s.
    std::function<void(const std::function<void(int)>& step)> show;
};

// Every screen, in the order of the usage text.
const std::vector<CaptureScreen>& captureScreens();
// The entry named `name`, or null.
const CaptureScreen* findCaptureScreen(const std::string& name);
