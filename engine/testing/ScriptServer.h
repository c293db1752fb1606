#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

namespace engine {
namespace testing {

// A test server written as a Python script, run as a child process for the lifetime of this
// object. The script prints the port it listens on (127.0.0.1) as its first line of stdout and
// may print more lines for the test to read; it must exit when its stdin is closed.
class ScriptServer {
public:
    // Starts python3 on the script at `scriptPath`.
    explicit ScriptServer(const std::string& scriptPath);
    ~ScriptServer();
    ScriptServer(const ScriptServer&) = delete;
    ScriptServer& operator=(const ScriptServer&) = delete;

    // 0 when the script did not start or printed no port.
    int port() const { return port_; }
    std::string url(const std::string& path) const;

    // The next line the script prints, or empty when none comes within `limit`.
    std::string readLine(std::chrono::milliseconds limit = std::chrono::seconds(30));

private:
    pid_t pid_ = -1;
    int stdin_ = -1;
    int stdout_ = -1;
    int port_ = 0;
    std::string buffered_;
};

}  // namespace testing
}  // namespace engine
