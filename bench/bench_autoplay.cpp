// The whole game as a player goes through it: the headless host's autoplay of ten levels
// from the main menu, on EGL at 1280 × 720, with its frame meter on. The host prints the
// figures itself (frame times as main-thread CPU time, so that other work on the machine
// does not count against a frame; the round's texture memory; the growth of resident memory
// after the first level; each screen's overdraw); this runs it and passes its report on.
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

int main() {
    char folder[] = "/tmp/zorblix-bench-autoplay-XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("bench_autoplay: mkdtemp");
        return 1;
    }
    const std::string command = std::string(ZORBLIX_HEADLESS_BIN) +
                                " --autoplay --levels 10 --measure --out " + folder + " 2>&1";
    FILE* out = popen(command.c_str(), "r");
    if (!out) {
        std::perror("bench_autoplay: popen");
        return 1;
    }
    // Only the report: the play-by-play log stays out of the benchmark output.
    char line[1024];
    bool report = false;
    while (std::fgets(line, sizeof line, out)) {
        const std::string text = line;
        report = report || text.rfind("autoplay done", 0) == 0 ||
                 text.rfind("autoplay failed", 0) == 0;
        if (report) {
            std::fputs(line, stdout);
        }
    }
    const int status = pclose(out);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return status == 0 ? 0 : 1;
}
