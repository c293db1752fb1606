/*
 * Points stdout and stderr at a pipe whose other end a detached thread reads, writing each line to
 * the Android log.
 */
#include "engine/platform/android/ndk/LogcatRedirect.h"

#include <android/log.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>

namespace engine {

namespace {

// Longer lines are split: the system log cuts an entry at about 4 KiB anyway.
constexpr size_t kMaxLine = 1000;

void forward(int readEnd, std::string tag) {
    std::string line;
    char buffer[512];
    for (;;) {
        const ssize_t n = read(readEnd, buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        for (ssize_t i = 0; i < n; ++i) {
            const char c = buffer[i];
            // A line of 2500 characters goes out as 1000, 1000 and 500. Exactly 1000 characters
            // and a newline make one entry, since the newline itself triggers the write.
            if (c == '\n' || line.size() >= kMaxLine) {
                __android_log_write(ANDROID_LOG_INFO, tag.c_str(), line.c_str());
                line.clear();
                if (c == '\n') {
                    continue;
                }
            }
            line += c;
        }
    }
    // Text after the last newline is still written when the input ends.
    if (!line.empty()) {
        __android_log_write(ANDROID_LOG_INFO, tag.c_str(), line.c_str());
    }
    close(readEnd);
}

}  // namespace

bool LogcatRedirect::start(const char* tag) {
    int ends[2];
    if (pipe(ends) != 0) {
        return false;
    }
    // A pipe is not a terminal, so stdout would otherwise be fully buffered and its lines would
    // appear late.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    if (dup2(ends[1], STDOUT_FILENO) < 0 || dup2(ends[1], STDERR_FILENO) < 0) {
        close(ends[0]);
        close(ends[1]);
        return false;
    }
    close(ends[1]);
    std::thread(forward, ends[0], std::string(tag != nullptr ? tag : "zorblix")).detach();
    return true;
}

}  // namespace engine
