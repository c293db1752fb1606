#pragma once
// Handing a claimed touch from one one-by-one listener to another in the middle of a gesture,
// as a button does when a drag that began on it turns out to be meant for the scroll view
// around it. Main thread only; safe to call from inside the old owner's touch handlers.

namespace engine {
class EventListenerTouchOneByOne;
class Node;
class Touch;
}  // namespace engine

// The node's first one-by-one touch listener registered with scene-graph priority, or null.
engine::EventListenerTouchOneByOne* qv_eventGetSceneGraphPriorityOneByOneListener(
    const engine::Node* node);

// Offers the touch to newOwner as if it had just begun at its start point. If newOwner
// declines, the touch's points are put back and it stays with oldOwner. If it accepts, oldOwner
// hears a cancel and loses the touch, newOwner claims it and then hears it move to the touch's
// previous and to its current point. Returns whether the touch changed owner; false without
// asking anyone when a listener or the touch is missing or newOwner has no began handler.
bool qv_eventChangeOwner(engine::EventListenerTouchOneByOne* newOwner, engine::Touch* touch,
                         engine::EventListenerTouchOneByOne* oldOwner);
