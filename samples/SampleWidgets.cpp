/*
 * Small factories that give the sample scenes their common look. Each one creates a node, sets its
 * colours, anchor or inner layout, and returns it without a parent, so the caller must position it
 * and add it to a scene. makeButton builds on makeSprite and makeBitmapText, and those two need
 * the sample sheet and font to be available first.
 */
#include "samples/SampleWidgets.h"

#include "engine/platform/AudioEngine.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "samples/SampleAssets.h"

namespace sample {

using namespace engine;

Label* makeText(const std::string& text, float size, const Color3B& colour, float wrapWidth) {
    // The height of 0 sets no limit, so wrapped text can take as many lines as it needs; a
    // wrapWidth of 0 likewise leaves the line unwrapped.
    Label* label = Label::createWithSystemFont(text, "Arial", size, Size{wrapWidth, 0.f},
                                               TextHAlignment::CENTER, TextVAlignment::TOP);
    label->setColor(colour);
    label->setAnchorPoint(Vec2{0.5f, 0.5f});
    return label;
}

Label* makeBitmapText(const std::string& text) {
    Label* label = Label::createWithBMFont(kFontFile, text, TextHAlignment::CENTER);
    label->setAnchorPoint(Vec2{0.5f, 0.5f});
    return label;
}

LayerColor* makePanel(const std::string& title, const Rect& rect) {
    LayerColor* panel =
        LayerColor::create(Color4B{38, 44, 84, 255}, rect.size.width, rect.size.height);
    panel->setPosition(rect.origin);
    // A lighter top band behind the title, then a thin accent rule under it.
    LayerColor* band = LayerColor::create(Color4B{50, 58, 108, 255}, rect.size.width, 44.f);
    // Offsets are measured from the top edge. In a panel 262 high the band covers 218 to 262, the
    // rule 215 to 218, and the caption is centred at 240, leaving 0 to 215 for content.
    band->setPosition(0.f, rect.size.height - 44.f);
    panel->addChild(band);
    LayerColor* rule = LayerColor::create(Color4B{255, 176, 64, 255}, rect.size.width, 3.f);
    rule->setPosition(0.f, rect.size.height - 47.f);
    panel->addChild(rule);
    Label* caption = Label::createWithSystemFont(title, "Arial", 21.f);
    caption->setColor(Color3B{228, 232, 255});
    // Anchored at its left edge, so titles of different lengths all start at x = 16.
    caption->setAnchorPoint(Vec2{0.f, 0.5f});
    caption->setPosition(16.f, rect.size.height - 22.f);
    panel->addChild(caption);
    return panel;
}

Sprite* makeSprite(const std::string& frameName) {
    return Sprite::createWithSpriteFrameName(frameName);
}

MenuItemSprite* makeButton(const std::string& caption, const MenuItem::Callback& callback) {
    // The callback is captured by copy because the tap comes long after this function's reference
    // parameter has gone. An empty callback is allowed: the button then only plays its sound.
    MenuItemSprite* item =
        MenuItemSprite::create(makeSprite("button_normal.png"), makeSprite("button_pressed.png"),
                               nullptr, [callback](Ref* sender) {
                                   AudioEngine::getInstance()->playEffect(kTapSound);
                                   if (callback) {
                                       callback(sender);
                                   }
                               });
    Label* text = makeBitmapText(caption);
    // The caption is centred using the item's own size, then raised by 2 points; z order 1 keeps
    // it above children at 0.
    const Size& size = item->getContentSize();
    text->setPosition(size.width / 2.f, size.height / 2.f + 2.f);
    text->setScale(0.8f);
    item->addChild(text, 1);
    return item;
}

}  // namespace sample
