#pragma once

#include <map>
#include <string>

namespace engine {

class Image;
class Renderer;
class Texture2D;

// The renderer's textures by key: a file's full path, or the key given with an image. Its
// table is readable so memory can be accounted (bits per pixel × size of every entry).
// Owned by the renderer; main thread only.
class TextureCache {
public:
    explicit TextureCache(Renderer& renderer);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture for a PNG or JPEG file (found through FileUtils), decoded and uploaded on
    // first request and cached under its full path. Null when it cannot be read or decoded.
    Texture2D* addImage(const std::string& path);
    // A texture from an image, cached under `key`; an existing texture under the key is
    // returned as it is. With an empty key the texture is made but not cached (autoreleased).
    Texture2D* addImage(Image* image, const std::string& key);
    // By the key as given, else by the full path FileUtils finds for it; null when absent.
    Texture2D* getTextureForKey(const std::string& key) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops every texture nothing but the cache holds.
    void removeUnusedTextures();
    // Purge: drops every entry (textures still held elsewhere live on, uncached).
    void removeAllTextures();

    // key → texture, in key order.
    const std::map<std::string, Texture2D*>& getTextures() const { return textures_; }

private:
    Renderer& renderer_;
    std::map<std::string, Texture2D*> textures_;  // retained
};

}  // namespace engine
