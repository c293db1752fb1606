#pragma once

// A round of the real game on headless EGL: builds the round screen of a level on the packed
// resources, plays it for a number of frames at dt = 1/60 s with taps (scripted, or by a
// simple player that makes a line of three whenever one is on offer), prints what happened
// and saves the last frame as a PNG.
//
// "--round LEVEL [--frames N] [--screenshot FILE] [--taps F:L,F:L...] [--size WxH]
//  [--resources RES] [--record FILE] [--seed S] [--props MASK] [--carry SCORE]": a tap F:L
// touches lane L (0..2) at frame F; --record writes the round to a round file once it ends
// (RoundRecorder), seeded with S (default 1); MASK says which props go in (default all);
// --carry starts a continued round from SCORE. Returns the process status.
int roundPreviewMain(int argc, char** argv);
