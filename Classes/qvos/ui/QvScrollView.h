#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/ActionTween.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "qvos/ui/QvRectHint.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

// A clipped window onto a larger container node that the user drags with one finger (with
// inertia and an elastic edge) or pinches with two. Every child added to the view goes into
// the container, whose position is the scroll offset; the view clips its drawing through the
// framework's scissor stack, so nested clipped views intersect. Optionally the offset snaps to
// equally spaced children of the container and the child nearest the snapped place is scaled.
//
// Main thread only: touch dispatch, the scheduler and drawing call into it.
class QvScrollView : public engine::Layer, public engine::ActionTweenDelegate {
public:
    enum class Direction { HORIZONTAL = 0, VERTICAL = 1, BOTH = 2 };

    using ViewFunc = std::function<void(QvScrollView*)>;
    // Which node is page k for the scale effect of paging.
    using PageNodeFunc = std::function<engine::Node*(QvScrollView*, int)>;

    // A 200 × 200 view.
    static QvScrollView* create();
    static QvScrollView* create(const engine::Size& size);

    // [SECTION] Callbacks and paging
    // Called whenever the offset is set, and at every frame of an animated scroll.
    void setDidScrollCallback(const ViewFunc& callback) { didScroll_ = callback; }
    // Called when a touch ends, when an animated scroll finishes, and when an offset is set
    // with notification.
    void setDidEndCallback(const ViewFunc& callback) { didEnd_ = callback; }
    void setDidZoomCallback(const ViewFunc& callback) { didZoom_ = callback; }
    void setPaging(bool paging) { paging_ = paging; }
    bool isPaging() const { return paging_; }
    // Scale of the child at its snapped place, and of every other child.
    void setPageScale(float centred, float other) {
        pageScaleCentred_ = centred;
        pageScaleOther_ = other;
    }
    float getPageScaleCentred() const { return pageScaleCentred_; }
    float getPageScaleOther() const { return pageScaleOther_; }
    // When empty, page k is the container's k-th child.
    void setPageNodeProvider(const PageNodeFunc& provider) { pageNodeProvider_ = provider; }

    // [SECTION] Geometry
    // The view size; the node's content size follows.
    void setContentSize(const engine::Size& size) override;
    const engine::Size& getContentSize() const override { return viewSize_; }
    // Sizes the container and shows the top left of the content.
    virtual void setInnerContentSize(const engine::Size& size);
    engine::Size getInnerContentSize() const;
    engine::Vec2 getInnerContentOffset() const;
    // Animated: the container moves there in 0.15 s. Not bounceable: clamped into range.
    virtual void setInnerContentOffset(const engine::Vec2& offset, bool animated, bool notify);
    void setContentOffsetInDuration(const engine::Vec2& offset, float duration);
    engine::Node* getContainer() const { return container_; }
    // Drops every child and makes `node` the container (anchor (0, 0), anchor honoured).
    void setContainer(engine::Node* node);
    virtual void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isBounceable() const { return bounceable_; }
    bool isClippingToBounds() const { return clippingToBounds_; }
    // The view's rectangle in world space (design points).
    engine::Rect getViewRect() const;
    // Whether any part of `node` (inside the content) lies in the visible part of the content.
    bool isNodeVisible(const engine::Node* node) const;

    engine::Vec2 maxContainerOffset() const;
    engine::Vec2 minContainerOffset() const;
    const engine::Vec2& getMaxInset() const { return maxInset_; }
    const engine::Vec2& getMinInset() const { return minInset_; }

    // [SECTION] Children: the container goes into the view, everything else into the container.
    using engine::Node::addChild;
    void addChild(engine::Node* child, int localZOrder, int tag) override;
    void addChild(engine::Node* child, int localZOrder, const std::string& name) override;

    // [SECTION] Touches
    // Enabling registers a listener with scene-graph priority that does not swallow; disabling
    // drops it and forgets the gesture.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchListener_ != nullptr; }
    bool isDragging() const { return dragging_; }
    bool isTouchMoved() const { return touchMoved_; }
    size_t getHeldTouchCount() const { return touches_.size(); }
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    // Stops the inertia.
    void stopScroll();

    // [SECTION] Zoom (bounded to [1, 1] in this framework, so the content keeps its scale)
    float getZoomScale() const;
    void setZoomScale(float scale);
    void setZoomScale(float scale, bool animated);
    void setZoomScaleInDuration(float scale, float duration);
    void updateTweenAction(float value, const std::string& key) override;

    // [SECTION] Steps of the scroll behaviour
    // Moves the offset back into range (and onto a page when paging).
    void relocateContainer(bool animated);
    void deaccelerateScrolling(float dt);
    void updateInset();
    void updatePageScale();
    void performedAnimatedScroll(float dt);
    void stoppedAnimatedScroll(bool notify);

    // Holds and restores the container and each of its children.
    using engine::Node::pause;
    using engine::Node::resume;
    void pause(engine::Ref* sender);
    void resume(engine::Ref* sender);

    // A rect hint (kind "QvScrollView") naming the creator: `level` calls above the caller
    // of assignStackLevel (a negative level drops the hint), or an explicit file and line
    // (ignored unless both are given). The phone build never attaches one.
    virtual void assignStackLevel(int level);
    virtual void assignFileLine(const std::string& file, int line);

    // [SECTION] Drawing: children with negative z, the view, the rest, all inside the view
    // rectangle pushed on the scissor stack; a showing rect hint is drawn outside the clip.
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform) override;

    // A view leaving the scene forgets its touches: their ends would never reach it.
    void onExit() override;

protected:
    QvScrollView();
    // The view's rect hint; subclasses attach theirs under their own kind name.
    QvRectHintHolder rectHint_;

    // The visit inside the view rectangle on the scissor stack.
    void visitClipped(engine::Renderer& renderer, const engine::AffineTransform& parentTransform);

    ~QvScrollView() override;
    bool init() override;
    virtual bool initWithContentSize(const engine::Size& size);

    // The touch's location in the view's space.
    engine::Vec2 touchInView(const engine::Touch* touch) const;
    // The distance of the two held touches in the container's space.
    float heldTouchDistanceInContainer() const;
    bool isShownOnScreen() const;
    bool isHeld(const engine::Touch* touch) const;
    void forgetTouch(engine::Touch* touch);
    void forgetAllTouches();
    // Clamps the offset into [min offset, max offset] on the axes asked for.
    engine::Vec2 clampOffset(const engine::Vec2& offset, bool clampX, bool clampY) const;
    // The child that a clamped offset snaps to when paging: its index, the snapped offset
    // along the direction, and the spacing of the children's places.
    struct Snap {
        int page = 0;
        float place = 0.f;
        float cell = 0.f;
    };
    bool findSnap(const engine::Vec2& clamped, Snap& snap) const;
    void endTouch(engine::Touch* touch);

    ViewFunc didScroll_;
    ViewFunc didEnd_;
    ViewFunc didZoom_;
    bool paging_ = false;
    float pageScaleCentred_ = 1.f;
    float pageScaleOther_ = 1.f;
    PageNodeFunc pageNodeProvider_;
    Direction direction_ = Direction::BOTH;
    bool dragging_ = false;
    engine::Node* container_ = nullptr;  // a child, so retained through the child list
    bool touchMoved_ = false;
    engine::Vec2 maxInset_;
    engine::Vec2 minInset_;
    bool bounceable_ = true;
    bool clippingToBounds_ = true;
    engine::Vec2 scrollDistance_;
    engine::Vec2 touchPoint_;
    float touchLength_ = 0.f;
    std::vector<engine::Touch*> touches_;  // retained while held
    engine::Size viewSize_;
    float minScale_ = 1.f;
    float maxScale_ = 1.f;
    engine::EventListenerTouchOneByOne* touchListener_ = nullptr;  // retained
};
