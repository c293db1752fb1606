#pragma once

namespace engine {

// An Android app's standard output and error go nowhere; the engine and the game report on
// stderr. This sends both streams, line by line, to the system log under one tag, from a
// small reader thread. Call once, first thing when the library loads.
class LogcatRedirect {
public:
    // False when the pipe or the thread could not be made (the streams stay as they were).
    static bool start(const char* tag);
};

}  // namespace engine
