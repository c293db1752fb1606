// Index of this file:
//   Creation
//   Geometry
//   Children
//   Offsets and animated scrolls
//   Inertia, relocation and paging
//   Zoom
//   Touches
//   Pausing and drawing

#include "qvos/ui/QvScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionCall.h"
#include "engine/actions/ActionMove.h"
#include "engine/actions/ActionSequence.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/platform/Device.h"
#include "engine/render/Renderer.h"
#include "qvos/ui/QvLayer.h"
#include "qvos/ui/QvScissorBox.h"
#include "qvos/ui/qv_gate.h"
#include "qvos/ui/qv_screen.h"

namespace {

// A drag shorter than this many inches is not a scroll yet (it may still be a tap).
constexpr float kMoveInch = 7.f / 160.f;
// How much of the finger's movement moves content that is already past an edge.
constexpr float kBounceDamping = 0.35f;
// Applied once per call of deaccelerateScrolling, whatever the frame time. A last finger step of
// 20 points falls to 0.97 after 59 calls, which is under kMinStep, and has carried the content
// about 380 points by then.
constexpr float kDecelerationRate = 0.95f;
// Inertia ends once both components of the step are at most this.
constexpr float kMinStep = 1.f;
// How far past an edge inertia may carry the content, as a fraction of the view size.
constexpr float kInsetRatio = 0.2f;
constexpr float kAnimationDuration = 0.15f;

// Each key names one scheduled function of the view: schedule and unschedule must use the same
// one, or the function would go on running.
const char* const kDeaccelerateKey = "QvScrollView.deaccelerateScrolling";
const char* const kAnimatedScrollKey = "QvScrollView.performedAnimatedScroll";
// Written into the tween by setZoomScaleInDuration and compared in updateTweenAction; a tween
// value under any other key is ignored.
const char* const kZoomScaleKey = "zoomScale";

// Clamps v into [lo, hi]. Content smaller than the view has an empty range (lo > hi); it then
// rests where setInnerContentSize shows it: its left edge on the view's left edge (x takes hi,
// the 0 offset) and its top edge on the view's top edge (y takes lo).
float clampAxis(float v, float lo, float hi, bool emptyTakesLow) {
    // For a view 200 high with content 100 high, lo is 100 and hi is 0: y takes 100, which puts
    // the content's top edge at 200.
    if (lo > hi) {
        return emptyTakesLow ? lo : hi;
    }
    return std::min(std::max(v, lo), hi);
}

// The axes are clamped independently, so a caller can leave the axis that does not scroll exactly
// where it is.
engine::Vec2 clampInto(const engine::Vec2& v, const engine::Vec2& lo, const engine::Vec2& hi,
                       bool clampX, bool clampY) {
    return {clampX ? clampAxis(v.x, lo.x, hi.x, false) : v.x,
            clampY ? clampAxis(v.y, lo.y, hi.y, true) : v.y};
}

}  // namespace

// [SECTION] Creation

QvScrollView::QvScrollView() = default;

QvScrollView::~QvScrollView() {
    // A finishing animated move would call back into this view.
    if (container_) {
        container_->stopAllActions();
    }
    forgetAllTouches();
    // The listener's callbacks capture this view, so it has to leave the dispatcher before the
    // view is gone; the release balances the retain in setTouchEnabled.
    if (touchListener_) {
        getEventDispatcher()->removeEventListener(touchListener_);
        touchListener_->release();
    }
}

QvScrollView* QvScrollView::create() {
    auto* view = new QvScrollView();
    QvScrollView* created = engine::autoreleaseIfInitialised(view, view->init());
    // Only a view that was initialised gets a hint.
    if (created) {
        created->assignStackLevel(1);
    }
    return created;
}

QvScrollView* QvScrollView::create(const engine::Size& size) {
    auto* view = new QvScrollView();
    QvScrollView* created = engine::autoreleaseIfInitialised(view, view->initWithContentSize(size));
    if (created) {
        created->assignStackLevel(1);
    }
    return created;
}

bool QvScrollView::init() {
    return initWithContentSize(engine::Size{200.f, 200.f});
}

bool QvScrollView::initWithContentSize(const engine::Size& size) {
    if (!engine::Layer::init()) {
        return false;
    }
    QvLayer* container = QvLayer::create();
    if (!container) {
        return false;
    }
    container->setContentSize(size);
    container_ = container;
    // Half the size is subtracted because the position is that of the lower-left corner; the view
    // thus starts centred in the visible area.
    setPosition(qv_vsAt(0.5f, 0.5f) - engine::Vec2{size.width / 2.f, size.height / 2.f});
    setContentSize(size);
    setTouchEnabled(true);
    bounceable_ = true;
    clippingToBounds_ = true;
    direction_ = Direction::BOTH;
    touchLength_ = 0.f;
    // container_ is already set here, and addChild recognises it and attaches it to the view
    // itself instead of to the container.
    addChild(container_);
    // With both limits at 1, setZoomScale clamps every request to 1, so zooming has no effect
    // until the limits are widened.
    minScale_ = 1.f;
    maxScale_ = 1.f;
    return true;
}

void QvScrollView::assignStackLevel(int level) {
    if (level < 0) {
        rectHint_.drop();
        return;
    }
    // One level more than asked for, since this method adds a frame of its own to the stack.
    rectHint_.attach("QvScrollView", this, QvStackInfo::captureStackLevel(level + 1));
}

void QvScrollView::assignFileLine(const std::string& file, int line) {
    rectHint_.attachFileLine("QvScrollView", this, file, line);
}

// [SECTION] Geometry

void QvScrollView::setContentSize(const engine::Size& size) {
    viewSize_ = size;
    engine::Layer::setContentSize(size);
}

void QvScrollView::setInnerContentSize(const engine::Size& size) {
    if (!container_) {
        return;
    }
    // The new size must be in place first, because both the inset and the clamping of the offset
    // are computed from the container's size.
    container_->setContentSize(size);
    updateInset();
    // Shows the top of the content: with a view 200 high and content 500 high the offset is -300,
    // so the content's top edge lies at 200. Neither an animation nor an end report is wanted for
    // this placement.
    setInnerContentOffset(engine::Vec2{0.f, -(size.height - viewSize_.height)}, false, false);
}

engine::Size QvScrollView::getInnerContentSize() const {
    return container_ ? container_->getContentSize() : engine::Size{};
}

engine::Vec2 QvScrollView::getInnerContentOffset() const {
    return container_ ? container_->getPosition() : engine::Vec2{};
}

engine::Vec2 QvScrollView::maxContainerOffset() const {
    return engine::Vec2{0.f, 0.f};
}

// The offset at which the content's right and top edges meet the view's. The container's scale
// counts: content 500 wide in a view 200 wide gives -300 at scale 1 and -800 at scale 2. Content
// smaller than the view gives a value above maxContainerOffset, a case clampAxis handles.
engine::Vec2 QvScrollView::minContainerOffset() const {
    if (!container_) {
        return engine::Vec2{};
    }
    const engine::Size& inner = container_->getContentSize();
    return engine::Vec2{viewSize_.width - inner.width * container_->getScaleX(),
                        viewSize_.height - inner.height * container_->getScaleY()};
}

// Widens the offset range by the distance inertia may overshoot. A view 200 wide with content 500
// wide has the range -300 to 0 and, with a margin of 40, the inset range -340 to 40.
void QvScrollView::updateInset() {
    const engine::Vec2 margin{viewSize_.width * kInsetRatio, viewSize_.height * kInsetRatio};
    maxInset_ = maxContainerOffset() + margin;
    minInset_ = minContainerOffset() - margin;
}

engine::Vec2 QvScrollView::clampOffset(const engine::Vec2& offset, bool clampX, bool clampY) const {
    return clampInto(offset, minContainerOffset(), maxContainerOffset(), clampX, clampY);
}

void QvScrollView::setContainer(engine::Node* node) {
    if (!node) {
        return;
    }
    node->retain();  // it may be one of the children removed below
    removeAllChildrenWithCleanup(true);
    // Set before addChild, which would otherwise put the new node inside the old container,
    // already removed from the view.
    container_ = node;
    // Offsets are read as the position of the container's lower-left corner, so the anchor has to
    // be that corner and has to be respected.
    node->setIgnoreAnchorPointForPosition(false);
    node->setAnchorPoint(engine::Vec2{0.f, 0.f});
    addChild(node);
    node->release();
    setContentSize(viewSize_);
}

// The view's box in world space, used both to accept touches and to clip the drawing. It is built
// from the world origin and the product of the scales up the parent chain; rotation does not enter
// into it.
engine::Rect QvScrollView::getViewRect() const {
    engine::Vec2 origin = convertToWorldSpace(engine::Vec2{0.f, 0.f});
    float scaleX = getScaleX();
    float scaleY = getScaleY();
    for (const engine::Node* p = getParent(); p; p = p->getParent()) {
        scaleX *= p->getScaleX();
        scaleY *= p->getScaleY();
    }
    // A mirrored view has its origin on the far side: move it to the lower-left corner.
    if (scaleX < 0.f) {
        // With scaleX -1, width 200 and origin.x 300, the view spans 100 to 300: the origin
        // becomes 100 and the width stays 200.
        origin.x += scaleX * viewSize_.width;
        scaleX = -scaleX;
    }
    if (scaleY < 0.f) {
        origin.y += scaleY * viewSize_.height;
        scaleY = -scaleY;
    }
    return engine::Rect{origin.x, origin.y, viewSize_.width * scaleX, viewSize_.height * scaleY};
}

bool QvScrollView::isNodeVisible(const engine::Node* node) const {
    if (!node || !container_) {
        return false;
    }
    const float zoom = getZoomScale();
    const engine::Vec2 offset = getInnerContentOffset();
    // The part of the container now seen, in the container's own units: at offset x -300 and zoom
    // 2, a view 200 wide shows 150 to 250.
    const engine::Rect visible{-offset.x / zoom, -offset.y / zoom, viewSize_.width / zoom,
                               viewSize_.height / zoom};
    // The node's own box, brought into the container's space through the world.
    const engine::Rect box = qv_sizeGetBoundingBoxInNodeSpace(node);
    // All four corners are converted, since under rotation or mirroring any of them may become the
    // extreme one.
    const engine::Vec2 corners[] = {
        {box.getMinX(), box.getMinY()},
        {box.getMaxX(), box.getMinY()},
        {box.getMinX(), box.getMaxY()},
        {box.getMaxX(), box.getMaxY()},
    };
    float minX = 0.f, minY = 0.f, maxX = 0.f, maxY = 0.f;
    // The first corner replaces the zeros; merging with them would stretch the box to the
    // container's origin.
    for (size_t i = 0; i < std::size(corners); ++i) {
        const engine::Vec2 p =
            container_->convertToNodeSpace(node->convertToWorldSpace(corners[i]));
        minX = i == 0 ? p.x : std::min(minX, p.x);
        minY = i == 0 ? p.y : std::min(minY, p.y);
        maxX = i == 0 ? p.x : std::max(maxX, p.x);
        maxY = i == 0 ? p.y : std::max(maxY, p.y);
    }
    return visible.intersectsRect(engine::Rect{minX, minY, maxX - minX, maxY - minY});
}

// [SECTION] Children

void QvScrollView::addChild(engine::Node* child, int localZOrder, int tag) {
    // Callers add content to the view and it lands in the container, so it scrolls and zooms. Only
    // the container itself, or a child added while there is no container, is attached to the view.
    if (container_ && child != container_) {
        container_->addChild(child, localZOrder, tag);
    } else {
        engine::Layer::addChild(child, localZOrder, tag);
    }
}

void QvScrollView::addChild(engine::Node* child, int localZOrder, const std::string& name) {
    if (container_ && child != container_) {
        container_->addChild(child, localZOrder, name);
    } else {
        engine::Layer::addChild(child, localZOrder, name);
    }
}

// [SECTION] Offsets and animated scrolls

void QvScrollView::setInnerContentOffset(const engine::Vec2& offset, bool animated, bool notify) {
    // An animated change is not clamped and ignores `notify`: the end is reported when the move
    // finishes.
    if (animated) {
        setContentOffsetInDuration(offset, kAnimationDuration);
        return;
    }
    if (!container_) {
        return;
    }
    // A bounceable view may be placed past its edges; relocateContainer brings it back later.
    const engine::Vec2 placed = bounceable_ ? offset : clampOffset(offset, true, true);
    container_->setPosition(placed);
    // Ends the per-frame report of an animated scroll, as this placement replaces it. Inertia has
    // its own key and goes on, which matters because deaccelerateScrolling places the content
    // through this method.
    stoppedAnimatedScroll(false);
    if (didScroll_) {
        didScroll_(this);
    }
    if (notify && didEnd_) {
        didEnd_(this);
    }
    if (paging_) {
        updatePageScale();
    }
}

void QvScrollView::setContentOffsetInDuration(const engine::Vec2& offset, float duration) {
    if (!container_) {
        return;
    }
    // The move's last step and the call run in one frame, after which the per-frame report no
    // longer runs: the page scale is brought up to the final place here.
    container_->runAction(engine::Sequence::create(engine::MoveTo::create(duration, offset),
                                                   engine::CallFunc::create([this] {
                                                       if (paging_) {
                                                           updatePageScale();
                                                       }
                                                       stoppedAnimatedScroll(true);
                                                   })));
    // The move acts on the container and does not tell the view about its steps, so this per-frame
    // function reports the scroll and updates the page scale until stoppedAnimatedScroll removes
    // it.
    schedule([this](float dt) { performedAnimatedScroll(dt); }, kAnimatedScrollKey);
}

void QvScrollView::performedAnimatedScroll(float /*dt*/) {
    // A drag reports its own movement through setInnerContentOffset, so the animated report gives
    // way to it.
    if (dragging_) {
        unschedule(kAnimatedScrollKey);
        return;
    }
    if (paging_) {
        updatePageScale();
    }
    if (didScroll_) {
        didScroll_(this);
    }
}

// Common end of animated scrolls, also called when a touch begins or ends and when an offset is
// set directly. `notify` governs only the end callback; the scroll callback runs either way.
void QvScrollView::stoppedAnimatedScroll(bool notify) {
    stopAllActions();
    unschedule(kAnimatedScrollKey);
    if (didScroll_) {
        didScroll_(this);
    }
    if (notify && didEnd_) {
        didEnd_(this);
    }
}

// [SECTION] Inertia, relocation and paging

void QvScrollView::stopScroll() {
    // Ends inertia only and leaves the content where it is, even past an edge or between pages.
    unschedule(kDeaccelerateKey);
}

void QvScrollView::deaccelerateScrolling(float /*dt*/) {
    // A new finger on the content takes over from the inertia of the previous drag.
    if (dragging_) {
        unschedule(kDeaccelerateKey);
        return;
    }
    if (!container_) {
        return;
    }
    // The first step is the last finger movement stored by onTouchMoved; each call then shortens
    // it.
    const engine::Vec2 moved = container_->getPosition() + scrollDistance_;
    const engine::Vec2 lo = bounceable_ ? minInset_ : minContainerOffset();
    const engine::Vec2 hi = bounceable_ ? maxInset_ : maxContainerOffset();
    engine::Vec2 p = moved;
    bool atBoundOnBothAxes = false;
    if (!bounceable_) {
        // Has to be tested before the clamp, after which a position past an edge can no longer be
        // recognised. Both axes must be at a bound, so content stopped on one axis can still glide
        // along the other.
        atBoundOnBothAxes = (p.y >= hi.y || p.y <= lo.y) && (p.x >= hi.x || p.x <= lo.x);
        p = clampInto(p, lo, hi, true, true);
    }
    scrollDistance_ = scrollDistance_ * kDecelerationRate;
    setInnerContentOffset(p, false, false);

    const bool slow =
        std::fabs(scrollDistance_.x) <= kMinStep && std::fabs(scrollDistance_.y) <= kMinStep;
    const bool outside = p.y > hi.y || p.y < lo.y || p.x > hi.x || p.x < lo.x;
    // For a bounceable view with y limits -340 and 40, a step that reaches 45 ends the inertia at
    // once, and relocateContainer then moves the content back to 0 in a short animation.
    if (slow || outside || atBoundOnBothAxes) {
        unschedule(kDeaccelerateKey);
        relocateContainer(true);
    }
}

// Finds the page place nearest to an offset. The offset must already be clamped: the distance from
// the first page is then not negative, and adding 0.5 before the cut to int rounds it to the
// nearest page. Fewer than two children would leave no gap to divide by.
bool QvScrollView::findSnap(const engine::Vec2& clamped, Snap& snap) const {
    if (!paging_ || !container_ || container_->getChildrenCount() < 2 ||
        direction_ == Direction::BOTH) {
        return false;
    }
    const float gaps = static_cast<float>(container_->getChildrenCount() - 1);
    const engine::Size& inner = container_->getContentSize();
    if (direction_ == Direction::HORIZONTAL) {
        // The distance between neighbouring page places. Five children in content 1000 wide and a
        // view 200 wide give 800 / 4 = 200; offset -430 gives 2.65, hence page 2 at place -400.
        snap.cell = (inner.width - viewSize_.width) / gaps;
        if (!(snap.cell > 0.f)) {
            return false;  // no room to scroll: every child is at the one place
        }
        const float maxX = maxContainerOffset().x;
        snap.page = static_cast<int>((maxX - clamped.x) / snap.cell + 0.5f);
        snap.place = maxX - static_cast<float>(snap.page) * snap.cell;
    } else {
        snap.cell = (inner.height - viewSize_.height) / gaps;
        if (!(snap.cell > 0.f)) {
            return false;
        }
        // Vertical pages count from the least offset, where the top of the content shows, so page
        // 0 is the topmost one.
        const float minY = minContainerOffset().y;
        snap.page = static_cast<int>((clamped.y - minY) / snap.cell + 0.5f);
        snap.place = minY + static_cast<float>(snap.page) * snap.cell;
    }
    return true;
}

void QvScrollView::relocateContainer(bool animated) {
    if (!container_) {
        return;
    }
    const engine::Vec2 old = container_->getPosition();
    // Only the axes that scroll are clamped. The snap comes afterwards because findSnap expects an
    // offset inside the range.
    engine::Vec2 p =
        clampOffset(old, direction_ != Direction::VERTICAL, direction_ != Direction::HORIZONTAL);
    Snap snap;
    if (findSnap(p, snap)) {
        (direction_ == Direction::HORIZONTAL ? p.x : p.y) = snap.place;
    }
    // Content already in place triggers neither a move nor callbacks.
    if (p != old) {
        setInnerContentOffset(p, animated, false);
    }
}

void QvScrollView::updatePageScale() {
    if (!container_) {
        return;
    }
    // The page number serves as an index into the children below, so they have to be in sorted
    // order first.
    container_->sortAllChildren();
    const std::vector<engine::Node*> children = container_->getChildren();
    for (engine::Node* child : children) {
        // All children go back to the scale of an uncentred page, so the page that was centred
        // before shrinks without being remembered.
        child->setScale(pageScaleOther_);
    }
    const engine::Vec2 unclamped = container_->getPosition();
    const engine::Vec2 clamped = clampOffset(unclamped, direction_ != Direction::VERTICAL,
                                             direction_ != Direction::HORIZONTAL);
    Snap snap;
    if (!findSnap(clamped, snap)) {
        return;
    }
    // The page is chosen from the clamped offset but the distance is taken from the real one, so
    // the first and last pages also shrink while pulled past an edge.
    const float along = direction_ == Direction::HORIZONTAL ? unclamped.x : unclamped.y;
    const float away = std::fabs(along - snap.place);
    const float halfCell = snap.cell / 2.f;
    // Half a cell or more away, possible only past an edge, no page counts as centred.
    if (!(away < halfCell)) {
        return;
    }
    // 0 at the page's place, 1 half a cell away. With a cell of 200, offset -430 and place -400, e
    // is 0.3; scales of 0.8 and 1.0 then give the page 0.8 + 0.2 * 0.7 = 0.94.
    const float e = std::min(std::max(away / halfCell, 0.f), 1.f);
    engine::Node* page = nullptr;
    // An installed provider replaces the lookup by index entirely; if it returns null, no page is
    // enlarged.
    if (pageNodeProvider_) {
        page = pageNodeProvider_(this, snap.page);
    } else if (snap.page >= 0 && static_cast<size_t>(snap.page) < children.size()) {
        page = children[static_cast<size_t>(snap.page)];
    }
    if (page) {
        page->setScale(pageScaleOther_ + (pageScaleCentred_ - pageScaleOther_) * (1.f - e));
    }
}

// [SECTION] Zoom

float QvScrollView::getZoomScale() const {
    return container_ ? container_->getScaleX() : 1.f;
}

// Scales the content while keeping one point of it still: the middle of the two fingers in a
// pinch, otherwise the centre of the view. That point is remembered in container space, and the
// container is shifted by as much as scaling moved it.
void QvScrollView::setZoomScale(float scale) {
    if (!container_ || container_->getScaleX() == scale) {
        return;
    }
    const engine::Vec2 centre =
        touchLength_ != 0.f
            ? convertToWorldSpace(touchPoint_)
            : convertToWorldSpace(engine::Vec2{viewSize_.width / 2.f, viewSize_.height / 2.f});
    const engine::Vec2 inContainer = container_->convertToNodeSpace(centre);
    container_->setScale(std::max(minScale_, std::min(maxScale_, scale)));
    // Going from scale 1 to 2 around (100, 100) with offset 0 moves that content point to (200,
    // 200); the shift of -100 on both axes brings it back.
    const engine::Vec2 shift = centre - container_->convertToWorldSpace(inContainer);
    // Called before the shift is applied, so the callback sees the new scale with the old offset.
    if (didZoom_) {
        didZoom_(this);
    }
    setInnerContentOffset(container_->getPosition() + shift, false, false);
}

void QvScrollView::setZoomScale(float scale, bool animated) {
    if (animated) {
        setZoomScaleInDuration(scale, kAnimationDuration);
    } else {
        setZoomScale(scale);
    }
}

void QvScrollView::setZoomScaleInDuration(float scale, float duration) {
    // Without a positive duration there is nothing to animate, and the scale is set at once.
    if (duration <= 0.f) {
        setZoomScale(scale);
        return;
    }
    const float current = getZoomScale();
    if (current != scale) {
        runAction(engine::ActionTween::create(duration, kZoomScaleKey, current, scale));
    }
}

// Receives the values of the tween started by setZoomScaleInDuration, so each step gets the
// clamping and the fixed point of setZoomScale.
void QvScrollView::updateTweenAction(float value, const std::string& key) {
    if (key == kZoomScaleKey) {
        setZoomScale(value);
    }
}

// [SECTION] Touches

void QvScrollView::setTouchEnabled(bool enabled) {
    // An earlier listener is removed first in either case, so enabling twice does not deliver each
    // touch twice.
    if (touchListener_) {
        getEventDispatcher()->removeEventListener(touchListener_);
        touchListener_->release();
        touchListener_ = nullptr;
    }
    if (!enabled) {
        // No end event will reach the view once the listener is gone, so the touch state is
        // cleared here.
        dragging_ = false;
        touchMoved_ = false;
        forgetAllTouches();
        return;
    }
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    listener->retain();
    // Touches are not swallowed, so buttons and other nodes in the content can still react to
    // them.
    listener->setSwallowTouches(false);
    // The callbacks go through the virtual handlers, which lets a subclass such as QvPageView put
    // its own handling in between.
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) {
        onTouchMoved(touch, event);
    };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) {
        onTouchEnded(touch, event);
    };
    listener->onTouchCancelled = [this](engine::Touch* touch, engine::Event* event) {
        onTouchCancelled(touch, event);
    };
    touchListener_ = listener;
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

engine::Vec2 QvScrollView::touchInView(const engine::Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

// Measured in container units, so the result depends on the zoom: fingers 150 points apart on
// screen are 100 apart at zoom 1.5. The pinch in onTouchMoved multiplies by the zoom to undo this.
float QvScrollView::heldTouchDistanceInContainer() const {
    if (touches_.size() < 2 || !container_) {
        return 0.f;
    }
    const engine::Vec2 a = container_->convertToNodeSpace(touches_[0]->getLocation());
    const engine::Vec2 b = container_->convertToNodeSpace(touches_[1]->getLocation());
    return a.distance(b);
}

// A hidden ancestor hides the view too, although the view's own flag stays set.
bool QvScrollView::isShownOnScreen() const {
    for (const engine::Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

bool QvScrollView::isHeld(const engine::Touch* touch) const {
    return std::find(touches_.begin(), touches_.end(), touch) != touches_.end();
}

void QvScrollView::forgetTouch(engine::Touch* touch) {
    auto it = std::find(touches_.begin(), touches_.end(), touch);
    if (it != touches_.end()) {
        touches_.erase(it);
        touch->release();
    }
}

void QvScrollView::forgetAllTouches() {
    // The list is emptied before the releases, so touches_ never holds a touch that has been given
    // up.
    std::vector<engine::Touch*> held;
    held.swap(touches_);
    for (engine::Touch* touch : held) {
        touch->release();
    }
}

void QvScrollView::onExit() {
    engine::Layer::onExit();
    // A view taken off the scene may not see its touches end; a touch still held would make it
    // refuse later ones.
    dragging_ = false;
    touchMoved_ = false;
    forgetAllTouches();
}

bool QvScrollView::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    if (!isShownOnScreen()) {
        return false;
    }
    // At most two fingers are followed, and a second one only before the first has started to
    // scroll, so a drag cannot turn into a pinch midway.
    if (touches_.size() >= 2 || touchMoved_ || !getViewRect().containsPoint(touch->getLocation())) {
        return false;
    }
    if (!isHeld(touch)) {
        touch->retain();
        touches_.push_back(touch);
    }
    if (touches_.size() == 1) {
        stoppedAnimatedScroll(false);
        touchPoint_ = touchInView(touch);
        touchMoved_ = false;
        dragging_ = true;
        // A finger that goes down and lifts without scrolling must not inherit the speed of the
        // previous drag.
        scrollDistance_ = engine::Vec2{0.f, 0.f};
        touchLength_ = 0.f;
    } else if (touches_.size() == 2) {
        stoppedAnimatedScroll(false);
        const engine::Vec2 a = touchInView(touches_[0]);
        const engine::Vec2 b = touchInView(touches_[1]);
        touchPoint_ = (a + b) / 2.f;
        // Reference distance for the pinch; together with dragging_ being false it makes
        // onTouchMoved zoom instead of scroll.
        touchLength_ = heldTouchDistanceInContainer();
        dragging_ = false;
    }
    return true;
}

void QvScrollView::onTouchMoved(engine::Touch* touch, engine::Event* /*event*/) {
    if (!isShownOnScreen() || !isHeld(touch) || !container_) {
        return;
    }
    if (touches_.size() == 1 && dragging_) {
        const engine::Vec2 newPoint = touchInView(touch);
        engine::Vec2 move = newPoint - touchPoint_;
        const engine::Vec2 position = container_->getPosition();
        const engine::Vec2 lo = minContainerOffset();
        const engine::Vec2 hi = maxContainerOffset();
        const bool pastX = position.x < lo.x || position.x > hi.x;
        const bool pastY = position.y < lo.y || position.y > hi.y;
        // Taken before damping, and along the scroll axis only, so a sideways movement does not
        // start a vertical scroll.
        float measured = 0.f;
        switch (direction_) {
            case Direction::VERTICAL:
                measured = move.y;
                break;
            case Direction::HORIZONTAL:
                measured = move.x;
                break;
            case Direction::BOTH:
                measured = move.length();
                break;
        }
        if (pastX && direction_ != Direction::VERTICAL) {
            move.x *= kBounceDamping;
        }
        if (pastY && direction_ != Direction::HORIZONTAL) {
            move.y *= kBounceDamping;
        }
        if (!touchMoved_) {
            const engine::GLView* glView = engine::Director::getInstance().getOpenGLView();
            // The threshold is a physical length: at 160 dpi and a view scale of 1 it equals 7
            // points, at a view scale of 2 it is 3.5.
            const float pixelsPerPoint =
                glView ? (glView->getScaleX() + glView->getScaleY()) / 2.f : 1.f;
            const float inches =
                measured * pixelsPerPoint / static_cast<float>(engine::Device::getDPI());
            // touchPoint_ stays unchanged here, so slow movement adds up until it crosses the
            // threshold.
            if (std::fabs(inches) < kMoveInch) {
                return;
            }
            // The move that crosses the threshold only starts the drag, so the content does
            // not jump by the threshold distance.
            move = engine::Vec2{0.f, 0.f};
        }
        touchPoint_ = newPoint;
        touchMoved_ = true;
        if (direction_ == Direction::HORIZONTAL) {
            move.y = 0.f;
        } else if (direction_ == Direction::VERTICAL) {
            move.x = 0.f;
        }
        // Kept as the first inertia step, should the finger lift now.
        scrollDistance_ = move;
        setInnerContentOffset(position + move, false, false);
    } else if (touches_.size() == 2 && !dragging_) {
        // Two fingers that went down on one point give no scale to compare with.
        if (touchLength_ > 0.f) {
            // Fingers that start 100 apart at zoom 1 and are now 200 apart while the zoom is 1.5
            // measure 133.3 in the container: 1.5 * 133.3 / 100 = 2, twice the starting zoom,
            // within the limits of setZoomScale.
            setZoomScale(getZoomScale() * heldTouchDistanceInContainer() / touchLength_);
        }
    }
}

void QvScrollView::endTouch(engine::Touch* touch) {
    if (!isShownOnScreen()) {
        // Hidden while the finger was down: forget the touch so the view is not left holding
        // it (and refusing every later touch), but do not scroll what cannot be seen.
        forgetTouch(touch);
        if (touches_.empty()) {
            dragging_ = false;
            touchMoved_ = false;
        }
        return;
    }
    if (isHeld(touch)) {
        // Only a single finger that really scrolled leaves inertia behind; a tap or a pinch does
        // not. The count is read before the touch is forgotten.
        if (touches_.size() == 1 && touchMoved_) {
            schedule([this](float dt) { deaccelerateScrolling(dt); }, kDeaccelerateKey);
        }
        forgetTouch(touch);
        if (touches_.empty()) {
            // Must be cleared before the next frame, otherwise deaccelerateScrolling would take
            // the drag as still going on and stop at once.
            dragging_ = false;
            touchMoved_ = false;
        }
    }
    // The end callback runs at release, even if inertia then carries the content further.
    stoppedAnimatedScroll(true);
}

void QvScrollView::onTouchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    endTouch(touch);
}

// A cancelled touch is treated like a lifted finger, inertia included.
void QvScrollView::onTouchCancelled(engine::Touch* touch, engine::Event* /*event*/) {
    endTouch(touch);
}

// [SECTION] Pausing and drawing

void QvScrollView::pause(engine::Ref* /*sender*/) {
    if (!container_) {
        return;
    }
    // Reaches the container and its direct children, not deeper nodes, and leaves the view's own
    // scheduled scrolling alone.
    container_->pause();
    for (engine::Node* child : container_->getChildren()) {
        child->pause();
    }
}

void QvScrollView::resume(engine::Ref* /*sender*/) {
    if (!container_) {
        return;
    }
    container_->resume();
    for (engine::Node* child : container_->getChildren()) {
        child->resume();
    }
}

void QvScrollView::visit(engine::Renderer& renderer,
                         const engine::AffineTransform& parentTransform) {
    if (!isVisible()) {
        return;
    }
    // The hint draws outside visitClipped, so its frame and number are not cut off by this view's
    // scissor rectangle.
    rectHint_.visit(this, renderer, parentTransform,
                    [&] { visitClipped(renderer, parentTransform); });
}

void QvScrollView::visitClipped(engine::Renderer& renderer,
                                const engine::AffineTransform& parentTransform) {
    if (clippingToBounds_) {
        // Computed now and captured by value, because the command runs later, when the renderer
        // executes the frame.
        const engine::Rect box = getViewRect();
        renderer.addCustomCommand(getGlobalZOrder(), [box] {
            QvScissorBox::getInstance()->pushBox(box.origin.x, box.origin.y, box.size.width,
                                                 box.size.height);
        });
    }
    engine::Layer::visit(renderer, parentTransform);
    // Must give the same answer as the test above: a change while the children are visited would
    // leave a push without its pop, or a pop without its push.
    if (clippingToBounds_) {
        renderer.addCustomCommand(getGlobalZOrder(), [] { QvScissorBox::getInstance()->popBox(); });
    }
}
