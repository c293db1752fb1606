#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class FiniteTimeAction;
class Node;
}  // namespace engine

class QvLabel;

// Small helpers of the round screen: its sounds, nudging a node, and the font records of the
// INI file that style its labels.
namespace My {

// A font record of the INI file: size, x, y, r, g, b, each truncated to an integer.
struct FontRecord {
    int size = 32;
    int x = 0;
    int y = 0;
    int r = 255;
    int g = 255;
    int b = 255;
};

// Plays "music/" + name through the audio player; returns its play id (0 when not played).
unsigned mp3(const std::string& name, bool loop = false);
// Waits `delay`, plays "music/" + name and, when `remove`, removes the node running it.
engine::FiniteTimeAction* soundAct(const std::string& name, float delay, bool remove);
// Moves `node` by `delta`.
void offset(engine::Node* node, const engine::Vec2& delta);
// The INI string of `key` (UTF-8 here, looked up by its GBK form) with its spaces removed.
std::string istr(const std::string& key);
// The font record under `key`. Missing numbers read as 0; a missing key gives the plain
// 32-point white record, so an unstyled label stays as created.
FontRecord IFnt(const std::string& key);
// Styles `label` with the record: scale size / 32, moved by (x, y), colour (r, g, b).
void applyFont(QvLabel* label, const FontRecord& record);

}  // namespace My
