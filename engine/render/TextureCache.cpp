/*
 * Textures are shared by key, and the table holds one reference to each entry. Images loaded by
 * path are stored under their resolved full path, while images supplied in memory use the caller's
 * key. Lookup and removal by key try the string as given and then its resolved path, so both kinds
 * are found. Callers get pointers without a reference of their own and must retain a texture that
 * has to outlive its entry.
 */
#include "engine/render/TextureCache.h"

#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/render/Texture2D.h"

namespace engine {

TextureCache::TextureCache(Renderer& renderer) : renderer_(renderer) {}

TextureCache::~TextureCache() {
    removeAllTextures();
}

Texture2D* TextureCache::addImage(const std::string& path) {
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    if (fullPath.empty()) {
        return nullptr;
    }
    // Two names that resolve to the same file share one texture, and a hit skips decoding.
    auto it = textures_.find(fullPath);
    if (it != textures_.end()) {
        return it->second;
    }
    Image image;
    if (!image.initWithImageFile(fullPath)) {
        return nullptr;
    }
    Texture2D* texture = new Texture2D(&renderer_);
    if (!texture->initWithImage(&image)) {
        // Drops the creation reference, which destroys the texture; nothing is cached, so a later
        // call tries again.
        texture->release();
        return nullptr;
    }
    // Set only after a successful upload, since it frees the converted texels that initWithData
    // kept for rebuilding.
    texture->setSourceFile(fullPath);
    textures_.emplace(fullPath, texture);  // the creation reference becomes the cache's
    return texture;
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    // A hit returns the cached texture and ignores the image passed in. An empty key never matches
    // and never stores.
    if (!key.empty()) {
        auto it = textures_.find(key);
        if (it != textures_.end()) {
            return it->second;
        }
    }
    Texture2D* texture = new Texture2D(&renderer_);
    if (!texture->initWithImage(image)) {
        texture->release();
        return nullptr;
    }
    if (key.empty()) {
        // With no table entry to own it, the texture goes to the autorelease pool, and the caller
        // must retain it to keep it.
        texture->autorelease();
    } else {
        textures_.emplace(key, texture);
    }
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = textures_.find(key);
    if (it != textures_.end()) {
        return it->second;
    }
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(key);
    if (fullPath.empty()) {
        return nullptr;
    }
    it = textures_.find(fullPath);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) {
        return;
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second == texture) {
            Texture2D* removed = it->second;
            // erase returns the next valid iterator, and the pointer is saved beforehand because
            // the entry is gone by the time it is released.
            it = textures_.erase(it);
            removed->release();
        } else {
            ++it;
        }
    }
}

// Only the cache's reference is dropped. A texture still held elsewhere lives on, and loading the
// same path again creates a second one.
void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = textures_.find(key);
    if (it == textures_.end()) {
        std::string fullPath = FileUtils::getInstance()->fullPathForFilename(key);
        it = fullPath.empty() ? textures_.end() : textures_.find(fullPath);
    }
    if (it != textures_.end()) {
        Texture2D* removed = it->second;
        textures_.erase(it);
        removed->release();
    }
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 means the table's reference is the only one left; anything retained
        // elsewhere stays cached.
        if (it->second->getReferenceCount() == 1) {
            Texture2D* removed = it->second;
            it = textures_.erase(it);
            removed->release();
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    // Released after the table is emptied, so a destructor that looks at the cache sees a
    // consistent table.
    std::vector<Texture2D*> released;
    // Reserving up front means the list does not reallocate while the pointers are gathered.
    released.reserve(textures_.size());
    for (auto& entry : textures_) {
        released.push_back(entry.second);
    }
    textures_.clear();
    for (Texture2D* texture : released) {
        texture->release();
    }
}

}  // namespace engine
