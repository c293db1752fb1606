/*
 * Hands a touch that is already under way to another listener by replaying it. The touch object
 * itself is rewound to its start and offered to the new owner's began handler, and the answer
 * decides whether its points are restored or stepped forward again as moves. Ownership is recorded
 * in the listeners' claimed-touch lists, which are edited here directly.
 */
#include "qvos/ui/qv_event.h"

#include <algorithm>
#include <vector>

#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/EventTouch.h"
#include "engine/events/Touch.h"
#include "qvos/ui/QvClassDataGetter.h"

namespace {

// Each call turns the old current point into the previous one, so two calls in a row set both.
void moveTouchTo(engine::Touch* touch, const engine::Vec2& point) {
    touch->setTouchInfo(touch->getId(), point.x, point.y);
}

// Calls a moved/cancelled handler with an event of that kind for this touch alone.
void deliver(engine::EventListenerTouchOneByOne* listener,
             const engine::EventListenerTouchOneByOne::TouchCallback& handler,
             engine::EventTouch::EventCode code, engine::Touch* touch) {
    if (!handler) {
        return;
    }
    // The event lives on the stack, so a handler may use it only during the call.
    engine::EventTouch event(code, {touch});
    event.setCurrentTarget(listener->getAssociatedNode());
    handler(touch, &event);
}

}  // namespace

engine::EventListenerTouchOneByOne* qv_eventGetSceneGraphPriorityOneByOneListener(
    const engine::Node* node) {
    return node ? QvClassDataGetter::getSceneGraphPriorityOneByOneListener(node) : nullptr;
}

bool qv_eventChangeOwner(engine::EventListenerTouchOneByOne* newOwner, engine::Touch* touch,
                         engine::EventListenerTouchOneByOne* oldOwner) {
    if (!newOwner || !touch || !oldOwner || !newOwner->onTouchBegan) {
        return false;
    }
    // Both handlers may drop the last other reference to either listener.
    newOwner->retain();
    oldOwner->retain();
    // Copied before the rewind, which overwrites the touch's previous and current points.
    const engine::Vec2 start = QvClassDataGetter::getTouchStartPoint(touch);
    const engine::Vec2 previous = QvClassDataGetter::getTouchPrevPoint(touch);
    const engine::Vec2 current = QvClassDataGetter::getTouchCurrentPoint(touch);
    // Twice, so that the previous point is the start as well: the touch has not moved yet.
    moveTouchTo(touch, start);
    moveTouchTo(touch, start);

    engine::EventTouch began(engine::EventTouch::EventCode::BEGAN, {touch});
    began.setCurrentTarget(newOwner->getAssociatedNode());
    // A copy: the handler may replace itself.
    const engine::EventListenerTouchOneByOne::BeganCallback onBegan = newOwner->onTouchBegan;
    const bool accepted = onBegan(touch, &began);
    // With start y 10, previous 40 and current 60, the rewind left 10/10; pushing 40 and then 60
    // restores the pair 40/60.
    if (!accepted) {
        moveTouchTo(touch, previous);
        moveTouchTo(touch, current);
    } else {
        // The old owner hears the cancel while the touch is still in its claims and stands at its
        // start point.
        deliver(oldOwner, oldOwner->onTouchCancelled, engine::EventTouch::EventCode::CANCELLED,
                touch);
        std::vector<engine::Touch*>& oldClaims = QvClassDataGetter::getClaimedTouches(oldOwner);
        oldClaims.erase(std::remove(oldClaims.begin(), oldClaims.end(), touch), oldClaims.end());
        std::vector<engine::Touch*>& newClaims = QvClassDataGetter::getClaimedTouches(newOwner);
        // The began handler may already have claimed the touch, and a second entry must not be
        // added.
        if (std::find(newClaims.begin(), newClaims.end(), touch) == newClaims.end()) {
            newClaims.push_back(touch);
        }
        // In the same example the new owner sees moves of 30 and 20, together the full 50
        // travelled since the start.
        moveTouchTo(touch, previous);
        deliver(newOwner, newOwner->onTouchMoved, engine::EventTouch::EventCode::MOVED, touch);
        moveTouchTo(touch, current);
        deliver(newOwner, newOwner->onTouchMoved, engine::EventTouch::EventCode::MOVED, touch);
    }
    oldOwner->release();
    newOwner->release();
    return accepted;
}
