/*
 * Shrinks screenshots to tiles as they arrive and pastes them into one picture at the end. The
 * constructor fixes the tile size from the frame size, add() averages each screenshot down to that
 * size and keeps only the small copy, and save() lays the tiles out in the order they were added.
 * A 1280 x 720 frame gives 320 x 180 tiles.
 */
#include "ContactSheet.h"

#include <algorithm>

#include "engine/platform/Image.h"

namespace {

constexpr int kReduction = 4;
constexpr int kColumns = 4;
constexpr int kGap = 8;
constexpr int kStrip = 6;

}  // namespace

// At least one pixel each way, so a frame under four pixels still has a tile. The division drops a
// remainder of up to three columns or rows.
ContactSheet::ContactSheet(int frameWidth, int frameHeight)
    : tileWidth_(std::max(1, frameWidth / kReduction)),
      tileHeight_(std::max(1, frameHeight / kReduction)) {}

void ContactSheet::add(const engine::Image& screenshot, const std::string&, bool passed) {
    Tile tile{std::vector<unsigned char>(static_cast<size_t>(tileWidth_) * tileHeight_ * 4, 0),
              passed};
    const unsigned char* src = screenshot.getData();
    const int w = screenshot.getWidth(), h = screenshot.getHeight();
    // A screenshot without pixels still takes its place, as a transparent tile, so the order and
    // its pass or fail strip are kept.
    if (!src) {
        tiles_.push_back(std::move(tile));
        return;
    }
    for (int ty = 0; ty < tileHeight_; ++ty) {
        for (int tx = 0; tx < tileWidth_; ++tx) {
            unsigned sum[4] = {};
            int n = 0;
            // The box is clipped to the screenshot, so a smaller one is never read past its end. n
            // counts the pixels really summed, 16 for a full box; with none the tile pixel is
            // black.
            for (int y = ty * kReduction; y < std::min(h, (ty + 1) * kReduction); ++y) {
                for (int x = tx * kReduction; x < std::min(w, (tx + 1) * kReduction); ++x) {
                    const unsigned char* p = src + (static_cast<size_t>(y) * w + x) * 4;
                    for (int c = 0; c < 4; ++c) {
                        sum[c] += p[c];
                    }
                    ++n;
                }
            }
            unsigned char* out = tile.rgba.data() + (static_cast<size_t>(ty) * tileWidth_ + tx) * 4;
            for (int c = 0; c < 3; ++c) {
                out[c] = n ? static_cast<unsigned char>(sum[c] / n) : 0;
            }
            out[3] = 255;
        }
    }
    tiles_.push_back(std::move(tile));
}

bool ContactSheet::save(const std::string& path) const {
    if (tiles_.empty()) {
        return false;
    }
    const int columns = std::min<int>(kColumns, static_cast<int>(tiles_.size()));
    // Rounds up: five tiles make (5 + 3) / 4 = 2 rows.
    const int rows = (static_cast<int>(tiles_.size()) + kColumns - 1) / kColumns;
    const int cellW = tileWidth_ + kGap, cellH = tileHeight_ + kStrip + kGap;
    const int width = columns * cellW + kGap, height = rows * cellH + kGap;
    std::vector<unsigned char> sheet(static_cast<size_t>(width) * height * 4, 0);
    for (size_t i = 0; i < sheet.size(); i += 4) {
        sheet[i] = sheet[i + 1] = sheet[i + 2] = 40;
        sheet[i + 3] = 255;
    }
    for (size_t t = 0; t < tiles_.size(); ++t) {
        // For 320 x 180 tiles a cell is 328 x 194, so the sixth tile (t = 5) starts at x = 8 + 328
        // = 336, y = 8 + 194 = 202.
        const int x0 = kGap + static_cast<int>(t % kColumns) * cellW;
        const int y0 = kGap + static_cast<int>(t / kColumns) * cellH;
        for (int y = 0; y < tileHeight_; ++y) {
            std::copy_n(tiles_[t].rgba.data() + static_cast<size_t>(y) * tileWidth_ * 4,
                        tileWidth_ * 4,
                        sheet.data() + (static_cast<size_t>(y0 + y) * width + x0) * 4);
        }
        const unsigned char colour[3] = {
            static_cast<unsigned char>(tiles_[t].passed ? 40 : 220),
            static_cast<unsigned char>(tiles_[t].passed ? 190 : 40), 40};
        for (int y = y0 + tileHeight_; y < y0 + tileHeight_ + kStrip; ++y) {
            for (int x = x0; x < x0 + tileWidth_; ++x) {
                // Only three bytes are written; the alpha of 255 comes from the background fill.
                std::copy_n(colour, 3, sheet.data() + (static_cast<size_t>(y) * width + x) * 4);
            }
        }
    }
    engine::Image image;
    return image.initWithRawData(sheet.data(), width, height) && image.saveToFile(path);
}
