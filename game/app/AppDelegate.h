#pragma once

#include "engine/director/Application.h"

// The game's side of the application life cycle: starts the framework and the first screen
// when the app has finished launching, and stops and restarts the frame loop when the app
// leaves and regains the foreground. A host creates one and calls its entry points.
class AppDelegate : public engine::Application {
public:
    // The first scene's frame interval.
    static constexpr float kAnimationInterval = 1.f / 60.f;

    // Once: qv_init, the audio player's two queries on the player state, the GL view (only if
    // qv_init made none), 1/60 s frames, the random seed from the clock, then the main menu.
    bool applicationDidFinishLaunching() override;
    // The director stops drawing frames; the framework's own hooks pause the music.
    void applicationDidEnterBackground() override;
    // The director draws frames again; the framework's own hooks resume the music.
    void applicationWillEnterForeground() override;
};
