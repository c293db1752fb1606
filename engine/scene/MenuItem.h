#pragma once

#include <functional>

#include "engine/scene/Node.h"

namespace engine {

// One activatable entry of a Menu: an enabled flag, a selected (pressed) state and an
// activation callback. Subclasses change their look in selected / unselected.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(const Callback& callback = nullptr);

    // Called when a touch starts on the item or moves back onto it.
    virtual void selected();
    // Called when the touch leaves the item, ends or is cancelled.
    virtual void unselected();
    // Runs the callback when enabled. The callback may remove or release the item's menu.
    virtual void activate();

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    void setCallback(const Callback& callback) { callback_ = callback; }

    // The item's rectangle in its parent's space (its bounding box).
    Rect rect() const { return getBoundingBox(); }

protected:
    MenuItem() = default;
    bool initWithCallback(const Callback& callback);

    bool enabled_ = true;
    bool selected_ = false;
    Callback callback_;
};

// A menu item shown by one of three display nodes: normal, selected and disabled. The item
// takes the normal node's size; missing selected or disabled nodes fall back to the normal one.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr,
                                  const Callback& callback = nullptr);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normalImage_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabledImage_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemSprite() = default;
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled,
                              const Callback& callback);
    // Shows the node that matches the enabled and selected state and hides the others.
    virtual void updateImagesVisibility();

    Node* normalImage_ = nullptr;  // children of the item
    Node* selectedImage_ = nullptr;
    Node* disabledImage_ = nullptr;

private:
    void replaceImage(Node*& slot, Node* image);
};

}  // namespace engine
