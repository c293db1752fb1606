#pragma once

// The default mode: the game as the platform starts it (AppDelegate on the packed resources,
// the heartbeat and ads offline, the player's store in a folder of the run's own: GameRun.h),
// run for options.frames frames at dt = 1/60 s on headless EGL or the null renderer, with no
// input. Saves the last frame when options.screenshot names a file and prints what it ran.
// Returns the process status.

struct HeadlessOptions;

int runGame(const HeadlessOptions& options);
