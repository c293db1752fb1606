#include "qvos/core/qv_file.h"

#include <cstring>

#include "engine/platform/FileUtils.h"
#include "qvos/core/qv_damaged_file.h"
#include "qvos/core/qv_string.h"
#include "qvos/core/qv_zlib.h"

namespace {

constexpr const char* kResourceListName = "qvfiles.dat";
// The list names a few thousand files; anything inflating past this is not our list.
constexpr size_t kMaxResourceListSize = 64u << 20;

// Calls back with each non-empty line of the list, in order; true when the callback stopped it.
bool forEachLine(const std::string& text, const QvFileEnumCallback& callback) {
    if (!callback) {
        return false;
    }
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        if (end > start && callback(text.substr(start, end - start))) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

// Both caches hold GBK text, and an empty string means the engine has not given a directory yet.
std::string sResourceDir;
std::string sSaveDir;

// Unlike tolower, this does not depend on the C locale, and it leaves bytes of 0x80 and above
// unchanged.
char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

// [SECTION] Directories and paths

std::string qv_fileGetResourceDir() {
    // Once a directory is cached, later changes to the engine's search paths go unnoticed until
    // qv_fileResetCachedDirs is called.
    if (sResourceDir.empty()) {
        const auto& paths = engine::FileUtils::getInstance()->getSearchPaths();
        if (!paths.empty()) {
            sResourceDir = qv_utf8ToGbk(paths.front());
        }
    }
    return sResourceDir;
}

std::string qv_fileGetSaveDir() {
    if (sSaveDir.empty()) {
        sSaveDir = qv_utf8ToGbk(engine::FileUtils::getInstance()->getWritablePath());
    }
    return sSaveDir;
}

std::string qv_fileGetResourcePath(const std::string& name) {
    return qv_fileGetResourceDir() + name;
}

std::string qv_fileGetResourceFile(const std::string& name) {
    return qv_fileGetResourceDir() + name;
}

std::string qv_fileGetSavePath(const std::string& name) {
    return qv_fileGetSaveDir() + name;
}

void qv_fileResetCachedDirs() {
    sResourceDir.clear();
    sSaveDir.clear();
}

// [SECTION] Reading and writing

engine::Data qv_fileGetResourceData(const std::string& name) {
    return engine::FileUtils::getInstance()->getDataFromFile(
        qv_gbkToUtf8(qv_fileGetResourceFile(name)));
}

std::string qv_fileGetResourceString(const std::string& name) {
    const engine::Data data = qv_fileGetResourceData(name);
    // Returns early because a std::string must not be built from a null pointer.
    if (data.isNull()) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(data.getBytes()),
                       static_cast<size_t>(data.getSize()));
}

bool qv_fileWrite(const std::string& name, const void* bytes, size_t length) {
    // Null with length 0 is a valid request and writes an empty file; null with a length fails
    // before the target is touched.
    if (bytes == nullptr && length > 0) {
        return false;
    }
    const std::string content =
        length > 0 ? std::string(static_cast<const char*>(bytes), length) : std::string();
    // The std::string argument selects the string overload, so this does not call itself.
    return qv_fileWrite(name, content);
}

bool qv_fileWrite(const std::string& name, const engine::Data& data) {
    return qv_fileWrite(name, data.getBytes(),
                        data.getSize() > 0 ? static_cast<size_t>(data.getSize()) : 0);
}

bool qv_fileWrite(const std::string& name, const std::string& text) {
    auto* files = engine::FileUtils::getInstance();
    // The absolute-path test needs the engine's UTF-8 form, while a relative name is joined in
    // GBK, the encoding of the cached save directory, and the whole path is converted afterwards.
    const std::string utf8Name = qv_gbkToUtf8(name);
    const std::string target =
        files->isAbsolutePath(utf8Name) ? utf8Name : qv_gbkToUtf8(qv_fileGetSavePath(name));
    // Through a temporary file and a rename: a crash mid-write never leaves a truncated file.
    return files->writeStringToFile(text, target);
}

bool qv_fileIsSuffix(const std::string& name, const std::string& suffix) {
    // The size test also keeps the subtraction below from wrapping around. For "A.INI" and ".ini"
    // start is 5 - 4 = 1; a name equal to the suffix matches with start 0.
    if (suffix.size() < 2 || suffix[0] != '.' || name.size() < suffix.size()) {
        return false;
    }
    const size_t start = name.size() - suffix.size();
    for (size_t i = 0; i < suffix.size(); ++i) {
        if (asciiLower(name[start + i]) != asciiLower(suffix[i])) {
            return false;
        }
    }
    return true;
}

bool qv_fileIsDataEquals(const engine::Data& a, const engine::Data& b) {
    if (&a == &b || (a.isNull() && b.isNull())) {
        return true;
    }
    // Sizes come first so that memcmp never reads beyond the shorter buffer.
    return a.getSize() == b.getSize() &&
           std::memcmp(a.getBytes(), b.getBytes(), static_cast<size_t>(a.getSize())) == 0;
}

// [SECTION] Packaged resource list

bool qv_fileEnumResource(const QvFileEnumCallback& callback) {
    return qv_osEnumResources("", callback);
}

bool qv_osEnumResources(const std::string& directory, const QvFileEnumCallback& callback) {
    if (!directory.empty() && directory != ".") {
        return false;
    }
    const engine::Data list = qv_fileGetResourceData(kResourceListName);
    const size_t length = list.getSize() > 0 ? static_cast<size_t>(list.getSize()) : 0;
    const std::string text = qv_uncompressWhole(list.getBytes(), length, kMaxResourceListSize);
    // Without the list no sheet is registered and every picture goes missing: name the cause.
    if (length == 0) {
        qv_damagedFileReport(kResourceListName, "resource list missing: no packaged file is known");
    } else if (text.empty()) {
        qv_damagedFileReport(kResourceListName,
                             "resource list does not inflate: no packaged file is known");
    }
    return forEachLine(text, callback);
}

bool qv_fileEnumResourceList(const void* compressed, size_t length,
                             const QvFileEnumCallback& callback) {
    return forEachLine(qv_uncompressWhole(compressed, length, kMaxResourceListSize), callback);
}
