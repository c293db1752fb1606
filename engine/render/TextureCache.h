#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/TexturePrefetcher.h"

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
    // Decodes these files on a worker thread ahead of their first use (see TexturePrefetcher);
    // files already cached, on their way or not found are skipped. A later addImage of one of
    // them takes the decoded texels instead of decoding again (waiting for the worker if it
    // is not done yet); until then uploadPrefetched moves them onto the GPU, unless
    // `uploadAhead` is false: then they wait in memory until asked for. Asking again with
    // `uploadAhead` for pictures that wait so has them uploaded ahead after all.
    void prefetchImages(const std::vector<std::string>& paths, bool uploadAhead = true);
    // Uploads decoded prefetches, oldest first, until `budgetBytes` of texels went up this call;
    // a picture larger than what is left goes up in strips of rows over the next calls, and
    // is cached once whole. The director calls it once a frame. Returns the bytes.
    size_t uploadPrefetched(size_t budgetBytes);
    TexturePrefetcher& getPrefetcher() { return prefetcher_; }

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
    // A prefetched picture going up a strip of rows per frame.
    struct PartialUpload {
        TexturePrefetcher::Staged staged;
        Texture2D* texture = nullptr;  // retained; cached once every row is up
        int rowsDone = 0;
    };
    Texture2D* addStaged(TexturePrefetcher::Staged& staged);
    // Uploads up to `budgetBytes` more rows of the partial upload (all of them when 0); caches
    // the texture once it is whole. Returns the bytes uploaded.
    size_t continuePartial(size_t budgetBytes);
    void dropPartial();

    Renderer& renderer_;
    std::map<std::string, Texture2D*> textures_;  // retained
    TexturePrefetcher prefetcher_;
    std::unique_ptr<PartialUpload> partial_;
};

}  // namespace engine
