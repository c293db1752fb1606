#pragma once
// Running a host process from a test, and checking what it leaves behind.

#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/platform/Image.h"

struct HostRun {
    int status = -1;  // the exit status, or -1 when the process did not exit normally
    std::string output;
};

// Runs the shell command line `command` with its output and errors into the file `log`, and
// reads them back.
inline HostRun runLogged(const std::string& command, const std::string& log) {
    const int status = std::system((command + " > " + log + " 2>&1").c_str());
    HostRun run;
    run.status = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(log);
    std::ostringstream text;
    text << in.rdbuf();
    run.output = text.str();
    return run;
}

// Distinct colours in a grid of probes `step` pixels apart: a flat picture has exactly one.
inline size_t distinctColours(const engine::Image& image, int step) {
    std::set<uint32_t> colours;
    const unsigned char* p = image.getData();
    for (int y = 0; y < image.getHeight(); y += step) {
        for (int x = 0; x < image.getWidth(); x += step) {
            const unsigned char* px = p + (static_cast<size_t>(y) * image.getWidth() + x) * 4;
            colours.insert(static_cast<uint32_t>(px[0]) << 16 | px[1] << 8 | px[2]);
        }
    }
    return colours.size();
}
