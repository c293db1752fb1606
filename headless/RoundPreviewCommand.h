#pragma once

// The round mode: a round of the real game on headless EGL or the null renderer. Builds the
// round screen of options.level on the packed resources, plays it for options.frames frames
// at dt = 1/60 s with taps (options.taps, or the round player's when there are none), prints
// what happened and saves the last frame when options.screenshot names a file. The round
// starts from options.seed with the props of options.props, continued from options.carried
// when that is not -1; options.record names a round file to write once the round ends
// (RoundRecorder). Returns the process status.

struct HeadlessOptions;

int runRoundPreview(const HeadlessOptions& options);
