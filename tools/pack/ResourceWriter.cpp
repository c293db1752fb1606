/*
 * Writes each resource below the root folder, recording its path first so that a repeated path
 * stops the tool before the earlier file is truncated.
 */
#include "ResourceWriter.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace pack {

void ResourceWriter::write(const std::string& relativePath, const std::string& bytes) {
    if (!files_.insert(relativePath).second) {
        std::fprintf(stderr, "pack: \"%s\" written twice\n", relativePath.c_str());
        std::exit(1);
    }
    std::filesystem::path path = std::filesystem::path(root_) / relativePath;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Tested after close, so a failed open, write or final flush shows here.
    if (!out) {
        std::fprintf(stderr, "pack: cannot write \"%s\"\n", path.string().c_str());
        std::exit(1);
    }
}

}  // namespace pack
