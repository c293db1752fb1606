#pragma once

#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"

namespace engine {

class SpriteFrame;
class Texture2D;

// [SECTION] Sheet-loading hooks
// The framework keeps its own registry of every sheet the engine loads. The cache calls the
// plist hook each time frames are requested from a property-list file without a texture file
// (`addSpriteFramesWithFile(plist)`), and the texture hook when a texture is given too
// (`addSpriteFramesWithFile(plist, textureFile)`, or a Texture2D that came from a file; one
// made from memory counts as no texture file). Each request calls exactly one hook once,
// before the cache reads the file, with the names as the caller passed them; it is called
// again for a file that is already loaded (the framework has its own bookkeeping). A request
// made from inside a hook does not call the hooks again. An empty function removes a hook.
using SpriteFramePlistHook = std::function<void(const std::string& plist)>;
using SpriteFramePlistTextureHook =
    std::function<void(const std::string& plist, const std::string& texture)>;
void setSpriteFramePlistHook(SpriteFramePlistHook hook);
void setSpriteFramePlistTextureHook(SpriteFramePlistTextureHook hook);

// [SECTION] Sheet frames
// The geometry of one entry of a sheet's "frames" in the given format (see below): its
// rectangle in the texture, rotation, trimming offset and untrimmed size. False when the format
// is not 0, 1 or 2 or the geometry text is unreadable. Shared with the framework's own sheet
// registry, so both read a sheet by one rule.
bool readSpriteSheetFrame(const ValueMap& entry, int format, Rect* rect, bool* rotated,
                          Vec2* offset, Size* originalSize);

// The sprite frames of the game by name, filled from sprite-sheet property lists (formats 0,
// 1 and 2) or one by one. Frames are retained while cached. Main thread only.
//
// Sheet layout: a root dictionary with "frames" (frame name → frame dictionary) and an
// optional "metadata" dictionary ("format", default 0; "textureFileName"). Format 0 frames
// carry "x", "y", "width", "height", "offsetX", "offsetY", "originalWidth", "originalHeight";
// formats 1 and 2 carry "frame" ("{{x,y},{w,h}}"), "offset" ("{x,y}") and "sourceSize"
// ("{w,h}"), and format 2 also "rotated". Frames of other formats, or with unreadable
// rectangle text, are skipped.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    // Deletes the instance and every frame it holds (tests, and teardown of the director).
    static void destroyInstance();

    SpriteFrameCache() = default;
    virtual ~SpriteFrameCache();
    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

    // [SECTION] Adding frames from sheets
    // The texture is "textureFileName" of the metadata, taken relative to the plist's folder,
    // or else the plist's own name with ".png" for its extension.
    void addSpriteFramesWithFile(const std::string& plist);
    // The texture file is found through the search paths as it is given.
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    // Nothing happens for a null texture.
    void addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    // Frames of an already-read sheet dictionary; no hook, and no file is marked loaded.
    void addSpriteFramesWithDictionary(const ValueMap& sheet, Texture2D* texture);
    // Whether frames were added from the file (found through the search paths) and not
    // removed since.
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    // [SECTION] Single frames
    // Retains the frame; replaces (and releases) one already under the name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null when no frame has the name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    // Purge: every frame and every loaded-file mark.
    void removeSpriteFrames();
    // The frames that file added (unless another frame replaced them since under that name).
    void removeSpriteFramesFromFile(const std::string& plist);
    // Drops frames nothing but the cache holds.
    void removeUnusedSpriteFrames();
    size_t getSpriteFrameCount() const { return frames_.size(); }

protected:
    // The one step every add-from-file request goes through, right after its hook: reads the
    // plist and adds its frames. `texture` wins when given; otherwise `textureFile` (empty =
    // the sheet's own texture) is loaded through the texture cache. A file already loaded is
    // not read again. Subclasses may override it to load sheets their own way.
    virtual void addSpriteFramesWithFileContent(const std::string& plist,
                                                const std::string& textureFile, Texture2D* texture);

private:
    struct Entry {
        SpriteFrame* frame = nullptr;  // retained
        std::string file;              // full path of the sheet that added it, or empty
    };
    void addEntry(SpriteFrame* frame, const std::string& name, const std::string& file);
    void loadFile(const std::string& fullPath, const ValueMap& sheet, Texture2D* texture);

    std::unordered_map<std::string, Entry> frames_;
    std::map<std::string, std::vector<std::string>> loadedFiles_;  // full path → frame names
};

}  // namespace engine
