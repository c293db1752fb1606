/*
 * Checks and collects the pictures of the pack, then hands them out in a fixed order. A picture
 * that fails a check leaves a message in the error list and is not stored, so registration goes on
 * and several mistakes show up in one run.
 */
#include "PictureRegistry.h"

#include <algorithm>
#include <set>

namespace pack {

// The first failed check ends the call, so a picture yields at most one message.
void PictureRegistry::registerPicture(Picture picture) {
    const std::string label = "picture \"" + picture.name + "\": ";
    if (picture.name.empty()) {
        errors_.push_back("a picture without a name");
        return;
    }
    if (picture.width <= 0 || picture.height <= 0) {
        errors_.push_back(label + "empty canvas");
        return;
    }
    if (!picture.sheet.empty() && (picture.width > 2048 || picture.height > 2048)) {
        errors_.push_back(label + "canvas larger than a sheet page (2048 x 2048)");
        return;
    }
    if (!picture.draw) {
        errors_.push_back(label + "no draw function");
        return;
    }
    // Compared by frame key, so "p7-01.png" and "p7-01.png1" clash.
    const std::string key = frameKey(picture.name);
    for (const Picture& other : pictures_) {
        if (frameKey(other.name) == key) {
            errors_.push_back(label + "registered twice (as \"" + other.name + "\" before)");
            return;
        }
    }
    pictures_.push_back(std::move(picture));
}

// The pointers refer into pictures_; a later registration may invalidate them.
std::vector<const Picture*> PictureRegistry::sorted() const {
    std::vector<const Picture*> out;
    out.reserve(pictures_.size());
    for (const Picture& p : pictures_)
        out.push_back(&p);
    std::sort(out.begin(), out.end(), [](const Picture* a, const Picture* b) {
        // Pictures without a sheet come first, as the empty string sorts lowest.
        if (a->sheet != b->sheet)
            return a->sheet < b->sheet;
        return a->name < b->name;
    });
    return out;
}

std::string PictureRegistry::frameKey(const std::string& name) {
    static const std::string kPng1 = ".png1";
    if (name.size() > kPng1.size() &&
        name.compare(name.size() - kPng1.size(), kPng1.size(), kPng1) == 0) {
        return name.substr(0, name.size() - 1);
    }
    return name;
}

}  // namespace pack
