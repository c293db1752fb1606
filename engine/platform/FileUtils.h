#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Data.h"
#include "engine/base/Value.h"
#include "engine/platform/PackagedFiles.h"

namespace engine {

// The engine's one door to the file system: finds read-only resources through an ordered list
// of search paths, knows the per-user writable folder, reads files whole and writes them
// atomically. Paths are UTF-8 byte strings handed to the OS unchanged. Files packed inside the
// application (PackagedFiles) are found through search paths that begin with
// PackagedFiles::kPackagedPrefix and read like any other; they cannot be written. Main thread
// only.
class FileUtils {
public:
    static FileUtils* getInstance();
    // Deletes the instance; the next getInstance() starts from defaults (tests use this).
    static void destroyInstance();

    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

    // [SECTION] Search paths
    // Each entry is kept with a trailing '/' and duplicates are dropped (the first stays);
    // the first entry is the resource root. Relative entries (and an empty one, which stands
    // for the working directory) are made absolute against the working directory when added,
    // so a path built from the resource root resolves on its own later.
    void setSearchPaths(const std::vector<std::string>& paths);
    // Appends (or, with front, prepends) one entry unless it is already in the list.
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // An absolute name is returned unchanged when a regular file exists there; a relative one
    // is joined to each search path in order and the first regular file found is returned.
    // Empty when nothing is found (also for names holding a zero byte).
    std::string fullPathForFilename(const std::string& filename) const;
    bool isAbsolutePath(const std::string& path) const;
    // Whether fullPathForFilename would find the file.
    bool isFileExist(const std::string& filename) const;
    // An absolute path is tested as it is, a relative one through the search paths.
    bool isDirectoryExist(const std::string& dirPath) const;
    // Creates the directory and any missing parents; true when it exists afterwards.
    bool createDirectory(const std::string& dirPath);
    // These two take paths as they are, never through the search paths.
    bool removeFile(const std::string& filePath);
    // Replaces newPath if it exists (rename(2)); both must be on one file system.
    bool renameFile(const std::string& oldPath, const std::string& newPath);
    // Size in bytes of the file found for the name, or -1.
    std::int64_t getFileSize(const std::string& filename) const;

    // [SECTION] Packaged files
    // Installs the files packed inside the application (the host does this first thing);
    // null removes them, and packaged paths then name nothing.
    void setPackagedFiles(std::unique_ptr<PackagedFiles> files);
    const PackagedFiles* getPackagedFiles() const { return packaged_.get(); }

    // [SECTION] Writable folder
    // Where the game may write, always ending with '/', created if missing. Chosen in this
    // order: setWritablePath(); the environment variable ZORBLIX_WRITABLE_DIR;
    // $XDG_DATA_HOME/zorblix/ (when absolute); $HOME/.local/share/zorblix/; "./".
    std::string getWritablePath() const;
    // An empty path removes the override.
    void setWritablePath(const std::string& path);

    // [SECTION] Reading and writing
    // The whole file found for the name; empty when it is missing or unreadable.
    Data getDataFromFile(const std::string& filename) const;
    // The same bytes as a string (zero bytes kept).
    std::string getStringFromFile(const std::string& filename) const;
    // Property lists (PlistReader): the root dict or array of the file found for the name, or
    // of the bytes given; empty with a message in *error when missing or malformed. A file that
    // exists but does not parse as a dictionary is reported as damaged (DamagedFile.h).
    ValueMap getValueMapFromFile(const std::string& filename, std::string* error = nullptr) const;
    ValueVector getValueVectorFromFile(const std::string& filename,
                                       std::string* error = nullptr) const;
    ValueMap getValueMapFromData(const char* bytes, std::size_t size,
                                 std::string* error = nullptr) const;

    // Writes all bytes to a temporary file next to fullPath, flushes it to disk and renames it
    // over fullPath, so that the file is either the old one or the complete new one even if
    // the process dies. True only when every step succeeded; on failure nothing is left
    // behind and an existing file is untouched. The folder must exist.
    bool writeStringToFile(const std::string& content, const std::string& fullPath);
    bool writeDataToFile(const Data& data, const std::string& fullPath);

private:
    FileUtils() = default;
    ~FileUtils() = default;

    bool writeBytes(const unsigned char* bytes, std::size_t size, const std::string& fullPath);
    // What exists at a full path, the package's files included.
    bool isRegularFileAt(const std::string& path) const;
    bool isDirectoryAt(const std::string& path) const;

    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    std::unique_ptr<PackagedFiles> packaged_;
};

}  // namespace engine
