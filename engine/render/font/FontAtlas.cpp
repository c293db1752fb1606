/*
 * Decides whether an atlas is still usable: a page texture named 0 makes it stale, null pages do
 * not.
 */
#include "engine/render/font/FontAtlas.h"

#include "engine/render/Texture2D.h"

namespace engine {

bool FontAtlas::isValid() const {
    for (size_t page = 0; page < getPageCount(); ++page) {
        const Texture2D* texture = getPageTexture(page);
        if (texture && texture->getName() == 0) {
            return false;
        }
    }
    return true;
}

}  // namespace engine
