#pragma once

// The whole game played by the autoplay bot (AutoplayBot.h) on headless EGL: the game starts
// as on a device (AppDelegate on the packed resources, the heartbeat and ads offline, the
// player's store in a fresh temporary folder), then the bot taps its way from the main menu
// through the daily reward, the level selection, the level entry, the round and its result,
// level after level, at dt = 1/60 s, saving a screenshot of each screen it reaches.
//
// "--autoplay [--levels N] [--out DIR] [--size WxH] [--resources RES] [--seed S]": N rounds
// to a result (default 3), screenshots into DIR (default "autoplay", made when missing),
// frame 1280x720 unless told, the build's resources unless told, seed 1 unless told.
// Returns 0 when the run reached its end, 1 on a failure (a screen that never settles, a
// message box such as a missing picture's, the frame limit), 2 on bad arguments.
int autoplayMain(int argc, char** argv);
