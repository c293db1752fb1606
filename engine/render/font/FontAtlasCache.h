#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace engine {

class BMFontAtlas;
class FreeTypeFontAtlas;

// Shares font atlases between labels: one per bitmap-font file and image offset, one per
// system font file and size, so labels of one font draw from the same page textures and batch
// together. An atlas whose textures belonged to a renderer that is gone (director reset) is
// built again on the next request. Main thread only.
class FontAtlasCache {
public:
    // Null when the font cannot be loaded (the reason is on stderr).
    static BMFontAtlas* getBMFontAtlas(const std::string& fntFile, const Vec2& imageOffset);
    // `fontName` as SystemFontResolver takes it.
    static FreeTypeFontAtlas* getSystemFontAtlas(const std::string& fontName, float fontSize);
    // Drops every atlas (labels keep the ones they hold), the parsed bitmap fonts and the
    // resolved font names.
    static void purge();
    // Drops the atlases no label holds any more (their page textures go with them, unless
    // something else holds those); the parsed fonts stay, they are small.
    static void removeUnusedAtlases();
};

}  // namespace engine
