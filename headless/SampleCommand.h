#pragma once

// The sample mode (--sample): the engine sample for options.frames frames at dt = 1/60 s, in a
// run of its own (GameRun.h): on a headless EGL pbuffer with the GLES2 back end (Mesa
// llvmpipe when there is no GPU) or, with --null, on the null back end with a software
// preview of the last frame. Like a player it
// taps the sample's PLAY button halfway through (a slide transition to the second scene) and,
// when the run is long enough, BACK later on. It saves the last frame when options.screenshot
// names a file and prints what it ran. Returns the process status.

struct HeadlessOptions;

int runSample(const HeadlessOptions& options);
