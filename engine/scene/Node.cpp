// Index of this file:
//   Transform properties
//   Visibility, colour and opacity
//   Drawing order and children
//   Life cycle
//   Transforms
//   Drawing
//   Scheduling
//   Actions

#include "engine/scene/Node.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// Shared by all nodes, so any two siblings can be compared. A node takes a number when constructed
// and a fresh one each time it is added or reordered, which makes the later one sort behind others
// with the same z.
unsigned long long gNextOrderOfArrival = 1;

// A removal requested during drawing. Both pointers are retained when the entry is queued and
// released once it has been applied, so neither node can be deleted in between.
struct DeferredRemoval {
    Node* parent;
    Node* child;
    bool cleanup;
};
std::vector<DeferredRemoval> gDeferredRemovals;

constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.f;

}  // namespace

// Counts nested visit calls instead of holding a flag: a child's visit returning must not end the
// deferral of removals while its ancestors are still looping over their children.
int Node::visitDepth_ = 0;

Node* Node::create() {
    Node* node = new Node();
    return autoreleaseIfInitialised(node, node->init());
}

// The node retains the three services because its destructor still calls them.
Node::Node() {
    Director& director = Director::getInstance();
    scheduler_ = director.getScheduler();
    actionManager_ = director.getActionManager();
    eventDispatcher_ = director.getEventDispatcher();
    scheduler_->retain();
    actionManager_->retain();
    eventDispatcher_->retain();
    orderOfArrival_ = gNextOrderOfArrival++;
}

// Children held elsewhere can outlive this node, so their parent pointer is cleared before the
// release. The services are told to forget this target while its address is still valid, and are
// released only after those last calls.
Node::~Node() {
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    releaseAndNull(userObject_);
    eventDispatcher_->removeEventListenersForTarget(this);
    actionManager_->removeAllActionsFromTarget(this);
    scheduler_->unscheduleAllForTarget(this);
    eventDispatcher_->release();
    actionManager_->release();
    scheduler_->release();
}

bool Node::init() {
    return true;
}

// [SECTION] Transform properties

void Node::setPosition(const Vec2& position) {
    // An unchanged position keeps the cached matrices. Only this node's own flags are set when it
    // moves: descendants need no marking, since world transforms are rebuilt from the parent chain
    // on each request.
    if (position_ != position) {
        position_ = position;
        setTransformDirty();
    }
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (anchorPoint_ != anchor) {
        anchorPoint_ = anchor;
        // The anchor in points depends on both anchor and content size, so setContentSize
        // recomputes it too. A 200 x 100 node with anchor (0.5, 0.5) gets (100, 50).
        anchorPointInPoints_ = {contentSize_.width * anchor.x, contentSize_.height * anchor.y};
        setTransformDirty();
    }
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (ignoreAnchorPointForPosition_ != ignore) {
        ignoreAnchorPointForPosition_ = ignore;
        setTransformDirty();
    }
}

void Node::setContentSize(const Size& size) {
    if (contentSize_ != size) {
        contentSize_ = size;
        anchorPointInPoints_ = {size.width * anchorPoint_.x, size.height * anchorPoint_.y};
        setTransformDirty();
    }
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    setTransformDirty();
}

void Node::setScaleX(float scaleX) {
    setScale(scaleX, scaleY_);
}

void Node::setScaleY(float scaleY) {
    setScale(scaleX_, scaleY);
}

float Node::getScale() const {
    // With NDEBUG the assert disappears and the x scale is returned even if y differs.
    assert(scaleX_ == scaleY_ && "getScale on a node with different x and y scales");
    return scaleX_;
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    setTransformDirty();
}

// [SECTION] Visibility, colour and opacity

void Node::setVisible(bool visible) {
    // Only the flag changes. visit tests it and skips the whole subtree, while timers, actions and
    // the running state carry on.
    visible_ = visible;
}

void Node::setOpacity(unsigned char opacity) {
    // The requested value is kept apart from the displayed one, so the displayed value can be
    // recomputed whenever the parent's changes. Without a cascading parent the factor is 255,
    // which leaves the request unchanged.
    realOpacity_ = opacity;
    unsigned char parentOpacity = 255;
    if (parent_ && parent_->isCascadeOpacityEnabled()) {
        parentOpacity = parent_->getDisplayedOpacity();
    }
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(unsigned char parentOpacity) {
    // The product is computed as int, so 255 * 255 does not overflow, and the division rounds
    // down: 128 under a parent showing 100 gives 12800 / 255 = 50.
    displayedOpacity_ = static_cast<unsigned char>(realOpacity_ * parentOpacity / 255);
    updateColor();
    // The displayed value is passed on, not the requested one, so the opacities of successive
    // cascading levels multiply. Recursion stops at the first node that does not cascade.
    if (cascadeOpacityEnabled_) {
        for (Node* child : children_) {
            child->updateDisplayedOpacity(displayedOpacity_);
        }
    }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (cascadeOpacityEnabled_ == enabled) {
        return;
    }
    cascadeOpacityEnabled_ = enabled;
    // Children show their own opacity again when cascading stops.
    unsigned char shown = enabled ? displayedOpacity_ : 255;
    for (Node* child : children_) {
        child->updateDisplayedOpacity(shown);
    }
}

void Node::setColor(const Color3B& color) {
    realColor_ = color;
    Color3B parentColor = Color3B::WHITE;
    if (parent_ && parent_->isCascadeColorEnabled()) {
        parentColor = parent_->getDisplayedColor();
    }
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    // Each channel is scaled like opacity: a red of 200 under a parent red of 128 shows as 25600 /
    // 255 = 100. White as the parent colour leaves the node's own colour as it is.
    displayedColor_ = {static_cast<unsigned char>(realColor_.r * parentColor.r / 255),
                       static_cast<unsigned char>(realColor_.g * parentColor.g / 255),
                       static_cast<unsigned char>(realColor_.b * parentColor.b / 255)};
    updateColor();
    if (cascadeColorEnabled_) {
        for (Node* child : children_) {
            child->updateDisplayedColor(displayedColor_);
        }
    }
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (cascadeColorEnabled_ == enabled) {
        return;
    }
    cascadeColorEnabled_ = enabled;
    // White is the neutral factor, so switching cascading off gives the children their own colours
    // back. They are updated here because nothing else would recompute them until a colour is next
    // set.
    Color3B shown = enabled ? displayedColor_ : Color3B::WHITE;
    for (Node* child : children_) {
        child->updateDisplayedColor(shown);
    }
}

// [SECTION] Drawing order and children

void Node::setLocalZOrder(int z) {
    if (parent_) {
        // The parent has to know that its child order is stale, so the change goes through its
        // reorderChild. Without a parent the value is just stored, and addChild(child) uses it
        // later.
        parent_->reorderChild(this, z);
    } else {
        localZOrder_ = z;
    }
}

void Node::addChild(Node* child) {
    addChild(child, child->localZOrder_, child->tag_);
}

void Node::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child->tag_);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    assert(child && !child->parent_ && "child is null or already has a parent");
    // Repeats the assert's test for builds where asserts are compiled out: a null child or one
    // that already has a parent is ignored. To move a node, remove it from its old parent first.
    if (!child || child->parent_) {
        return;
    }
    child->tag_ = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    assert(child && !child->parent_ && "child is null or already has a parent");
    if (!child || child->parent_) {
        return;
    }
    // Only the name is replaced here and the tag stays, while the tag overload leaves the name
    // alone.
    child->name_ = name;
    insertChild(child, localZOrder);
}

// Common end of the addChild overloads, which have already checked the child. The parent link and
// the cascaded colour and opacity are set before onEnter, so the child's hooks see its final
// state.
void Node::insertChild(Node* child, int z) {
    child->retain();
    children_.push_back(child);
    child->localZOrder_ = z;
    child->orderOfArrival_ = gNextOrderOfArrival++;
    child->parent_ = this;
    reorderChildDirty_ = true;
    if (cascadeOpacityEnabled_) {
        child->updateDisplayedOpacity(displayedOpacity_);
    }
    if (cascadeColorEnabled_) {
        child->updateDisplayedColor(displayedColor_);
    }
    if (running_) {
        child->onEnter();
        // A child that joins after the transition gets the second hook at once. If it joins
        // earlier, this node's own onEnterTransitionDidFinish passes the hook on later.
        if (transitionFinished_) {
            child->onEnterTransitionDidFinish();
        }
    }
}

Node* Node::getChildByTag(int tag) const {
    // The first match in the current child order wins. With duplicate tags the result can
    // therefore change after sortAllChildren has reordered the vector.
    for (Node* child : children_) {
        if (child->tag_ == tag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name) {
            return child;
        }
    }
    return nullptr;
}

void Node::reorderChild(Node* child, int localZOrder) {
    assert(child && child->parent_ == this);
    reorderChildDirty_ = true;
    // The new arrival number applies even when z stays the same, so the child moves behind its
    // equals in the order and is drawn after them. The vector itself is sorted later, by
    // sortAllChildren.
    child->orderOfArrival_ = gNextOrderOfArrival++;
    child->localZOrder_ = localZOrder;
}

void Node::sortAllChildren() {
    if (!reorderChildDirty_) {
        return;
    }
    // std::sort is not stable, so arrival numbers decide between equal z values. Children with (z,
    // arrival) of (0, 7), (-1, 9) and (0, 5) end up as (-1, 9), (0, 5), (0, 7).
    std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        return a->localZOrder_ != b->localZOrder_ ? a->localZOrder_ < b->localZOrder_
                                                  : a->orderOfArrival_ < b->orderOfArrival_;
    });
    reorderChildDirty_ = false;
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) {
        parent_->removeChild(this, cleanup);
    }
}

// The other public removal methods all end up here through a virtual call, so a subclass that
// overrides this one sees their removals too. A null child or another node's child is ignored.
void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) {
        return;
    }
    // Erasing now would shift the vector that visit is indexing. The child therefore stays
    // attached, still with its parent and still found by the getters, until applyDeferredRemovals
    // runs.
    if (isVisiting()) {
        child->retain();
        retain();
        gDeferredRemovals.push_back({this, child, cleanup});
        return;
    }
    removeChildNow(child, cleanup);
}

void Node::removeChildNow(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        detachChild(child, static_cast<size_t>(it - children_.begin()), cleanup);
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) {
        removeChild(child, cleanup);
    }
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Iterates over a copy because removeChild erases from children_. During drawing each call
    // only queues its child.
    std::vector<Node*> children = children_;
    for (Node* child : children) {
        removeChild(child, cleanup);
    }
}

// The exit hooks and cleanup run while the parent link is still set, so they can reach the parent.
// The release comes last because it may delete the child. Without cleanup, actions and timers stay
// registered, and onExit has merely paused them if the node was running.
void Node::detachChild(Node* child, size_t index, bool cleanup) {
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    child->parent_ = nullptr;
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    child->release();
}

void Node::applyDeferredRemovals() {
    while (!gDeferredRemovals.empty()) {
        std::vector<DeferredRemoval> removals;
        // The queue is emptied before any hook runs, so entries added meanwhile go into a fresh
        // vector and are handled by the next round of the loop.
        removals.swap(gDeferredRemovals);
        for (const DeferredRemoval& r : removals) {
            // A child queued twice is detached by its first entry. The second finds another parent
            // or null and only gives back its references.
            if (r.child->parent_ == r.parent) {
                r.parent->removeChildNow(r.child, r.cleanup);
            }
            r.child->release();
            r.parent->release();
        }
    }
}

// [SECTION] Life cycle

void Node::onEnter() {
    transitionFinished_ = false;
    std::vector<Node*> children = children_;
    for (Node* child : children) {
        child->onEnter();
    }
    resume();
    running_ = true;
}

void Node::onEnterTransitionDidFinish() {
    transitionFinished_ = true;
    std::vector<Node*> children = children_;
    for (Node* child : children) {
        child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    std::vector<Node*> children = children_;
    for (Node* child : children) {
        child->onExitTransitionDidStart();
    }
}

// Reverse of onEnter: this node is paused and marked as not running before its children exit.
void Node::onExit() {
    pause();
    running_ = false;
    std::vector<Node*> children = children_;
    for (Node* child : children) {
        child->onExit();
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    std::vector<Node*> children = children_;
    for (Node* child : children) {
        child->cleanup();
    }
}

Scene* Node::getScene() const {
    const Node* node = this;
    while (node->parent_) {
        node = node->parent_;
    }
    // The topmost ancestor may be a plain node when the tree is not attached to a scene, and the
    // cast then gives null. Called on a scene without a parent, it returns that scene.
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

// [SECTION] Transforms

const AffineTransform& Node::getNodeToParentTransform() const {
    if (transformDirty_) {
        // The matrix is rebuilt only on the first request after a change. At 90 degrees and scale
        // 1, a and d are about 0, b is -1 and c is 1.
        float radians = rotation_ * kDegreesToRadians;
        float c = std::cos(radians);
        float s = std::sin(radians);
        // Clockwise rotation after scaling, about the anchor.
        AffineTransform t;
        t.a = c * scaleX_;
        t.b = -s * scaleX_;
        t.c = s * scaleY_;
        t.d = c * scaleY_;
        Vec2 origin = position_;
        if (ignoreAnchorPointForPosition_) {
            origin += Vec2{anchorPointInPoints_.x * scaleX_, anchorPointInPoints_.y * scaleY_};
        }
        // The translation is chosen so that the anchor lands on the origin. Size 40 x 20, anchor
        // (0.5, 0.5), scale 2 and position (100, 50) give an offset of (40, 20), so the corner is
        // at (60, 30). With the ignore flag the origin first becomes (140, 70), which puts the
        // corner at (100, 50).
        Vec2 anchorOffset = t.applyToVector(anchorPointInPoints_);
        t.tx = origin.x - anchorOffset.x;
        t.ty = origin.y - anchorOffset.y;
        transform_ = t;
        transformDirty_ = false;
    }
    return transform_;
}

AffineTransform Node::getParentToNodeTransform() const {
    // The inverse has its own flag because the forward matrix is often needed without it.
    // setTransformDirty sets both, so neither can outlast a change.
    if (inverseDirty_) {
        inverse_ = getNodeToParentTransform().inverse();
        inverseDirty_ = false;
    }
    return inverse_;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) {
        // Each ancestor's matrix is applied after the result so far, going from the node up to the
        // root. Nothing is cached, so the cost grows with the depth.
        t = p->getNodeToParentTransform().after(t);
    }
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - anchorPointInPoints_;
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + anchorPointInPoints_);
}

Rect Node::getBoundingBox() const {
    // The rectangle starts at the content's bottom-left corner, not at the anchor, because the
    // anchor is already part of the matrix.
    return getNodeToParentTransform().apply(
        Rect{0.f, 0.f, contentSize_.width, contentSize_.height});
}

// [SECTION] Drawing

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!visible_) {
        return;
    }
    ++visitDepth_;
    AffineTransform transform = parentTransform.after(getNodeToParentTransform());
    // Must come before the loops: the first one stops at the first child whose z is not negative,
    // so it relies on ascending order. The second continues from the same index, and children at z
    // 0 are drawn over this node.
    sortAllChildren();
    size_t i = 0;
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) {
        children_[i]->visit(renderer, transform);
    }
    draw(renderer, transform);
    for (; i < children_.size(); ++i) {
        children_[i]->visit(renderer, transform);
    }
    --visitDepth_;
}

void Node::draw(Renderer&, const AffineTransform&) {}

// [SECTION] Scheduling

void Node::update(float) {}

void Node::scheduleUpdate() {
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority) {
    // The last argument registers the update as paused while the node is not running, and the
    // resume call in onEnter then starts it. The timers and actions below follow the same rule.
    scheduler_->scheduleUpdate(this, priority, !running_);
}

void Node::unscheduleUpdate() {
    scheduler_->unscheduleUpdate(this);
}

void Node::schedule(const SchedulerFunc& callback, const std::string& key) {
    schedule(callback, 0.f, key);
}

void Node::schedule(const SchedulerFunc& callback, float interval, const std::string& key) {
    schedule(callback, interval, Scheduler::REPEAT_FOREVER, 0.f, key);
}

void Node::schedule(const SchedulerFunc& callback, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    scheduler_->schedule(callback, this, interval, repeat, delay, !running_, key);
}

void Node::scheduleOnce(const SchedulerFunc& callback, float delay, const std::string& key) {
    // A repeat count of 0 means no further run after the first, which comes after the delay.
    schedule(callback, 0.f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    scheduler_->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler_->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    scheduler_->unscheduleAllForTarget(this);
}

// [SECTION] Actions

Action* Node::runAction(Action* action) {
    assert(action);
    // An action may be started before the node is in a running scene; it then waits for onEnter.
    // The same pointer is returned so that the caller can pass it to stopAction.
    actionManager_->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    actionManager_->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    actionManager_->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    actionManager_->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    actionManager_->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return actionManager_->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return actionManager_->getNumberOfRunningActionsInTarget(this);
}

// The three services look up their entries by this node's address. onExit and onEnter use this
// pair too, so a manual pause ends when the node enters again.
void Node::pause() {
    scheduler_->pauseTarget(this);
    actionManager_->pauseTarget(this);
    eventDispatcher_->pauseEventListenersForTarget(this);
}

void Node::resume() {
    scheduler_->resumeTarget(this);
    actionManager_->resumeTarget(this);
    eventDispatcher_->resumeEventListenersForTarget(this);
}

}  // namespace engine
