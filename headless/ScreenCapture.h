#pragma once

// Screenshots of the game's screens (the table in CaptureScreens.h): starts the game the way
// the platform does (AppDelegate on the packed resources, the heartbeat left unsent, the
// player's store in a fresh temporary folder: IsolatedRun.h), shows the chosen screen, lets
// its entrance animations play at dt = 1/60 s on headless EGL and saves the last frame.
//
// The command line: "--screen NAME [--out FILE.png] [--frames N] [--size WxH]
// [--resources DIR]"; the file defaults to screen-<name>.png, the frames to 150 (2.5 s, every
// entrance done), the size to 1280x720, the resources to the build's own folder.
// Returns the process status: 0 when the screenshot was written.
int screenCaptureMain(int argc, char** argv);
