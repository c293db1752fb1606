/*
 * Keeps one reference to each texture in a table by key and fills it from files, images or
 * prefetched texels. addImage for a path tries the table, then the picture going up in strips,
 * then the prefetcher, and decodes the file last. uploadPrefetched moves decoded pictures to the
 * GPU within a byte budget; one too large for the rest of the budget waits in partial_, outside
 * the table, until continuePartial has sent its last row. A new texture's creation reference
 * passes to the table, so removal must release it once.
 */
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/base/Data.h"

#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/render/Texture2D.h"

namespace engine {

TextureCache::TextureCache(Renderer& renderer) : renderer_(renderer) {}

TextureCache::~TextureCache() {
    removeAllTextures();
}

void TextureCache::dropPartial() {
    if (partial_) {
        // The texture is not in the table yet and PartialUpload holds a plain pointer, so
        // resetting partial_ alone would leak this reference.
        partial_->texture->release();
        partial_.reset();
    }
}

size_t TextureCache::continuePartial(size_t budgetBytes) {
    // partial_ must be set; callers check it first.
    PartialUpload& p = *partial_;
    const size_t rowBytes = static_cast<size_t>(p.staged.width) *
                            Texture2D::getBitsPerPixelForFormat(p.staged.format) / 8;
    const int left = p.staged.height - p.rowsDone;
    // At least one row goes up even when the budget is smaller than a row, so a wide picture still
    // advances and the result may exceed the budget. With rows of 2048 bytes, a budget of 5000
    // sends 2 rows, and one of 904 sends 1.
    int rows = budgetBytes == 0 ? left : static_cast<int>(std::max<size_t>(1, budgetBytes / rowBytes));
    rows = std::min(rows, left);
    p.texture->updateRows(p.rowsDone, rows, p.staged.texels.data() + p.rowsDone * rowBytes);
    p.rowsDone += rows;
    if (p.rowsDone >= p.staged.height) {
        Texture2D* texture = p.texture;
        textures_.emplace(p.staged.fullPath, texture);  // the partial's reference becomes the cache's
        // This destroys what p refers to, so the code after it uses only local values.
        partial_.reset();
    }
    return static_cast<size_t>(rows) * rowBytes;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    // Different spellings of a path that resolve to the same file share one entry.
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    if (fullPath.empty()) {
        return nullptr;
    }
    auto it = textures_.find(fullPath);
    if (it != textures_.end()) {
        return it->second;
    }
    // This comes before the prefetcher because the picture's texels have already moved into
    // partial_. The pointer is copied out first, since continuePartial resets partial_ when it
    // finishes.
    if (partial_ && partial_->staged.fullPath == fullPath) {
        // Needed now: the rows still missing go up at once.
        Texture2D* texture = partial_->texture;
        continuePartial(0);
        return texture;
    }
    TexturePrefetcher::Staged staged;
    if (prefetcher_.take(fullPath, &staged)) {
        // If the staged texels cannot be uploaded, the file is decoded below as if never
        // prefetched.
        if (Texture2D* texture = addStaged(staged)) {
            return texture;
        }
    }
    Image image;
    if (!image.initWithImageFile(fullPath)) {
        return nullptr;
    }
    Texture2D* texture = new Texture2D(&renderer_);
    if (!texture->initWithImage(&image)) {
        texture->release();
        return nullptr;
    }
    // Drops the converted copy that initWithImage kept, now that the file can supply the texels
    // again.
    texture->setSourceFile(fullPath);
    textures_.emplace(fullPath, texture);  // the creation reference becomes the cache's
    return texture;
}

// The path must not be in the table yet: emplace would then insert nothing, and the new texture's
// reference would have no owner. Both callers look it up first.
Texture2D* TextureCache::addStaged(TexturePrefetcher::Staged& staged) {
    Texture2D* texture = new Texture2D(&renderer_);
    if (!texture->initWithTexels(std::move(staged.texels), staged.format, staged.width,
                                 staged.height, staged.premultiplied)) {
        texture->release();
        return nullptr;
    }
    texture->setSourceFile(staged.fullPath);
    textures_.emplace(staged.fullPath, texture);  // the creation reference becomes the cache's
    return texture;
}

void TextureCache::prefetchImages(const std::vector<std::string>& paths, bool uploadAhead) {
    FileUtils* files = FileUtils::getInstance();
    std::vector<std::pair<std::string, Data>> wanted;
    for (const std::string& path : paths) {
        std::string fullPath = files->fullPathForFilename(path);
        if (fullPath.empty() || textures_.count(fullPath) ||
            (partial_ && partial_->staged.fullPath == fullPath)) {
            continue;
        }
        if (prefetcher_.isPending(fullPath)) {
            if (uploadAhead) {
                prefetcher_.uploadAheadAfterAll(fullPath);
            }
            continue;
        }
        bool duplicate = false;
        // A path listed twice is not pending until prefetch is called below, so repeats have to be
        // found within the list itself.
        for (const auto& file : wanted) {
            duplicate = duplicate || file.first == fullPath;
        }
        if (!duplicate) {
            // The file is read here on the calling thread; the worker gets its bytes to decode.
            wanted.emplace_back(fullPath, files->getDataFromFile(fullPath));
        }
    }
    prefetcher_.prefetch(std::move(wanted), Texture2D::getDefaultAlphaPixelFormat(), uploadAhead);
}

size_t TextureCache::uploadPrefetched(size_t budgetBytes) {
    size_t uploaded = 0;
    while (uploaded < budgetBytes) {
        if (partial_) {
            // The loop condition keeps this argument above 0, which matters because 0 would mean
            // all remaining rows.
            uploaded += continuePartial(budgetBytes - uploaded);
            continue;
        }
        const size_t next = prefetcher_.oldestForUploadBytes();
        if (next == 0) {
            break;
        }
        TexturePrefetcher::Staged staged;
        // A picture whose path was cached in the meantime is discarded and costs no budget.
        if (!prefetcher_.takeOldestForUpload(&staged) || textures_.count(staged.fullPath)) {
            continue;
        }
        if (uploaded + next <= budgetBytes) {
            addStaged(staged);
            uploaded += next;
            continue;
        }
        // Larger than what is left of this frame's budget: in strips, from now on.
        auto partial = std::make_unique<PartialUpload>();
        partial->texture = new Texture2D(&renderer_);
        if (!partial->texture->initEmpty(staged.format, staged.width, staged.height,
                                         staged.premultiplied)) {
            partial->texture->release();
            continue;
        }
        // Set before any row goes up: initEmpty keeps no texels, so a context rebuild halfway
        // through can restore the picture only from the file.
        partial->texture->setSourceFile(staged.fullPath);
        // Moved last, because the calls above still read from staged. The next pass of the loop
        // sends the first strip.
        partial->staged = std::move(staged);
        partial_ = std::move(partial);
    }
    return uploaded;
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    // The key is used as given, without a path lookup. When it is already present, image is not
    // looked at.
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
        // No table entry owns this texture, so a caller that wants to keep it must retain it.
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
    // Nothing is loaded here, and a picture still going up in strips is not found.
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
            // The entry leaves the table before release, which may destroy the texture; erase
            // returns the next valid position for the loop.
            Texture2D* removed = it->second;
            it = textures_.erase(it);
            removed->release();
        } else {
            ++it;
        }
    }
}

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
        // A count of 1 is the table's own reference, so nobody else holds the texture.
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
    // Drops the unfinished picture as well, but leaves the prefetcher's queue alone, so a later
    // uploadPrefetched can fill the table again.
    dropPartial();
    // Released after the table is emptied, so a destructor that looks at the cache sees a
    // consistent table.
    std::vector<Texture2D*> released;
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
