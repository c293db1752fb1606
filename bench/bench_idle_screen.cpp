// A still screen in the desktop host: the game's help screen in a real window under Xvfb,
// with the host drawing and presenting only frames that change. Every screen of the game has
// a button that breathes for ever, so the screen is made still by pausing the director once
// it is up (it then draws, but nothing moves). Measured as the share of one core the host
// process uses over a few seconds (user + system time from /proc over wall time), next to the
// same screen breathing, which redraws every frame. Without Xvfb it prints why and no figure.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FigureReporter.h"

namespace {

constexpr double kSettleSeconds = 3.0;
constexpr double kMeasureSeconds = 5.0;

pid_t spawn(const std::vector<std::string>& args, const std::string& display) {
    pid_t pid = fork();
    if (pid == 0) {
        if (!display.empty()) {
            setenv("DISPLAY", display.c_str(), 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
        }
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        std::vector<char*> argv;
        for (const std::string& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

void stop(pid_t pid) {
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}

// User + system CPU seconds of a process so far; negative when it is gone.
double cpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) {
        return -1.0;
    }
    // Fields after the command name, which ends at the last ')'.
    std::istringstream rest(text.substr(text.rfind(')') + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14)
            utime = std::atof(field.c_str());
        if (i == 15)
            stime = std::atof(field.c_str());
    }
    return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The host's share of one core on a screen, or a negative value when it did not run.
double hostCpuShare(const std::string& display, const std::vector<std::string>& extra) {
    std::vector<std::string> args = {ZORBLIX_DESKTOP_BIN};
    args.insert(args.end(), extra.begin(), extra.end());
    pid_t host = spawn(args, display);
    std::this_thread::sleep_for(std::chrono::duration<double>(kSettleSeconds));
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = cpuSeconds(host);
    std::this_thread::sleep_for(std::chrono::duration<double>(kMeasureSeconds));
    const double cpuEnd = cpuSeconds(host);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    int status = 0;
    const bool exited = waitpid(host, &status, WNOHANG) == host;
    if (!exited) {
        stop(host);
    }
    if (exited || cpuStart < 0 || cpuEnd < 0) {
        std::fprintf(stderr, "bench_idle_screen: the desktop host did not keep running\n");
        return -1.0;
    }
    return (cpuEnd - cpuStart) / wall;
}

}  // namespace

int main() {
    if (access("/usr/bin/Xvfb", X_OK) != 0) {
        std::printf("bench_idle_screen: no Xvfb, nothing measured\n");
        return 0;
    }
    int number = 150 + static_cast<int>(getpid() % 100);
    struct stat ignored {};
    while (stat(("/tmp/.X11-unix/X" + std::to_string(number)).c_str(), &ignored) == 0) {
        ++number;
    }
    const std::string display = ":" + std::to_string(number);
    pid_t xvfb = spawn({"/usr/bin/Xvfb", display, "-screen", "0", "1280x720x24", "-nolisten",
                        "tcp"},
                       "");
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
    for (int i = 0; i < 100 && stat(socket.c_str(), &ignored) != 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const double still = hostCpuShare(display, {"--help-screen", "--freeze-at", "90"});
    const double moving = hostCpuShare(display, {"--help-screen"});
    stop(xvfb);
    if (still < 0 || moving < 0) {
        return 1;
    }
    std::printf("desktop host under Xvfb, %.0f s each: help screen still %.3f of a core, "
                "with its button breathing %.3f of a core\n",
                kMeasureSeconds, still, moving);
    printFigure("idle_screen_cpu_share", still, "ratio");
    return 0;
}
