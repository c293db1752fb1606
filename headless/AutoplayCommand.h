#pragma once

// The autoplay mode: the whole game played by the game bot (GameBot.h) on headless EGL or on
// the null renderer. The game starts as on a device (AppDelegate on the packed resources, the
// heartbeat and ads offline, the player's store in a fresh temporary folder), then the bot
// taps its way from the main menu through the daily reward, the level selection, the level
// entry, the round and its result, level after level, at dt = 1/60 s, saving a screenshot of
// each screen it reaches into options.out (made when missing; on the null renderer only when
// --out is given, since every picture is then painted in software).
//
// Returns 0 when the run reached its end, 1 on a failure (a screen that never settles, a
// message box such as a missing picture's, the frame limit).

struct HeadlessOptions;

int runAutoplay(const HeadlessOptions& options);
