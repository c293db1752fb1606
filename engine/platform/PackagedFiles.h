#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Data.h"

namespace engine {

// Read-only files packed inside the application itself (on Android, the APK's assets), which
// have no path in the file system. FileUtils reaches them through search paths that begin with
// kPackagedPrefix; the rest of the engine sees ordinary full paths.
class PackagedFiles {
public:
    // A search path or full path that begins with this names a file inside the package:
    // "@assets/" is the package's root, "@assets/music/" one of its folders.
    static constexpr const char* kPackagedPrefix = "@assets/";

    virtual ~PackagedFiles() = default;

    // Names are package names: relative, '/'-separated, never starting with '/' or holding
    // "." or ".." components (see toPackageName).
    virtual bool isFile(const std::string& name) const = 0;
    virtual bool isDirectory(const std::string& name) const = 0;
    // The whole file; false when it is missing or cannot be read.
    virtual bool read(const std::string& name, Data& out) const = 0;
    // Size in bytes, or -1 when there is no such file.
    virtual std::int64_t size(const std::string& name) const = 0;

    // [SECTION] Path mapping
    // Whether the path names something inside the package.
    static bool isPackagedPath(const std::string& path);
    // The package name of a packaged path: the prefix removed, empty and "." components and
    // repeated or trailing slashes dropped. False for a path outside the package, one that
    // climbs with "..", or one holding a zero byte: such a name never reaches the package.
    static bool toPackageName(const std::string& path, std::string* name);
};

}  // namespace engine
