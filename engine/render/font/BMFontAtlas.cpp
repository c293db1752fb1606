/*
 * Builds a drawable font from a parsed configuration: it takes the page textures from the texture
 * cache and converts each character record into a float glyph keyed by code point. init does all
 * the work once, and the getters then only look things up. The atlas holds its own references to
 * the configuration and the pages until it is destroyed.
 */
#include "engine/render/font/BMFontAtlas.h"

#include <cstdio>

#include "engine/director/Director.h"
#include "engine/platform/DamagedFile.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/render/font/BMFontConfiguration.h"

namespace engine {

BMFontAtlas* BMFontAtlas::create(const std::string& fntFile, const Vec2& imageOffset) {
    BMFontAtlas* atlas = new BMFontAtlas();
    return autoreleaseIfInitialised(atlas, atlas->init(fntFile, imageOffset));
}

BMFontAtlas::~BMFontAtlas() {
    // Also correct after an init that failed midway, since pages_ receives a texture only after it
    // was retained.
    for (Texture2D* page : pages_) {
        page->release();
    }
    releaseAndNull(config_);
}

bool BMFontAtlas::init(const std::string& fntFile, const Vec2& imageOffset) {
    BMFontConfiguration* config = BMFontConfiguration::getOrLoad(fntFile);
    if (!config) {
        return false;
    }
    assignRetained(config_, config);
    TextureCache* textures = Director::getInstance().getTextureCache();
    // Page files come in id order, so a page's position in pages_ equals the id stored in
    // glyph.page.
    for (const std::string& file : config->getPageFiles()) {
        Texture2D* texture = textures->addImage(file);
        if (!texture) {
            // A page that exists but does not decode is reported by the picture loader.
            if (!FileUtils::getInstance()->isFileExist(file)) {
                reportDamagedFile(fntFile, "page picture " + file + " not found");
            }
            return false;
        }
        texture->retain();
        pages_.push_back(texture);
    }
    lineHeight_ = static_cast<float>(config->getLineHeight());
    glyphs_.reserve(config->getChars().size());
    for (const auto& entry : config->getChars()) {
        const BMFontConfiguration::Char& c = entry.second;
        FontGlyph glyph;
        glyph.offsetX = static_cast<float>(c.xoffset);
        glyph.offsetY = static_cast<float>(c.yoffset);
        glyph.width = static_cast<float>(c.width);
        glyph.height = static_cast<float>(c.height);
        glyph.advance = static_cast<float>(c.xadvance);
        // Only the texture position is shifted, not the size or placement: x 10 with an image
        // offset of 100 gives 110.
        glyph.texRect = Rect{static_cast<float>(c.x) + imageOffset.x,
                             static_cast<float>(c.y) + imageOffset.y, glyph.width, glyph.height};
        glyph.page = c.page;
        glyphs_.emplace(entry.first, glyph);
    }
    return true;
}

const FontGlyph* BMFontAtlas::getGlyph(char32_t code) const {
    auto it = glyphs_.find(code);
    return it == glyphs_.end() ? nullptr : &it->second;
}

float BMFontAtlas::getKerning(char32_t first, char32_t second) const {
    // Reads config_ without a test, so it needs a successful init.
    return static_cast<float>(config_->getKerning(first, second));
}

Texture2D* BMFontAtlas::getPageTexture(size_t page) const {
    return page < pages_.size() ? pages_[page] : nullptr;
}

}  // namespace engine
