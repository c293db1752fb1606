#pragma once

// The replay mode: plays a recorded round back (RoundRecord, game/replay/) in the real game.
// The game starts as on a device, the round screen is built from the record's player state and
// seed, and every recorded touch goes through the GL view in the frame it came in, at
// dt = 1/60 s, on a frame of the record's size. It prints how the round ended and the board
// hash after every advance.
//
// With options.check it compares the end with the file's end line and fails, naming the first
// frame that differs, on any difference; options.screenshot saves the frame after the end.
// Returns 0, 1 when the check fails or the round cannot be played, 2 on a bad file.

struct HeadlessOptions;

int runReplay(const HeadlessOptions& options);
