#pragma once

#include <set>
#include <string>
#include <utility>

namespace pack {

// The resource folder being written: creates sub-folders as needed and remembers every file,
// which becomes the packaged resource list.
class ResourceWriter {
public:
    explicit ResourceWriter(std::string root) : root_(std::move(root)) {}
    // Writes `bytes` to root/relativePath; exits the tool on failure (a half-written pack must
    // not look finished). A path written twice is an error too.
    void write(const std::string& relativePath, const std::string& bytes);
    const std::set<std::string>& files() const { return files_; }
    const std::string& root() const { return root_; }

private:
    std::string root_;
    std::set<std::string> files_;
};

}  // namespace pack
