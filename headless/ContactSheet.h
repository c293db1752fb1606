#pragma once

#include <string>
#include <vector>

namespace engine {
class Image;
}

// A contact sheet: the screenshots of one frame shape side by side, four to a row, each
// reduced to a quarter of its size (box-filtered) with a strip under it that is green for a
// screen that passed its checks and red for one that failed. Saved as one PNG.
class ContactSheet {
public:
    ContactSheet(int frameWidth, int frameHeight);

    void add(const engine::Image& screenshot, const std::string& name, bool passed);
    bool save(const std::string& path) const;

private:
    struct Tile {
        std::vector<unsigned char> rgba;
        bool passed;
    };

    int tileWidth_;
    int tileHeight_;
    std::vector<Tile> tiles_;
};
