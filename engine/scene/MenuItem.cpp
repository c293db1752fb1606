/*
 * Keeps the enabled and pressed flags of a menu entry and runs its callback. The sprite variant
 * holds up to three image children and, after a change of flag or image, recomputes which one is
 * visible. A menu drives the items through selected, unselected and activate.
 */
#include "engine/scene/MenuItem.h"

namespace engine {

namespace {
// The images can share one z order because at most one of them is shown at a time.
constexpr int kImageZOrder = 0;
}

MenuItem* MenuItem::create(const Callback& callback) {
    MenuItem* item = new MenuItem();
    return autoreleaseIfInitialised(item, item->initWithCallback(callback));
}

bool MenuItem::initWithCallback(const Callback& callback) {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    callback_ = callback;
    enabled_ = true;
    selected_ = false;
    return true;
}

void MenuItem::selected() {
    selected_ = true;
}

void MenuItem::unselected() {
    selected_ = false;
}

void MenuItem::activate() {
    // Enabled is checked again here, so an item disabled during the press does not fire when the
    // touch ends.
    if (enabled_ && callback_) {
        // The callback may drop the last reference to this item (it replaces the scene, or
        // removes the menu); keep it alive and the callback intact until the call returns.
        retain();
        // The copy also lets the callback call setCallback on this item without destroying the
        // function that is still running.
        Callback callback = callback_;
        callback(this);
        release();
    }
}

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                       const Callback& callback) {
    MenuItemSprite* item = new MenuItemSprite();
    return autoreleaseIfInitialised(
        item, item->initWithNormalSprite(normal, selected, disabled, callback));
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled,
                                          const Callback& callback) {
    // The normal image is required: it supplies the size and is the fallback for the other two.
    // The selected and disabled images may be null.
    if (!normal || !initWithCallback(callback)) {
        return false;
    }
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    setContentSize(normal->getContentSize());
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

// Works on the field itself through slot. The old image is removed with cleanup, and a null image
// just empties the slot. A new image must not have a parent yet, as addChild demands.
void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    // Removing and re-adding the same node could release its last reference in between.
    if (slot == image) {
        return;
    }
    if (slot) {
        removeChild(slot, true);
    }
    slot = image;
    if (image) {
        addChild(image, kImageZOrder);
        image->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    }
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normalImage_, image);
    // Clearing the normal image keeps the previous size, so the touch area stays.
    if (image) {
        setContentSize(image->getContentSize());
    }
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selectedImage_, image);
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabledImage_, image);
}

void MenuItemSprite::selected() {
    // The flag must change first, since updateImagesVisibility reads it.
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    if (enabled_ != enabled) {
        MenuItem::setEnabled(enabled);
        updateImagesVisibility();
    }
}

void MenuItemSprite::updateImagesVisibility() {
    // A disabled item without a disabled image shows the normal one even while selected_ is true.
    // With no normal image and no matching alternative, shown is null and the remaining images are
    // hidden.
    Node* shown = normalImage_;
    if (!enabled_ && disabledImage_) {
        shown = disabledImage_;
    } else if (enabled_ && selected_ && selectedImage_) {
        shown = selectedImage_;
    }
    for (Node* image : {normalImage_, selectedImage_, disabledImage_}) {
        if (image) {
            image->setVisible(image == shown);
        }
    }
}

}  // namespace engine
