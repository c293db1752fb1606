#pragma once

namespace engine {

// The text this engine build reports as its version: the engine's name and release, then the
// framework build it was made for. The framework refuses to start on an engine whose text
// differs, since its extension points would not be the ones it expects.
const char* engineVersion();

}  // namespace engine
