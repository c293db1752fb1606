/*
 * Starts a Python script with its stdin and stdout joined to two pipes, and takes the first line
 * it prints as its port. Later output is read line by line through the same buffer. Destruction
 * closes the script's stdin, sends SIGTERM and waits for it to exit.
 */
#include "engine/testing/ScriptServer.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char** environ;

namespace engine {
namespace testing {

ScriptServer::ScriptServer(const std::string& scriptPath) {
    int in[2];
    int out[2];
    if (pipe(in) != 0) {
        return;
    }
    if (pipe(out) != 0) {
        close(in[0]);
        close(in[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // If the child kept the write end of its own stdin, it would never see end of file when the
    // parent closes its copy.
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv{const_cast<char*>("python3"), const_cast<char*>(scriptPath.c_str()),
                            nullptr};
    if (posix_spawnp(&pid_, "python3", &actions, nullptr, argv.data(), environ) != 0) {
        pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    // Only the child should hold this write end, so that readLine() sees end of file once the
    // child is gone.
    close(out[1]);
    stdin_ = in[1];
    stdout_ = out[0];
    const std::string line = readLine();
    port_ = line.empty() ? 0 : std::stoi(line);
}

ScriptServer::~ScriptServer() {
    if (stdin_ >= 0) {
        close(stdin_);
    }
    // The check matters: kill() with -1 would signal every process it may reach. waitpid() then
    // reaps the child so that no zombie stays.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    if (stdout_ >= 0) {
        close(stdout_);
    }
}

std::string ScriptServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

// Text after the newline stays buffered: if "8080\nready\n" arrives at once, this call returns
// "8080" and the next "ready". The deadline is fixed at the start, so output in small pieces can't
// stretch the wait.
std::string ScriptServer::readLine(std::chrono::milliseconds limit) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + limit;
    for (;;) {
        const auto end = buffered_.find('\n');
        if (end != std::string::npos) {
            std::string line = buffered_.substr(0, end);
            buffered_.erase(0, end + 1);
            return line;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd p{stdout_, POLLIN, 0};
        // A negative timeout would make poll() wait without end, so a passed deadline is caught
        // first.
        if (stdout_ < 0 || left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) {
            return {};
        }
        char chunk[512];
        const ssize_t n = read(stdout_, chunk, sizeof chunk);
        if (n <= 0) {
            return {};
        }
        buffered_.append(chunk, static_cast<size_t>(n));
    }
}

}  // namespace testing
}  // namespace engine
