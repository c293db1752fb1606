#pragma once
// Where the framework's files live and how they are read, written and listed. Names, directories
// and paths are GBK byte strings here; they are converted to UTF-8 only where they reach the
// engine's FileUtils. The two directories are taken from the engine once and cached.

#include <cstddef>
#include <functional>
#include <string>

#include "engine/base/Data.h"

// Called with each listed path (GBK); returning true stops the listing.
using QvFileEnumCallback = std::function<bool(const std::string& path)>;

// [SECTION] Directories and paths
// The joins are plain concatenations: give names without a leading separator.

// The first engine search path (the packaged resource root). Empty, and not cached, while the
// engine has no search path.
std::string qv_fileGetResourceDir();
// The engine's writable directory, ending with a separator.
std::string qv_fileGetSaveDir();
std::string qv_fileGetResourcePath(const std::string& name);
std::string qv_fileGetResourceFile(const std::string& name);
std::string qv_fileGetSavePath(const std::string& name);
// Forgets both cached directories so the next call asks the engine again. For tests that
// change the engine's search paths or writable directory; the game never calls it.
void qv_fileResetCachedDirs();

// [SECTION] Reading and writing

// The whole resource file qv_fileGetResourceFile(name); empty when missing or unreadable.
engine::Data qv_fileGetResourceData(const std::string& name);
// The same bytes as a string of the same length (zero bytes kept).
std::string qv_fileGetResourceString(const std::string& name);

// Writes the bytes to `name` when the engine calls it an absolute path, otherwise to
// qv_fileGetSavePath(name). The bytes go to a temporary file beside the target that is renamed
// over it once complete, so the target is always either the old file or the whole new one.
// True only when every byte was written. No directory is created.
bool qv_fileWrite(const std::string& name, const void* bytes, size_t length);
bool qv_fileWrite(const std::string& name, const engine::Data& data);
bool qv_fileWrite(const std::string& name, const std::string& text);

// True when `suffix` is at least 2 characters, starts with '.', and ends `name` ignoring the
// case of ASCII letters (".ini" matches "A.INI"; "ini" matches nothing).
bool qv_fileIsSuffix(const std::string& name, const std::string& suffix);
// True for the same buffer or two null buffers, else when sizes and bytes are equal.
bool qv_fileIsDataEquals(const engine::Data& a, const engine::Data& b);

// [SECTION] Packaged resource list
// "qvfiles.dat" in the resource directory: a zlib-compressed text with one resource path per
// line (line feed separated); empty lines are skipped.

// Lists the packaged resources: qv_osEnumResources("", callback).
bool qv_fileEnumResource(const QvFileEnumCallback& callback);
// Only the root ("" or ".") can be listed; any other directory gives false without a call.
// Returns true when the callback stopped the listing, false at the end of the list (also when
// the list is missing or damaged).
bool qv_osEnumResources(const std::string& directory, const QvFileEnumCallback& callback);
// The same listing over a compressed list already in memory.
bool qv_fileEnumResourceList(const void* compressed, size_t length,
                             const QvFileEnumCallback& callback);
