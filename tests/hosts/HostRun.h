#pragma once
// Running a host process from a test, and checking what it leaves behind.

#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/platform/Image.h"

struct HostRun {
    int status = -1;  // the exit status, or -1 when the process did not exit normally
    std::string output;
};

// A crashed host prints its stack as "module(+offset)[address]" lines. Each such line gets the
// function and source line addr2line finds for it, so a crash on another machine can be read
// from its log.
inline std::string withSourceLines(const std::string& output) {
    if (output.find("fatal signal") == std::string::npos) {
        return output;
    }
    static const std::regex frame(R"(^(/[^()' ]+)\(\+(0x[0-9a-f]+)\)\[)");
    std::istringstream lines(output);
    std::string result;
    for (std::string line; std::getline(lines, line);) {
        result += line + "\n";
        std::smatch match;
        if (!std::regex_search(line, match, frame)) {
            continue;
        }
        // A return address points after its call; the call is the byte before.
        char call[32];
        std::snprintf(call, sizeof call, "0x%llx", std::stoull(match[2].str(), nullptr, 16) - 1);
        const std::string command =
            "addr2line -C -f -i -p -e '" + match[1].str() + "' " + call + " 2>/dev/null";
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[512];
            while (std::fgets(buffer, sizeof buffer, pipe)) {
                result += std::string("    at ") + buffer;
            }
            pclose(pipe);
        }
    }
    return result;
}

// Runs the shell command line `command` with its output and errors into the file `log`, and
// reads them back.
inline HostRun runLogged(const std::string& command, const std::string& log) {
    const int status = std::system((command + " > " + log + " 2>&1").c_str());
    HostRun run;
    run.status = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(log);
    std::ostringstream text;
    text << in.rdbuf();
    run.output = withSourceLines(text.str());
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
