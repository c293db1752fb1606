/*
 * Takes the one item inside a button through press, release and activation. On press and release
 * the base class reacts first, then the matching callback runs, then playEffect carries the effect
 * from the look that was showing to the one that replaces it. Activation goes through only when
 * the scene holding the item is the recorded newest one, or when none is recorded yet. The press
 * effect takes its target from the item's content size, which updateMenuItemContentSize derives
 * from the looks.
 */
#include "qvos/ui/QvMenuItem.h"

#include <algorithm>

#include "engine/actions/ActionMove.h"
#include "engine/actions/ActionScale.h"
#include "engine/actions/ActionSpawn.h"
#include "engine/scene/Scene.h"
#include "qvos/ui/QvMenu.h"
#include "qvos/ui/qv_scene.h"

namespace {

// The nearest scene holding the node (during a transition its own scene, not the transition).
engine::Scene* sceneOf(engine::Node* node) {
    // The walk starts at the node itself; a node outside any scene gives null.
    for (engine::Node* n = node; n; n = n->getParent()) {
        if (auto* scene = dynamic_cast<engine::Scene*>(n)) {
            return scene;
        }
    }
    return nullptr;
}

}  // namespace

QvMenuItem* QvMenuItem::create(engine::Node* normal, engine::Node* selected,
                               engine::Node* disabled) {
    if (!normal || !selected || !disabled) {
        return nullptr;
    }
    auto* item = new QvMenuItem();
    return engine::autoreleaseIfInitialised(
        item, item->initWithNormalSprite(normal, selected, disabled, nullptr));
}

void QvMenuItem::updateMenuItemContentSize() {
    if (getChildrenCount() == 0) {
        return;
    }
    float width = 0.f;
    float height = 0.f;
    engine::Node* const looks[] = {normalImage_, selectedImage_, disabledImage_};
    // Width and height are taken separately, so looks of 100 x 40 and 90 x 50 give 100 x 50, and
    // each look is then centred at (50, 25).
    for (engine::Node* look : looks) {
        if (look) {
            width = std::max(width, look->getContentSize().width);
            height = std::max(height, look->getContentSize().height);
        }
    }
    setContentSize(engine::Size{width, height});
    for (engine::Node* look : looks) {
        if (look) {
            look->setPosition(width / 2.f, height / 2.f);
            look->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
            look->setIgnoreAnchorPointForPosition(false);
        }
    }
}

QvMenu* QvMenuItem::menu() const {
    return dynamic_cast<QvMenu*>(getParent());
}

void QvMenuItem::activate() {
    // A scene being replaced, or covered by a pushed one, keeps its buttons on screen for a
    // moment; none of them may act any more.
    engine::Scene* own = sceneOf(this);
    engine::Scene* newest = qv_getNewestSceneForMenu();
    // Once a newest scene is recorded, an item in no scene is refused too, because its own scene
    // is null.
    if (newest && newest != own) {
        return;
    }
    if (!newest) {
        qv_setNewestSceneForMenu(own);
    }
    engine::MenuItemSprite::activate();
}

void QvMenuItem::selected() {
    engine::MenuItemSprite::selected();
    QvMenu* button = menu();
    // A copy: the callback may replace itself.
    if (MenuFunc callback = selectedCallback_) {
        callback(button);
    }
    // Checked after the callback, so a callback that turns the effect off already counts for this
    // press.
    if (enabled_ && button && button->isEffectEnable() && normalImage_ && selectedImage_) {
        const engine::Size& size = getContentSize();
        const engine::Vec2 centre{size.width / 2.f, size.height / 2.f};
        playEffect(normalImage_, selectedImage_, button->getEffectScale(),
                   centre + button->getEffectOffset(), button->getEffectDuration());
    }
}

void QvMenuItem::unselected() {
    engine::MenuItemSprite::unselected();
    QvMenu* button = menu();
    if (MenuFunc callback = unselectedCallback_) {
        callback(button);
    }
    if (enabled_ && button && button->isEffectEnable() && normalImage_ && selectedImage_) {
        const engine::Size& size = getContentSize();
        // Back to scale 1 at the plain centre: leaving out the offset is what undoes the shift
        // made on press.
        playEffect(selectedImage_, normalImage_, 1.f,
                   engine::Vec2{size.width / 2.f, size.height / 2.f}, button->getEffectDuration());
    }
}

void QvMenuItem::playEffect(engine::Node* from, engine::Node* to, float scale,
                            const engine::Vec2& position, float duration) {
    // Each half starts where the other look stands now, so a quick press never jumps.
    from->stopAllActionsByTag(QvMenu::kEffectActionTag);
    // Stopping by tag leaves other actions on the looks running.
    to->stopAllActionsByTag(QvMenu::kEffectActionTag);
    to->setPosition(from->getPosition());
    to->setScale(from->getScaleX(), from->getScaleY());
    engine::Spawn* effect = engine::Spawn::createWithTwoActions(
        engine::ScaleTo::create(duration, scale), engine::MoveTo::create(duration, position));
    effect->setTag(QvMenu::kEffectActionTag);
    to->runAction(effect);
}
