#pragma once

// The screen mode: a screenshot of one of the game's screens (the table in CaptureScreens.h).
// Starts the game the way the platform does (AppDelegate on the packed resources, the
// heartbeat left unsent, the player's store in a fresh temporary folder: GameRun.h), shows
// the screen options.screen names, lets its entrance animations play for options.frames
// frames at dt = 1/60 s and saves the last frame into options.out.
// Returns the process status: 0 when the screenshot was written, 2 (with the list of screens)
// for a name that is not in the table.

struct HeadlessOptions;

int runScreenCapture(const HeadlessOptions& options);
// The usage lines that list the screens.
void printCaptureScreens();
