/*
 * Recognises paths into the application package and turns them into clean relative names, working
 * on the text alone.
 */
#include "engine/platform/PackagedFiles.h"

#include <cstring>

namespace engine {

bool PackagedFiles::isPackagedPath(const std::string& path) {
    // A path shorter than the prefix, such as "@assets", compares unequal.
    return path.compare(0, std::strlen(kPackagedPrefix), kPackagedPrefix) == 0;
}

bool PackagedFiles::toPackageName(const std::string& path, std::string* name) {
    if (!isPackagedPath(path) || path.find('\0') != std::string::npos) {
        return false;
    }
    std::string out;
    const size_t n = path.size();
    size_t start = std::strlen(kPackagedPrefix);
    // "@assets/music//./a.ogg" gives "music/a.ogg". A trailing slash leaves start equal to n: one
    // last empty part, then the loop ends.
    while (start <= n) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) {
            slash = n;
        }
        const std::string part = path.substr(start, slash - start);
        if (part == "..") {
            return false;
        }
        if (!part.empty() && part != ".") {
            if (!out.empty()) {
                out += '/';
            }
            out += part;
        }
        start = slash + 1;
    }
    *name = out;
    return true;
}

}  // namespace engine
