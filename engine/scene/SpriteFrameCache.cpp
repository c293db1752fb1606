/*
 * Keeps sprite frames by name and fills itself from sheet files or ready-made dictionaries. A file
 * goes through its hook, path lookup, a check for earlier loading, parsing and texture loading
 * before loadFile turns its entries into frames. Two maps work together: frames_ holds a reference
 * to each frame along with the path of the sheet that supplied it, and loadedFiles_ lists the
 * names each sheet added. Removal by sheet needs both to agree, so a frame replaced from elsewhere
 * survives the removal of its first sheet.
 */
#include "engine/scene/SpriteFrameCache.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

namespace {

SpriteFrameCache* gInstance = nullptr;
SpriteFramePlistHook gPlistHook;
SpriteFramePlistTextureHook gPlistTextureHook;
// True while a hook runs, so that a hook that asks the cache for a sheet does not recurse.
bool gInHook = false;

// Runs a hook unless one is running already. A copy runs, as the hook may replace itself.
template <typename Hook, typename... Args>
void runHook(const Hook& hook, const Args&... args) {
    // A hook requested while another runs is dropped, not queued; the sheet load that asked for it
    // still goes ahead.
    if (!hook || gInHook) {
        return;
    }
    Hook copy = hook;
    gInHook = true;
    copy(args...);
    gInHook = false;
}

void warn(const std::string& text) {
    std::fprintf(stderr, "SpriteFrameCache: %s\n", text.c_str());
}

// Reads the numbers of a sheet's geometry text ("{x,y}", "{{x,y},{w,h}}") in order. Braces,
// commas and blanks separate them; anything else, or a count other than `count`, fails.
bool parseNumbers(const std::string& text, float* out, int count) {
    // "{{2,4},{30,40}}" with count 4 yields 2, 4, 30, 40. Brace nesting is not checked, and on
    // failure `out` may already hold the numbers read so far.
    int found = 0;
    const char* p = text.c_str();
    while (*p) {
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t') {
            ++p;
            continue;
        }
        // Checked before reading, so a surplus number fails instead of being written past the end
        // of `out`.
        if (found == count) {
            return false;
        }
        char* end = nullptr;
        // strtod sets errno on a range error but does not clear it on success, so an old value
        // would be mistaken for a failure.
        errno = 0;
        double value = std::strtod(p, &end);
        // Finding no number leaves `end` at `p`, which catches stray text. strtod also accepts
        // "inf" and "nan", hence the finiteness test.
        if (end == p || errno == ERANGE || !std::isfinite(value)) {
            return false;
        }
        out[found++] = static_cast<float>(value);
        p = end;
    }
    return found == count;
}

const Value& lookup(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    // Returns a reference, either into the map or to the shared null value, so a result must not
    // be kept longer than the map.
    return it == map.end() ? Value::Null : it->second;
}

std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    // The slash is kept so that a file name can be appended directly: "sheets/ui.plist" gives
    // "sheets/", and a bare name gives an empty string.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The sheet's own texture: its metadata's file name beside the plist, or the plist's name
// with ".png" for its extension.
std::string defaultTexturePath(const std::string& plistPath, const ValueMap& sheet) {
    const std::string named =
        lookup(lookup(sheet, "metadata").asValueMap(), "textureFileName").asString();
    if (!named.empty()) {
        return FileUtils::getInstance()->isAbsolutePath(named) ? named
                                                               : folderOf(plistPath) + named;
    }
    size_t slash = plistPath.find_last_of('/');
    size_t dot = plistPath.find_last_of('.');
    // A dot before the last slash belongs to a folder, not to an extension: "ui.v2/sheet" becomes
    // "ui.v2/sheet.png", while "a/ui.plist" becomes "a/ui.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return plistPath + ".png";
    }
    return plistPath.substr(0, dot) + ".png";
}

Texture2D* loadTexture(const std::string& path) {
    TextureCache* cache = Director::getInstance().getTextureCache();
    return cache ? cache->addImage(path) : nullptr;
}

}  // namespace

// [SECTION] Sheet frames

bool readSpriteSheetFrame(const ValueMap& entry, int format, Rect* rect, bool* rotated,
                          Vec2* offset, Size* originalSize) {
    *rotated = false;
    // Format 0 keeps each number under its own key and has no rotation, so `rotated` stays false.
    // Formats 1 and 2 pack the numbers into text, and only 2 reads a rotation flag.
    if (format == 0) {
        *rect = Rect{lookup(entry, "x").asFloat(), lookup(entry, "y").asFloat(),
                     lookup(entry, "width").asFloat(), lookup(entry, "height").asFloat()};
        *offset = Vec2{lookup(entry, "offsetX").asFloat(), lookup(entry, "offsetY").asFloat()};
        *originalSize = Size{static_cast<float>(std::abs(lookup(entry, "originalWidth").asInt())),
                             static_cast<float>(std::abs(lookup(entry, "originalHeight").asInt()))};
        return true;
    }
    if (format != 1 && format != 2) {
        return false;
    }
    // Parsed into local arrays first, so a malformed entry leaves the caller's rectangle, offset
    // and size untouched.
    float r[4];
    float o[2];
    float s[2];
    if (!parseNumbers(lookup(entry, "frame").asString(), r, 4) ||
        !parseNumbers(lookup(entry, "offset").asString(), o, 2) ||
        !parseNumbers(lookup(entry, "sourceSize").asString(), s, 2)) {
        return false;
    }
    *rect = Rect{r[0], r[1], r[2], r[3]};
    *offset = Vec2{o[0], o[1]};
    *originalSize = Size{std::fabs(s[0]), std::fabs(s[1])};
    // "sourceColorRect" (where the trimmed part sat on the canvas) says nothing the offset
    // does not already say, so it is accepted and not read.
    if (format == 2) {
        *rotated = lookup(entry, "rotated").asBool();
    }
    return true;
}

// [SECTION] Hooks

void setSpriteFramePlistHook(SpriteFramePlistHook hook) {
    // Replaces the previous hook; an empty one switches it off, since runHook tests before
    // calling.
    gPlistHook = std::move(hook);
}

void setSpriteFramePlistTextureHook(SpriteFramePlistTextureHook hook) {
    gPlistTextureHook = std::move(hook);
}

// [SECTION] Instance

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!gInstance) {
        gInstance = new SpriteFrameCache();
    }
    return gInstance;
}

void SpriteFrameCache::destroyInstance() {
    SpriteFrameCache* cache = gInstance;
    // Cleared before the delete, so code reached from the destructor cannot get the dying cache
    // through getInstance. The next getInstance call after this starts with an empty one.
    gInstance = nullptr;
    delete cache;
}

SpriteFrameCache::~SpriteFrameCache() {
    removeSpriteFrames();
}

// [SECTION] Adding frames from sheets

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    // The hook runs before the check for earlier loading, so it is called even for a sheet that is
    // already in the cache.
    runHook(gPlistHook, plist);
    // An empty texture name with a null texture tells the loader to work out the texture from the
    // sheet itself.
    addSpriteFramesWithFileContent(plist, std::string(), nullptr);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist,
                                               const std::string& textureFile) {
    runHook(gPlistTextureHook, plist, textureFile);
    addSpriteFramesWithFileContent(plist, textureFile, nullptr);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    if (!texture) {
        return;
    }
    const std::string& textureFile = texture->getSourceFile();
    // A texture with no source file has no name to pass on, so the hook that takes only the plist
    // runs instead.
    if (textureFile.empty()) {
        runHook(gPlistHook, plist);
    } else {
        runHook(gPlistTextureHook, plist, textureFile);
    }
    addSpriteFramesWithFileContent(plist, textureFile, texture);
}

void SpriteFrameCache::addSpriteFramesWithFileContent(const std::string& plist,
                                                      const std::string& textureFile,
                                                      Texture2D* texture) {
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(plist);
    if (fullPath.empty()) {
        warn("sheet not found: " + plist);
        return;
    }
    // Keyed by the resolved path, so different spellings of one file count as the same sheet. A
    // second request keeps the existing frames, even if it names another texture.
    if (loadedFiles_.count(fullPath)) {
        return;
    }
    std::string error;
    ValueMap sheet = files->getValueMapFromFile(fullPath, &error);
    // A sheet that parses to an empty map is handled like one that could not be read.
    if (sheet.empty()) {
        warn("cannot read " + plist + ": " + error);
        return;
    }
    if (!texture) {
        const std::string path =
            textureFile.empty() ? defaultTexturePath(fullPath, sheet) : textureFile;
        texture = loadTexture(path);
        if (!texture) {
            warn("texture " + path + " of " + plist + " cannot be loaded");
            // Leaves before loadFile, so the sheet is not recorded as loaded and a later call
            // tries again.
            return;
        }
    }
    loadFile(fullPath, sheet, texture);
}

void SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& sheet, Texture2D* texture) {
    if (texture) {
        // The empty path marks these frames as belonging to no file, so removeSpriteFramesFromFile
        // does not touch them.
        loadFile(std::string(), sheet, texture);
    }
}

void SpriteFrameCache::loadFile(const std::string& fullPath, const ValueMap& sheet,
                                Texture2D* texture) {
    const int format = lookup(lookup(sheet, "metadata").asValueMap(), "format").asInt();
    std::vector<std::string> names;
    for (const auto& item : lookup(sheet, "frames").asValueMap()) {
        Rect rect;
        bool rotated = false;
        Vec2 offset;
        Size originalSize;
        if (!readSpriteSheetFrame(item.second.asValueMap(), format, &rect, &rotated, &offset,
                                  &originalSize)) {
            // One malformed entry does not stop the sheet; it is passed over and its name is not
            // recorded.
            continue;
        }
        // A name already in the cache is taken over: the new frame replaces the old one and this
        // sheet becomes its supplier.
        addEntry(SpriteFrame::createWithTexture(texture, rect, rotated, offset, originalSize),
                 item.first, fullPath);
        names.push_back(item.first);
    }
    if (!fullPath.empty()) {
        loadedFiles_[fullPath] = std::move(names);
    }
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(plist);
    return !fullPath.empty() && loadedFiles_.count(fullPath) > 0;
}

// [SECTION] Single frames

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) {
        addEntry(frame, name, std::string());
    }
}

void SpriteFrameCache::addEntry(SpriteFrame* frame, const std::string& name,
                                const std::string& file) {
    Entry& entry = frames_[name];
    assignRetained(entry.frame, frame);
    // Records the latest supplier, empty for a frame added singly; removal by sheet compares
    // against this.
    entry.file = file;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    // The cache keeps ownership, so a caller that needs the frame beyond its removal must retain
    // it.
    return it == frames_.end() ? nullptr : it->second.frame;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = frames_.find(name);
    if (it != frames_.end()) {
        // Saved first because erasing invalidates the iterator. The release comes last, when the
        // map no longer holds the pointer.
        SpriteFrame* frame = it->second.frame;
        frames_.erase(it);
        frame->release();
    }
}

void SpriteFrameCache::removeSpriteFrames() {
    std::unordered_map<std::string, Entry> frames;
    // Both maps are emptied before any frame is released, so nothing reached by a release finds a
    // half-cleared cache. Clearing loadedFiles_ also lets the same sheets be loaded again.
    frames.swap(frames_);
    loadedFiles_.clear();
    for (auto& item : frames) {
        item.second.frame->release();
    }
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(plist);
    auto file = loadedFiles_.find(fullPath);
    if (fullPath.empty() || file == loadedFiles_.end()) {
        return;
    }
    for (const std::string& name : file->second) {
        auto it = frames_.find(name);
        // If a.plist and then b.plist both supply "hero", the entry carries the path of b.plist,
        // so removing a.plist leaves it alone. Names already removed singly are passed over.
        if (it != frames_.end() && it->second.file == fullPath) {
            SpriteFrame* frame = it->second.frame;
            frames_.erase(it);
            frame->release();
        }
    }
    loadedFiles_.erase(file);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = frames_.begin(); it != frames_.end();) {
        // A count of 1 means the cache holds the only reference; a sprite showing the frame has
        // its own and so keeps it here.
        if (it->second.frame->getReferenceCount() == 1) {
            SpriteFrame* frame = it->second.frame;
            // erase returns the next entry, which keeps the loop valid while removing.
            it = frames_.erase(it);
            frame->release();
        } else {
            ++it;
        }
    }
}

}  // namespace engine
