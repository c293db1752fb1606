#pragma once

#include "ResourceWriter.h"

namespace pack {

// Writes the particle property lists of every effect ("particle/<name>.plist"), each with its
// texture embedded (PNG, zlib stream, base64), so an effect is one file and loads on its own.
void writeParticles(ResourceWriter& out);

}  // namespace pack
