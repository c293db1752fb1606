#pragma once

#include <functional>

#include "engine/scene/MenuItem.h"

class QvMenu;

// The single item of a QvMenu: the engine's three-look item that, on top, tells its button
// when it becomes pressed or released, plays the press effect between its normal and pressed
// looks, and refuses to activate while its scene is not the newest scene. Its parent is always
// its QvMenu, which is what the callbacks receive.
class QvMenuItem : public engine::MenuItemSprite {
public:
    using MenuFunc = std::function<void(QvMenu*)>;

    // All three nodes are required (null otherwise); they become the item's children.
    static QvMenuItem* create(engine::Node* normal, engine::Node* selected, engine::Node* disabled);

    // The largest width and height of the three looks; each look is centred in it. Nothing
    // when the item has no children.
    void updateMenuItemContentSize();

    void setSelectedCallback(const MenuFunc& callback) { selectedCallback_ = callback; }
    void setUnselectedCallback(const MenuFunc& callback) { unselectedCallback_ = callback; }

    void activate() override;
    void selected() override;
    void unselected() override;

protected:
    QvMenuItem() = default;

private:
    QvMenu* menu() const;
    // Stops both halves of the press effect, puts `to` where `from` stands now and runs `to`
    // towards `scale` at `position` over `duration` seconds.
    void playEffect(engine::Node* from, engine::Node* to, float scale, const engine::Vec2& position,
                    float duration);

    MenuFunc selectedCallback_;
    MenuFunc unselectedCallback_;
};
