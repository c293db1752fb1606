/*
 * Keeps one process-wide map from key to atlas and holds a reference to each atlas in it. A
 * request turns the font name into a file path, joins path and parameters into a key, and returns
 * the stored atlas or creates and stores a new one. A failed creation is not stored, so the next
 * request tries again.
 */
#include "engine/render/font/FontAtlasCache.h"

#include <cstdio>
#include <unordered_map>

#include "engine/platform/DamagedFile.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/font/BMFontAtlas.h"
#include "engine/render/font/BMFontConfiguration.h"
#include "engine/render/font/FreeTypeFontAtlas.h"
#include "engine/render/font/SystemFontResolver.h"

namespace engine {

namespace {

std::unordered_map<std::string, FontAtlas*>& atlases() {
    static std::unordered_map<std::string, FontAtlas*> entries;  // retained
    return entries;
}

// The cached atlas under `key` unless it went stale; a stale one is dropped.
FontAtlas* find(const std::string& key) {
    auto it = atlases().find(key);
    if (it == atlases().end()) {
        return nullptr;
    }
    if (it->second->isValid()) {
        return it->second;
    }
    // Only the cache's own reference goes; a label that retained the stale atlas keeps it.
    it->second->release();
    atlases().erase(it);
    return nullptr;
}

// Call only after find returned null for the key: an atlas overwritten here would keep its
// reference for good.
void store(const std::string& key, FontAtlas* atlas) {
    atlas->retain();
    atlases()[key] = atlas;
}

std::string number(float value) {
    // Nine significant digits tell any two different floats apart, so two sizes that differ at all
    // get separate keys.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

}  // namespace

BMFontAtlas* FontAtlasCache::getBMFontAtlas(const std::string& fntFile, const Vec2& imageOffset) {
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(fntFile);
    if (fullPath.empty()) {
        reportDamagedFile(fntFile, "bitmap font file not found");
        return nullptr;
    }
    const std::string key =
        "bmfont|" + fullPath + "|" + number(imageOffset.x) + "," + number(imageOffset.y);
    if (FontAtlas* atlas = find(key)) {
        return static_cast<BMFontAtlas*>(atlas);
    }
    BMFontAtlas* atlas = BMFontAtlas::create(fullPath, imageOffset);
    if (atlas) {
        store(key, atlas);
    }
    return atlas;
}

FreeTypeFontAtlas* FontAtlasCache::getSystemFontAtlas(const std::string& fontName, float fontSize) {
    const std::string path = SystemFontResolver::resolve(fontName);
    if (path.empty()) {
        return nullptr;
    }
    // Keyed by path, not name, so two names that resolve to one file share an atlas.
    const std::string key = "system|" + path + "|" + number(fontSize);
    if (FontAtlas* atlas = find(key)) {
        return static_cast<FreeTypeFontAtlas*>(atlas);
    }
    FreeTypeFontAtlas* atlas = FreeTypeFontAtlas::create(path, fontSize);
    if (atlas) {
        store(key, atlas);
    }
    return atlas;
}

void FontAtlasCache::purge() {
    // The map is emptied before the first release, so code run by a destructor would find no
    // half-released entries.
    auto entries = std::move(atlases());
    atlases().clear();
    for (auto& entry : entries) {
        entry.second->release();
    }
    BMFontConfiguration::purgeCache();
    SystemFontResolver::purgeCache();
}

}  // namespace engine
