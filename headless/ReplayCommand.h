#pragma once

// Plays a recorded round back (RoundRecord, game/replay/) in the real game: the game starts
// as on a device, the round screen is built from the record's player state and seed, and
// every recorded touch goes through the GL view in the frame it came in, at dt = 1/60 s. It
// prints how the round ended and the board hash after every advance.
//
// "--replay FILE [--check] [--screenshot F.png] [--null] [--resources RES]": --check compares
// the end with the file's end line and fails, naming the first frame that differs, on any
// difference; --screenshot saves the frame after the end; --null runs without GL. Returns 0,
// 1 when the check fails or the round cannot be played, 2 on bad arguments or a bad file.
int replayMain(int argc, char** argv);
