// Whole-process run: the headless autoplay on the null renderer, ten levels from the main menu,
// as the tools that simulate many rounds run it. The figure is game time over wall time: how
// many times faster than real time a round is simulated without a GPU (start-up included).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>

int main() {
    const std::string command =
        std::string(ZORBLIX_HEADLESS_BIN) + " --autoplay --null --levels 10 2>/dev/null";
    const auto start = std::chrono::steady_clock::now();
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        std::fprintf(stderr, "cannot start %s\n", command.c_str());
        return 1;
    }
    std::string output;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        output += buffer;
    }
    const int status = pclose(pipe);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::smatch match;
    if (status != 0 || !std::regex_search(output, match,
                                          std::regex("autoplay done: .* \\(([0-9.]+) s of game "
                                                     "time\\)"))) {
        std::fprintf(stderr, "the autoplay did not finish:\n%s", output.c_str());
        return 1;
    }
    const double gameSeconds = std::stod(match[1].str());
    std::printf("autoplay of 10 levels on the null renderer: %.1f s of game time in %.2f s\n",
                gameSeconds, wall);
    std::printf("figure autoplay_null_times_real_time %.0f ratio\n", gameSeconds / wall);
    return 0;
}
