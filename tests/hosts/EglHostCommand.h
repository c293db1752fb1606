#pragma once
// The command line of a host process that draws through Mesa's EGL.

#include <string>

// Under the sanitizers such a process runs without leak checking: LeakSanitizer's
// stop-the-world pass at exit can crash on the GL driver's worker threads, failing a run whose
// checks all passed. The same code is leak-checked by the null-renderer host runs and by the
// in-process GL tests. Other sanitizer checks stay on.
inline std::string eglHostCommand(const std::string& command) {
    return "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" " + command;
}
