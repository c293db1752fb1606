#pragma once
// Pictures of the screen: the frame just drawn, read back from the GL frame buffer (at full or
// half resolution) as an image, a texture, a sprite spanning the visible width, or a
// time-stamped file in the save directory. Overlay screens freeze what lies behind them this
// way. Call after the frame is drawn and before the host presents it. Main thread only.

#include <string>

namespace engine {
class Image;
class Texture2D;
}  // namespace engine
class QvSprite;

// RGBA, 8 bits per channel, straight alpha, top row first; autoreleased. With `half` every
// 2 × 2 block becomes one pixel (each channel (sum + 2) / 4; an odd last row or column is
// dropped). `second` has no effect. Null when no frame can be read.
engine::Image* qv_snapShootImage(bool half, bool second);
// A texture of that image, autoreleased; null when no frame can be read.
engine::Texture2D* qv_snapShootTexture(bool half, bool second);
// A sprite of that texture scaled uniformly to the visible width, at the visible centre;
// autoreleased; null when no frame can be read.
QvSprite* qv_snapShootSprite(bool half);

// Write the image as "YYYY-MM-DD_hh-mm-ss_mmm_WxH.jpg" / ".png" (local time, the image's
// size) into the save directory. The path written, or empty when nothing was.
std::string qv_snapShootAndSaveJpg(bool half, bool second);
std::string qv_snapShootAndSavePng(bool half, bool second);
