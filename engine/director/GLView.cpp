/*
 * Fits a design area into a pixel frame and turns the touches a host reports into touch events in
 * design points. Frame size, design size and policy all feed updateDesignResolution, whose scale
 * and viewport every conversion here then reads. A finger stays in the touch map, under its host
 * id, from begin until end or cancel. Each touch handler finishes changing that map before it
 * dispatches, so listeners that call back into the view find it consistent.
 */
#include "engine/director/GLView.h"

#include <algorithm>
#include <vector>

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventTouch.h"
#include "engine/events/Touch.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Shared by all views and read only when touches begin, so switching it off leaves fingers already
// down tracked until they lift.
bool gMultiTouchEnabled = true;

constexpr float kDefaultFrameWidth = 960.f;
constexpr float kDefaultFrameHeight = 640.f;

// Keeps the touches of one dispatch alive even if a listener ends them re-entrantly.
class RetainedTouches {
public:
    void add(Touch* touch) {
        touch->retain();
        touches_.push_back(touch);
    }
    ~RetainedTouches() {
        for (Touch* touch : touches_) {
            touch->release();
        }
    }
    const std::vector<Touch*>& get() const { return touches_; }
    bool empty() const { return touches_.empty(); }

private:
    std::vector<Touch*> touches_;
};

// The event lives on this stack frame, so a listener must not keep a pointer to it after the
// dispatch.
void dispatchTouches(EventTouch::EventCode code, const std::vector<Touch*>& touches) {
    EventTouch event(code, touches);
    Director::getInstance().getEventDispatcher()->dispatchEvent(&event);
}

}  // namespace

GLView* GLView::create(const std::string& viewName) {
    return createWithRect(viewName, Rect{0.f, 0.f, kDefaultFrameWidth, kDefaultFrameHeight});
}

GLView* GLView::createWithRect(const std::string& viewName, const Rect& rect) {
    auto* view = new GLView();
    view->viewName_ = viewName;
    // The policy is still UNKNOWN here, so the design size becomes the frame size at scale 1.
    view->setFrameSize(rect.size.width, rect.size.height);
    return autoreleaseIfInitialised(view, true);
}

// Gives back the references of fingers still down; no cancel event is sent for them.
GLView::~GLView() {
    for (auto& entry : touches_) {
        entry.second->release();
    }
}

// [SECTION] Geometry

void GLView::setFrameSize(float width, float height) {
    frameSize_ = Size{width, height};
    updateDesignResolution();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // A size that is not positive would later be divided by, so it is ignored and the previous
    // size and policy stay.
    if (width <= 0.f || height <= 0.f) {
        return;
    }
    designResolutionSize_ = Size{width, height};
    policy_ = policy;
    updateDesignResolution();
}

void GLView::updateDesignResolution() {
    // Passing UNKNOWN to setDesignResolutionSize therefore discards the size given with it.
    if (policy_ == ResolutionPolicy::UNKNOWN) {
        designResolutionSize_ = frameSize_;
    }
    const Size& design = designResolutionSize_;
    // Happens when an empty frame is followed under UNKNOWN. Scale 1 keeps the divisions in the
    // visible size and touch conversions defined.
    if (design.width <= 0.f || design.height <= 0.f) {
        scaleX_ = scaleY_ = 1.f;
        viewPortRect_ = Rect{0.f, 0.f, frameSize_.width, frameSize_.height};
        return;
    }
    scaleX_ = frameSize_.width / design.width;
    scaleY_ = frameSize_.height / design.height;
    // A 480 × 320 design in a 1200 × 640 frame gives axis scales 2.5 and 2. NO_BORDER takes 2.5
    // and covers 1200 × 800 pixels; SHOW_ALL takes 2 and covers 960 × 640; EXACT_FIT keeps both.
    switch (policy_) {
        case ResolutionPolicy::NO_BORDER:
            scaleX_ = scaleY_ = std::max(scaleX_, scaleY_);
            break;
        case ResolutionPolicy::SHOW_ALL:
            scaleX_ = scaleY_ = std::min(scaleX_, scaleY_);
            break;
        case ResolutionPolicy::EXACT_FIT:
        case ResolutionPolicy::UNKNOWN:
            break;
    }
    const float width = design.width * scaleX_;
    const float height = design.height * scaleY_;
    // Centres the scaled area. In the example above the origin is (0, -80) for NO_BORDER, cropping
    // top and bottom, and (120, 0) for SHOW_ALL, leaving side bars.
    viewPortRect_ =
        Rect{(frameSize_.width - width) / 2.f, (frameSize_.height - height) / 2.f, width, height};
}

// The minimum stops the bars of SHOW_ALL from counting as visible design area. With NO_BORDER in
// the same example the height is 640 / 2.5 = 256 of 320, so the visible origin is at y = 32.
Size GLView::getVisibleSize() const {
    return Size{std::min(frameSize_.width / scaleX_, designResolutionSize_.width),
                std::min(frameSize_.height / scaleY_, designResolutionSize_.height)};
}

Vec2 GLView::getVisibleOrigin() const {
    Size visible = getVisibleSize();
    return Vec2{(designResolutionSize_.width - visible.width) / 2.f,
                (designResolutionSize_.height - visible.height) / 2.f};
}

AffineTransform GLView::getDesignToPixelsTransform() const {
    return AffineTransform{
        scaleX_, 0.f, 0.f, scaleY_, viewPortRect_.origin.x, viewPortRect_.origin.y};
}

Vec2 GLView::convertDesignToPixels(const Vec2& designPoint) const {
    return getDesignToPixelsTransform().apply(designPoint);
}

// Only the origin takes the viewport offset; a size is just scaled.
Rect GLView::convertDesignToPixels(const Rect& designRect) const {
    return Rect{convertDesignToPixels(designRect.origin),
                Size{designRect.size.width * scaleX_, designRect.size.height * scaleY_}};
}

// Inverse of the design-to-pixels transform, after flipping y from top-down to bottom-up. In the
// NO_BORDER example a touch at y = 0 gives (640 + 80) / 2.5 = 288, the top of the visible area (32
// + 256).
Vec2 GLView::framePixelsToDesign(float x, float y) const {
    return Vec2{(x - viewPortRect_.origin.x) / scaleX_,
                (frameSize_.height - y - viewPortRect_.origin.y) / scaleY_};
}

// [SECTION] Scissor

void GLView::setScissorInPoints(float x, float y, float width, float height) {
    scissorEnabled_ = true;
    scissorRect_ = Rect{x, y, width, height};
    // Converted with the scale of this moment; a later resize does not update the rectangle the
    // renderer was given.
    Director::getInstance().getRenderer().setScissor(true, convertDesignToPixels(scissorRect_));
}

void GLView::disableScissor() {
    scissorEnabled_ = false;
    Director::getInstance().getRenderer().setScissor(false, convertDesignToPixels(scissorRect_));
}

// [SECTION] Touch input

void GLView::setMultiTouchEnabled(bool enabled) {
    gMultiTouchEnabled = enabled;
}

bool GLView::isMultiTouchEnabled() {
    return gMultiTouchEnabled;
}

void GLView::handleTouchesBegin(int num, const intptr_t ids[], const float xs[], const float ys[]) {
    RetainedTouches began;
    for (int i = 0; i < num; ++i) {
        // Single-touch input: nothing new starts while a finger is down, including a second
        // finger reported in the same call as the first.
        if (!gMultiTouchEnabled && !touches_.empty()) {
            break;
        }
        // Skips just this id; the remaining ids of the call are still examined.
        if (touches_.size() >= static_cast<size_t>(EventTouch::MAX_TOUCHES) ||
            touches_.count(ids[i]) != 0) {
            continue;
        }
        auto* touch = new Touch();
        Vec2 p = framePixelsToDesign(xs[i], ys[i]);
        // The touch carries the id narrowed to int, while the map is keyed by the full host id,
        // which later reports are matched against.
        touch->setTouchInfo(static_cast<int>(ids[i]), p.x, p.y);
        touches_.emplace(ids[i], touch);  // the view keeps the creator's reference
        began.add(touch);
    }
    if (!began.empty()) {
        dispatchTouches(EventTouch::EventCode::BEGAN, began.get());
    }
}

void GLView::handleTouchesMove(int num, const intptr_t ids[], const float xs[], const float ys[]) {
    handleTouchesOfMoveEndOrCancel(EventTouch::EventCode::MOVED, num, ids, xs, ys);
}

void GLView::handleTouchesEnd(int num, const intptr_t ids[], const float xs[], const float ys[]) {
    handleTouchesOfMoveEndOrCancel(EventTouch::EventCode::ENDED, num, ids, xs, ys);
}

void GLView::handleTouchesCancel(int num, const intptr_t ids[], const float xs[],
                                 const float ys[]) {
    handleTouchesOfMoveEndOrCancel(EventTouch::EventCode::CANCELLED, num, ids, xs, ys);
}

void GLView::handleTouchesOfMoveEndOrCancel(EventTouch::EventCode code, int num,
                                            const intptr_t ids[], const float xs[],
                                            const float ys[]) {
    const bool lift = code != EventTouch::EventCode::MOVED;
    RetainedTouches changed;
    for (int i = 0; i < num; ++i) {
        auto it = touches_.find(ids[i]);
        if (it == touches_.end()) {
            continue;
        }
        Touch* touch = it->second;
        Vec2 p = framePixelsToDesign(xs[i], ys[i]);
        // An end or cancel also updates the position, so listeners see where the finger lifted.
        touch->setTouchInfo(touch->getId(), p.x, p.y);
        // Must come before the release below: the map may hold the last reference, and the event
        // would otherwise carry a destroyed touch.
        changed.add(touch);
        if (lift) {
            // Lifted before the dispatch, so a listener already sees the finger as up.
            touches_.erase(it);
            touch->release();  // `changed` still holds it until the dispatch returns
        }
    }
    if (!changed.empty()) {
        dispatchTouches(code, changed.get());
    }
}

void GLView::cancelAllTouches() {
    RetainedTouches cancelled;
    for (auto& entry : touches_) {
        cancelled.add(entry.second);
        entry.second->release();
    }
    // Emptied before the dispatch, so listeners already see no finger down. The touches keep their
    // last reported points.
    touches_.clear();
    if (!cancelled.empty()) {
        dispatchTouches(EventTouch::EventCode::CANCELLED, cancelled.get());
    }
}

}  // namespace engine
