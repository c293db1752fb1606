/*
 * Turns resource names into full paths, reads and parses the files found there, and replaces files
 * on disk through a temporary copy. Lookups for reading start in fullPathForFilename, whose result
 * is either a path on disk or a packaged path; the latter is answered by the installed package
 * instead of the OS. The property list readers build on getDataFromFile, and both public write
 * methods end in writeBytes. The search list, the writable override and the package are the state
 * shared between calls, so search paths and package must be set before resources that depend on
 * them are looked up.
 */
#include "engine/platform/FileUtils.h"

#include <limits.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/base/PlistReader.h"
#include "engine/platform/DamagedFile.h"

namespace engine {

namespace {

FileUtils* gInstance = nullptr;

// A zero byte would silently cut the name short at the OS boundary and name another file.
bool isUsablePath(const std::string& path) {
    return !path.empty() && path.find('\0') == std::string::npos;
}

// stat follows symbolic links, so a link to a regular file counts as one, while a folder, a device
// or a dangling link does not.
bool isRegularFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string withTrailingSlash(std::string path) {
    if (path.empty()) {
        return "./";
    }
    if (path.back() != '/') {
        path.push_back('/');
    }
    return path;
}

// mkdir -p: creates each missing component in turn.
bool makeDirectories(const std::string& path) {
    if (!isUsablePath(path)) {
        return false;
    }
    // The search starts at index 1 so that the leading '/' of an absolute path is not taken for an
    // empty component. For "/a/b" the loop makes "/a" and the call after it makes "/a/b".
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        std::string prefix = path.substr(0, slash);
        if (prefix.back() == '/') {
            continue;  // "a//b"
        }
        // EEXIST is the normal case for parents that are already there, and also covers another
        // process creating the folder at the same moment.
        if (mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) {
            return false;
        }
    }
    if (mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) {
        return false;
    }
    // EEXIST is also what mkdir gives when a plain file has this name, so only this test proves
    // that a folder is there.
    return isDirectory(path);
}

// Reads the whole file into a block from malloc; false when it cannot be opened or read or
// is not a regular file. An empty file gives a null block and size 0.
bool readWholeFile(const std::string& path, unsigned char** block, size_t* size) {
    *block = nullptr;
    *size = 0;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat st;
    // Checked on the open descriptor rather than on the path, so the file tested is the very one
    // that is read.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return false;
    }
    // The size from fstat is only a hint: the file may change while it is read.
    size_t capacity = st.st_size > 0 ? static_cast<size_t>(st.st_size) + 1 : 4096;
    // The spare byte lets an unchanged file finish without growing the block: for 10 bytes the
    // capacity is 11, the first read can take all 10 and the next, with 1 byte of room, returns 0.
    // Files that give no size start at 4096.
    auto* buffer = static_cast<unsigned char*>(std::malloc(capacity));
    if (buffer == nullptr) {
        close(fd);
        return false;
    }
    size_t used = 0;
    for (;;) {
        // Growing before the read keeps the requested count above zero; a read of 0 bytes would
        // return 0 and pass for the end of the file.
        if (used == capacity) {
            size_t bigger = capacity * 2;
            auto* grown = static_cast<unsigned char*>(std::realloc(buffer, bigger));
            // A failed realloc leaves the old block allocated, so it still has to be freed here.
            if (grown == nullptr) {
                std::free(buffer);
                close(fd);
                return false;
            }
            buffer = grown;
            capacity = bigger;
        }
        ssize_t n = read(fd, buffer + used, capacity - used);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            std::free(buffer);
            close(fd);
            return false;
        }
        if (n == 0) {
            break;
        }
        used += static_cast<size_t>(n);
    }
    close(fd);
    if (used == 0) {
        std::free(buffer);
        return true;
    }
    *block = buffer;
    *size = used;
    // From here on the block belongs to the caller and has to be released with free.
    return true;
}

// write may take fewer bytes than it was offered, so the loop moves on by what was accepted and
// repeats a call that a signal interrupted.
bool writeAll(int fd, const unsigned char* bytes, size_t size) {
    while (size > 0) {
        ssize_t n = write(fd, bytes, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// "/a/b" gives "/a", "/b" gives "/", and a bare "b" gives ".", so the result can be opened as a
// folder in each case.
std::string parentDirectory(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The home folder from the environment, else from the password database.
std::string homeDirectory() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return home;
    }
    const passwd* entry = getpwuid(getuid());
    if (entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] != '\0') {
        return entry->pw_dir;
    }
    return std::string();
}

}  // namespace

// Created on first use without a lock, which is enough because the class is used from the main
// thread only.
FileUtils* FileUtils::getInstance() {
    if (gInstance == nullptr) {
        gInstance = new FileUtils();
    }
    return gInstance;
}

void FileUtils::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

// [SECTION] Search paths

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    for (const std::string& path : paths) {
        addSearchPath(path);
    }
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string entry = path;
    // Packaged paths count as absolute and are not joined to the working directory. With "/home/u"
    // as that directory, "res" becomes "/home/u/res/", and both "" and "." become "/home/u/".
    if (!isAbsolutePath(entry)) {
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof cwd)) {
            std::string base = withTrailingSlash(cwd);
            entry = (entry.empty() || entry == "." || entry == "./") ? base : base + entry;
        }
    }
    // The slash lets lookups simply append the name to the root, and makes "/res" and "/res/"
    // compare equal in the duplicate test below.
    entry = withTrailingSlash(entry);
    // An entry already in the list keeps its position, even when front is set.
    if (std::find(searchPaths_.begin(), searchPaths_.end(), entry) != searchPaths_.end()) {
        return;
    }
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), std::move(entry));
    } else {
        searchPaths_.push_back(std::move(entry));
    }
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (!isUsablePath(filename)) {
        return std::string();
    }
    if (isAbsolutePath(filename)) {
        return isRegularFileAt(filename) ? filename : std::string();
    }
    // The order of the list is the priority: a file under an earlier root hides one of the same
    // name under a later root.
    for (const std::string& root : searchPaths_) {
        std::string candidate = root + filename;
        if (isRegularFileAt(candidate)) {
            return candidate;
        }
    }
    return std::string();
}

bool FileUtils::isAbsolutePath(const std::string& path) const {
    return (!path.empty() && path[0] == '/') || PackagedFiles::isPackagedPath(path);
}

bool FileUtils::isRegularFileAt(const std::string& path) const {
    if (!PackagedFiles::isPackagedPath(path)) {
        return isRegularFile(path);
    }
    std::string name;
    // With no package installed this is false for each packaged path, so such search paths are
    // passed over and the lookup goes on to the next root.
    return packaged_ && PackagedFiles::toPackageName(path, &name) && packaged_->isFile(name);
}

bool FileUtils::isDirectoryAt(const std::string& path) const {
    if (!PackagedFiles::isPackagedPath(path)) {
        return isDirectory(path);
    }
    std::string name;
    return packaged_ && PackagedFiles::toPackageName(path, &name) && packaged_->isDirectory(name);
}

bool FileUtils::isFileExist(const std::string& filename) const {
    return !fullPathForFilename(filename).empty();
}

bool FileUtils::isDirectoryExist(const std::string& dirPath) const {
    if (!isUsablePath(dirPath)) {
        return false;
    }
    if (isAbsolutePath(dirPath)) {
        return isDirectoryAt(dirPath);
    }
    // Unlike the file lookup this only answers yes or no; it does not tell which root holds the
    // folder.
    return std::any_of(searchPaths_.begin(), searchPaths_.end(),
                       [&](const std::string& root) { return isDirectoryAt(root + dirPath); });
}

// The package is read-only: the operations that change files refuse its paths, which would
// otherwise name a folder "@assets" in the working directory.
bool FileUtils::createDirectory(const std::string& dirPath) {
    return !PackagedFiles::isPackagedPath(dirPath) && makeDirectories(dirPath);
}

bool FileUtils::removeFile(const std::string& filePath) {
    return isUsablePath(filePath) && !PackagedFiles::isPackagedPath(filePath) &&
           unlink(filePath.c_str()) == 0;
}

bool FileUtils::renameFile(const std::string& oldPath, const std::string& newPath) {
    return isUsablePath(oldPath) && isUsablePath(newPath) &&
           !PackagedFiles::isPackagedPath(oldPath) && !PackagedFiles::isPackagedPath(newPath) &&
           rename(oldPath.c_str(), newPath.c_str()) == 0;
}

std::int64_t FileUtils::getFileSize(const std::string& filename) const {
    std::string path = fullPathForFilename(filename);
    std::string name;
    // The lookup may have found the file through a packaged search path even if the name given was
    // relative, so the full path decides where the size comes from.
    if (PackagedFiles::toPackageName(path, &name)) {
        return packaged_ ? packaged_->size(name) : -1;
    }
    struct stat st;
    if (path.empty() || stat(path.c_str(), &st) != 0) {
        return -1;
    }
    return static_cast<std::int64_t>(st.st_size);
}

// [SECTION] Packaged files

void FileUtils::setPackagedFiles(std::unique_ptr<PackagedFiles> files) {
    packaged_ = std::move(files);
}

// [SECTION] Writable folder

std::string FileUtils::getWritablePath() const {
    // Each source is tried only while path is still empty. Nothing is cached: the environment is
    // read and the folder is created again on each call, so a changed variable or a deleted folder
    // is picked up.
    std::string path = writablePath_;
    if (path.empty()) {
        const char* overridden = std::getenv("ZORBLIX_WRITABLE_DIR");
        if (overridden != nullptr && overridden[0] != '\0') {
            path = overridden;
        }
    }
    if (path.empty()) {
        // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
        const char* xdg = std::getenv("XDG_DATA_HOME");
        if (xdg != nullptr && xdg[0] == '/') {
            path = withTrailingSlash(xdg) + "zorblix";
        } else {
            std::string home = homeDirectory();
            if (!home.empty()) {
                path = withTrailingSlash(home) + ".local/share/zorblix";
            }
        }
    }
    // If no source gave a folder, path is still empty here and turns into "./".
    path = withTrailingSlash(path);
    // Best effort: a folder that cannot be made shows up as failed writes later.
    makeDirectories(path);
    return path;
}

void FileUtils::setWritablePath(const std::string& path) {
    // The empty string has to stay empty, because withTrailingSlash would make it "./" and that
    // would count as an override.
    writablePath_ = path.empty() ? std::string() : withTrailingSlash(path);
}

// [SECTION] Reading and writing

Data FileUtils::getDataFromFile(const std::string& filename) const {
    Data data;
    std::string path = fullPathForFilename(filename);
    std::string name;
    if (PackagedFiles::toPackageName(path, &name)) {
        // Clearing after a failed read keeps bytes from an incomplete read away from the caller,
        // who sees empty data just as for a missing file.
        if (packaged_ && !packaged_->read(name, data)) {
            data.clear();
        }
        return data;
    }
    unsigned char* block = nullptr;
    size_t size = 0;
    if (!path.empty() && readWholeFile(path, &block, &size)) {
        data.fastSet(block, static_cast<ssize_t>(size));
    }
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    Data data = getDataFromFile(filename);
    if (data.isNull()) {
        return std::string();
    }
    return std::string(reinterpret_cast<const char*>(data.getBytes()),
                       static_cast<size_t>(data.getSize()));
}

ValueMap FileUtils::getValueMapFromFile(const std::string& filename, std::string* error) const {
    Data data = getDataFromFile(filename);
    // A file that cannot be read sets the message but is not reported as damaged; only content
    // that fails to parse is.
    if (data.isNull()) {
        if (error != nullptr) {
            *error = "cannot read \"" + filename + "\"";
        }
        return ValueMap();
    }
    // The message goes into a local string first because the damage report needs it even when the
    // caller passed no error pointer.
    std::string parseError;
    ValueMap map =
        PlistReader::readMap(data.getBytes(), static_cast<size_t>(data.getSize()), &parseError);
    if (!parseError.empty()) {
        // Reporting under the full path makes different names for one file count as a single
        // damaged file. The given name is the fallback if the file can no longer be found.
        const std::string fullPath = fullPathForFilename(filename);
        reportDamagedFile(fullPath.empty() ? filename : fullPath, parseError);
    }
    // After a successful parse this stores an empty string, which wipes any message left from an
    // earlier call.
    if (error != nullptr) {
        *error = parseError;
    }
    return map;
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& filename,
                                              std::string* error) const {
    Data data = getDataFromFile(filename);
    if (data.isNull()) {
        if (error != nullptr) {
            *error = "cannot read \"" + filename + "\"";
        }
        return ValueVector();
    }
    return PlistReader::readVector(data.getBytes(), static_cast<size_t>(data.getSize()), error);
}

ValueMap FileUtils::getValueMapFromData(const char* bytes, std::size_t size,
                                        std::string* error) const {
    return PlistReader::readMap(bytes, size, error);
}

bool FileUtils::writeStringToFile(const std::string& content, const std::string& fullPath) {
    return writeBytes(reinterpret_cast<const unsigned char*>(content.data()), content.size(),
                      fullPath);
}

bool FileUtils::writeDataToFile(const Data& data, const std::string& fullPath) {
    return writeBytes(data.getBytes(), static_cast<size_t>(data.getSize()), fullPath);
}

bool FileUtils::writeBytes(const unsigned char* bytes, std::size_t size,
                           const std::string& fullPath) {
    // A path ending in '/' names a folder and cannot be the target of the rename.
    if (!isUsablePath(fullPath) || fullPath.back() == '/' ||
        PackagedFiles::isPackagedPath(fullPath)) {
        return false;
    }
    // The temporary file sits in the target's folder so that the final rename stays on one
    // file system and is atomic. O_EXCL with a fresh name keeps two writers apart.
    static unsigned long counter = 0;
    std::string temp;
    int fd = -1;
    // A name that is taken moves on to the next counter value, as from "a.plist.tmp-42-7" to
    // "a.plist.tmp-42-8". Other errors, such as a missing folder, would not go away with a new
    // name and end the attempt at once.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = fullPath + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            return false;
        }
    }
    if (fd < 0) {
        return false;
    }
    // The contents must reach the disk before the rename; otherwise a power loss could leave the
    // new name pointing at incomplete data.
    bool ok = writeAll(fd, bytes, size) && fsync(fd) == 0;
    // close stands first in the expression so that the descriptor is closed even when writing
    // failed, and an error that only shows up on close still counts.
    ok = close(fd) == 0 && ok;
    // Until this rename succeeds the target has not been touched, so removing the temporary file
    // is all the cleanup a failure needs.
    if (!ok || rename(temp.c_str(), fullPath.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable; the data is already safe, so a failure here is not
    // reported as a failed write.
    int dir = open(parentDirectory(fullPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}

}  // namespace engine
