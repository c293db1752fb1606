#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/MenuItem.h"

namespace engine {
class Label;
class LayerColor;
class Sprite;
}  // namespace engine

namespace sample {

// The few building blocks both sample scenes are made of, so they share one look: captions
// in the system font, titled panels, sprites from the sample sheet and sheet buttons.

// A system-font ("Arial", which resolves to the machine's sans) label, anchored at its centre.
engine::Label* makeText(const std::string& text, float size, const engine::Color3B& colour,
                        float wrapWidth = 0.f);
// A bitmap-font label in the sample font, anchored at its centre.
engine::Label* makeBitmapText(const std::string& text);
// A rounded-looking card: a filled rectangle with a title at its top left and a rule under it.
// Children added later use the panel's own coordinates (origin bottom-left).
engine::LayerColor* makePanel(const std::string& title, const engine::Rect& rect);
// A sprite showing the named frame of the sample sheet.
engine::Sprite* makeSprite(const std::string& frameName);
// A sheet button with a bitmap-font caption; it plays the tap sound before `callback`.
engine::MenuItemSprite* makeButton(const std::string& caption,
                                   const engine::MenuItem::Callback& callback);

}  // namespace sample
