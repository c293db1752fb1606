/*
 * Wraps a single menu item so that the item and its looks can be handled as one button. Each
 * create function builds three looks, passes them through initWithNode() or initWithLabel(), and
 * ends in finishCreation(), which records the creator. The item's size drives the button's, so
 * whatever changes a look's size must be followed by updateContentSize(). For touches, onEnter()
 * remembers a surrounding scroll view, onTouchBegan() filters presses against it and stores the
 * start point, and onTouchMoved() measures from that point to decide when the scroll view takes
 * over.
 */
#include "qvos/ui/QvMenu.h"

#include "engine/events/Touch.h"
#include "qvos/ui/QvLabel.h"
#include "qvos/ui/QvScrollView.h"
#include "qvos/ui/QvSprite.h"
#include "qvos/ui/qv_event.h"
#include "qvos/ui/qv_gate.h"
#include "qvos/ui/qv_screen.h"

namespace {

// Half of full brightness in each colour channel.
const engine::Color3B kDisabledLabelTint{127, 127, 127};

// Called by every create function: the creator is two calls above this one.
QvMenu* finishCreation(QvMenu* menu) {
    if (menu) {
        // Level 0 is this helper and 1 the create function, so a create function must call it
        // directly for 2 to name the creator.
        menu->assignStackLevel(2);
    }
    return menu;
}

QvLabel* asLabel(engine::Node* node) {
    return dynamic_cast<QvLabel*>(node);
}

}  // namespace

// [SECTION] Creation

QvMenu* QvMenu::createWithImage(const std::string& normal, const std::string& selected,
                                const std::string& disabled) {
    // QvSprite loads the sheet recorded for each picture before it looks for the frame, and
    // falls back to a stand-alone file of that name.
    QvSprite* normalLook = QvSprite::create(normal);
    // A second sprite is made even when the name is the same, because each look becomes a child of
    // the item in its own right.
    QvSprite* selectedLook = QvSprite::create(selected.empty() ? normal : selected);
    QvSprite* disabledLook = QvSprite::create(disabled.empty() ? normal : disabled);
    auto* menu = new QvMenu();
    QvMenu* created = engine::autoreleaseIfInitialised(
        menu, menu->initWithNode(normalLook, selectedLook, disabledLook));
    if (created && !normal.empty() && normal.back() == '1') {
        // Has to come after initialisation, which puts the button at the centre of the visible
        // area and would overwrite this position.
        created->setPosition(qv_gateGetPositionOfPng1InScreen(normal));
    }
    return finishCreation(created);
}

QvMenu* QvMenu::createWithNode(engine::Node* normal, engine::Node* selected,
                               engine::Node* disabled) {
    auto* menu = new QvMenu();
    return finishCreation(
        engine::autoreleaseIfInitialised(menu, menu->initWithNode(normal, selected, disabled)));
}

QvMenu* QvMenu::createWithBMFont(const std::string& fontFile, const std::string& text) {
    QvLabel* looks[3];
    for (QvLabel*& look : looks) {
        look = QvLabel::createWithBMFont(fontFile, text, engine::TextHAlignment::LEFT, 0.f,
                                         engine::Vec2::ZERO);
    }
    // Index 2 is the disabled look, following the argument order of initWithLabel().
    looks[2]->setColor(kDisabledLabelTint);
    auto* menu = new QvMenu();
    return finishCreation(
        engine::autoreleaseIfInitialised(menu, menu->initWithLabel(looks[0], looks[1], looks[2])));
}

QvMenu* QvMenu::createWithSystemFont(const std::string& text, float fontSize,
                                     const std::string& fontName, const engine::Size& dimensions,
                                     engine::TextHAlignment hAlignment,
                                     engine::TextVAlignment vAlignment) {
    QvLabel* looks[3];
    for (QvLabel*& look : looks) {
        look = QvLabel::createWithSystemFont(text, fontSize, fontName, dimensions, hAlignment,
                                             vAlignment);
    }
    looks[2]->setColor(kDisabledLabelTint);
    auto* menu = new QvMenu();
    return finishCreation(
        engine::autoreleaseIfInitialised(menu, menu->initWithLabel(looks[0], looks[1], looks[2])));
}

bool QvMenu::initWithNode(engine::Node* normal, engine::Node* selected, engine::Node* disabled) {
    QvMenuItem* item = QvMenuItem::create(normal, selected, disabled);
    if (!item) {
        return false;
    }
    item->updateMenuItemContentSize();
    item->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    item->setIgnoreAnchorPointForPosition(false);
    if (!initWithArray({item})) {
        return false;
    }
    // Stored only once the menu has accepted the item, so item_ stays null after a failure and the
    // null checks in the other methods hold. updateContentSize() does nothing without it, hence
    // the order.
    item_ = item;
    updateContentSize();
    setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    setIgnoreAnchorPointForPosition(false);
    setPosition(qv_vsAt(0.5f, 0.5f));
    isLabel_ = false;
    return true;
}

bool QvMenu::initWithLabel(engine::Node* normal, engine::Node* selected, engine::Node* disabled) {
    if (!initWithNode(normal, selected, disabled)) {
        return false;
    }
    // Set after initWithNode(), which resets the flag to false.
    isLabel_ = true;
    return true;
}

void QvMenu::updateContentSize() {
    if (!item_) {
        return;
    }
    item_->updateMenuItemContentSize();
    const engine::Size size = item_->getContentSize();
    setContentSize(size);
    // The item's anchor is its middle, so half the size makes it cover the button exactly: a 200
    // by 80 item sits at (100, 40).
    item_->setPosition(size.width / 2.f, size.height / 2.f);
}

// [SECTION] Callbacks and state

void QvMenu::setMenuCallback(const MenuFunc& callback) {
    if (!item_) {
        return;
    }
    // The item is this button's child, so the button outlives every activation of it.
    item_->setCallback([this, callback](engine::Ref*) {
        if (callback) {
            callback(this);
        }
    });
}

void QvMenu::setSelectedCallback(const MenuFunc& callback) {
    if (item_) {
        item_->setSelectedCallback(callback);
    }
}

void QvMenu::setUnselectedCallback(const MenuFunc& callback) {
    if (item_) {
        item_->setUnselectedCallback(callback);
    }
}

void QvMenu::setEnabled(bool enabled) {
    engine::Menu::setEnabled(enabled);
    // Until initWithNode() has stored the item, only the menu's own flag changes.
    if (item_) {
        item_->setEnabled(enabled);
    }
}

engine::Node* QvMenu::getNormalNode() const {
    return item_ ? item_->getNormalImage() : nullptr;
}

engine::Node* QvMenu::getSelectedNode() const {
    return item_ ? item_->getSelectedImage() : nullptr;
}

engine::Node* QvMenu::getDisabledNode() const {
    return item_ ? item_->getDisabledImage() : nullptr;
}

// [SECTION] Text

void QvMenu::setString(const std::string& text) {
    if (!isLabel_) {
        return;
    }
    for (engine::Node* look : {getNormalNode(), getSelectedNode(), getDisabledNode()}) {
        // A look that is not a QvLabel is skipped.
        if (QvLabel* label = asLabel(look)) {
            label->setString(text);
        }
    }
    // New text can change the size of the looks, so the item and the button are measured and
    // centred again.
    updateContentSize();
}

void QvMenu::setWString(const std::wstring& text) {
    if (!isLabel_) {
        return;
    }
    for (engine::Node* look : {getNormalNode(), getSelectedNode(), getDisabledNode()}) {
        if (QvLabel* label = asLabel(look)) {
            label->setWString(text);
        }
    }
    updateContentSize();
}

std::string QvMenu::getString() const {
    // The normal look answers for all three, since the setters give them the same text.
    const QvLabel* label = isLabel_ ? asLabel(getNormalNode()) : nullptr;
    return label ? label->getString() : std::string();
}

std::wstring QvMenu::getWString() const {
    const QvLabel* label = isLabel_ ? asLabel(getNormalNode()) : nullptr;
    return label ? label->getWString() : std::wstring();
}

void QvMenu::assignStackLevel(int level) {
    if (level < 0) {
        rectHint_.drop();
        return;
    }
    rectHint_.attach("QvMenu", this, QvStackInfo::captureStackLevel(level + 1));
}

void QvMenu::assignFileLine(const std::string& file, int line) {
    rectHint_.attachFileLine("QvMenu", this, file, line);
}

void QvMenu::visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform) {
    rectHint_.visit(this, renderer, parentTransform,
                    [&] { engine::Menu::visit(renderer, parentTransform); });
}

// [SECTION] Scroll view and touches

void QvMenu::onEnter() {
    engine::Menu::onEnter();
    if (scrollViewLookedUp_) {
        return;
    }
    // Set before the search, so a search that finds nothing is not repeated on a later entry
    // either.
    scrollViewLookedUp_ = true;
    for (engine::Node* node = getParent(); node; node = node->getParent()) {
        if (auto* view = dynamic_cast<QvScrollView*>(node)) {
            scrollView_ = view;
            break;
        }
    }
}

QvScrollView* QvMenu::enclosingScrollView() const {
    if (!scrollView_) {
        return nullptr;
    }
    // Compares addresses only and does not dereference the remembered view. Meeting it in the
    // current parent chain shows that it still holds the button, at whatever depth.
    for (const engine::Node* node = getParent(); node; node = node->getParent()) {
        if (node == scrollView_) {
            return scrollView_;
        }
    }
    return nullptr;
}

bool QvMenu::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    QvScrollView* view = enclosingScrollView();
    if (view) {
        // The view clips its drawing to its rectangle: what lies outside is not on screen.
        const engine::Vec2 point = view->convertToNodeSpace(touch->getLocation());
        // Points exactly on the edge count as inside. The test precedes the engine's handler, so a
        // rejected press does not reach the item.
        const engine::Size& size = view->getContentSize();
        if (point.x < 0.f || point.y < 0.f || point.x > size.width || point.y > size.height) {
            return false;
        }
    }
    if (!engine::Menu::onTouchBegan(touch, event)) {
        return false;
    }
    if (view) {
        // Kept in the view's space, so scrolling the content beneath the finger does not shift the
        // start point.
        touchStart_ = view->convertToNodeSpace(touch->getLocation());
    }
    return true;
}

void QvMenu::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    // The engine's handler runs first, so the item's pressed state follows the finger before a
    // hand-over is considered.
    engine::Menu::onTouchMoved(touch, event);
    QvScrollView* view = enclosingScrollView();
    if (!view) {
        return;
    }
    const engine::Vec2 point = view->convertToNodeSpace(touch->getLocation());
    // This is the straight distance from the start, not the path travelled, compared squared to
    // avoid a root. A move of (36, 48) gives 1296 + 2304 = 3600 and stays with the button; (37,
    // 48) gives 3673 and goes on to the hand-over.
    if (point.distanceSquared(touchStart_) <= kHandOverDistanceSquared) {
        return;
    }
    engine::EventListenerTouchOneByOne* viewListener =
        qv_eventGetSceneGraphPriorityOneByOneListener(view);
    engine::EventListenerTouchOneByOne* ownListener =
        qv_eventGetSceneGraphPriorityOneByOneListener(this);
    // Both listeners are needed for the transfer; if either is missing, the button keeps the
    // touch.
    if (viewListener && ownListener) {
        qv_eventChangeOwner(viewListener, touch, ownListener);
    }
}
