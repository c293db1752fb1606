#pragma once

#include "ResourceWriter.h"

namespace pack {

// Synthesises every sound effect (16-bit mono WAV at 44.1 kHz, peak-normalised), the silent
// start-up sound, and the two looping music tracks encoded as constant-bitrate MP3.
void writeSounds(ResourceWriter& out);

}  // namespace pack
