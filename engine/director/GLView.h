#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/events/EventTouch.h"

namespace engine {

class Touch;
class WindowFrame;

// How the design area is fitted into the frame.
enum class ResolutionPolicy {
    // Both axes scaled independently to fill the frame; the picture may be distorted.
    EXACT_FIT,
    // One scale that covers the whole frame; one axis of the design area is cropped.
    NO_BORDER,
    // One scale that fits the whole design area inside the frame, with bars on one axis.
    SHOW_ALL,
    // No design resolution set yet: the design size follows the frame at scale 1.
    UNKNOWN,
};

// The view the game is drawn into: the frame size in pixels, the design resolution and its
// fitting policy (and from them the scale, viewport and visible area), the scissor rectangle
// in design points, and the entry points through which a host reports touches.
class GLView : public Ref {
public:
    // A view with a 960 × 640 frame.
    static GLView* create(const std::string& viewName);
    // A view whose frame size is the size of `rect` (its origin is the window's place on the
    // desktop and plays no part in the geometry).
    static GLView* createWithRect(const std::string& viewName, const Rect& rect);

    void setViewName(const std::string& viewName) { viewName_ = viewName; }
    const std::string& getViewName() const { return viewName_; }

    // The host window around the view, for titling, sizing and placing it; null (the default)
    // when there is none. Not owned: the host clears it before the window goes away.
    void setWindowFrame(WindowFrame* frame) { windowFrame_ = frame; }
    WindowFrame* getWindowFrame() const { return windowFrame_; }

    // [SECTION] Geometry
    // Re-applies the design resolution, so the scale and visible area follow the new size.
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designResolutionSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // In frame pixels, y up: where the whole design area lands (it may extend past the frame).
    const Rect& getViewPortRect() const { return viewPortRect_; }
    // The part of the design area that is on screen, in design points.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Rect getVisibleRect() const { return Rect{getVisibleOrigin(), getVisibleSize()}; }
    // Design points to frame pixels (y up), as the renderer needs it.
    AffineTransform getDesignToPixelsTransform() const;
    Vec2 convertDesignToPixels(const Vec2& designPoint) const;
    Rect convertDesignToPixels(const Rect& designRect) const;

    // [SECTION] Scissor (design points)
    // Converts to frame pixels and switches the renderer's scissor test on. Meant for render
    // commands, which run while the renderer executes a frame.
    void setScissorInPoints(float x, float y, float width, float height);
    void disableScissor();
    bool isScissorEnabled() const { return scissorEnabled_; }
    // The rectangle last set, in design points.
    const Rect& getScissorRect() const { return scissorRect_; }

    // [SECTION] Touch input (frame pixels, origin top-left, y down, as hosts report them)
    // Each call dispatches one touch event through the director's event dispatcher holding
    // every touch it concerns. New ids beyond 15 held touches, and ids already down, are
    // ignored on begin; ids that are not down are ignored on move, end and cancel.
    void handleTouchesBegin(int num, const intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesMove(int num, const intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesEnd(int num, const intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesCancel(int num, const intptr_t ids[], const float xs[], const float ys[]);
    // Cancels every touch still down (for a host losing its window or focus).
    void cancelAllTouches();
    size_t getTouchCount() const { return touches_.size(); }

    // Process-wide: while off, a touch that begins while another is down is ignored entirely,
    // and so are its later moves and its end. On by default.
    static void setMultiTouchEnabled(bool enabled);
    static bool isMultiTouchEnabled();

protected:
    GLView() = default;
    ~GLView() override;

private:
    void updateDesignResolution();
    Vec2 framePixelsToDesign(float x, float y) const;
    // Moves the touches `ids` to their new points and dispatches `code`; ended and cancelled
    // touches are no longer down afterwards.
    void handleTouchesOfMoveEndOrCancel(EventTouch::EventCode code, int num, const intptr_t ids[],
                                        const float xs[], const float ys[]);

    std::string viewName_;
    WindowFrame* windowFrame_ = nullptr;
    Size frameSize_;
    Size designResolutionSize_;
    ResolutionPolicy policy_ = ResolutionPolicy::UNKNOWN;
    float scaleX_ = 1.f;
    float scaleY_ = 1.f;
    Rect viewPortRect_;
    bool scissorEnabled_ = false;
    Rect scissorRect_;
    std::map<intptr_t, Touch*> touches_;  // the touches down, by host id; retained
};

}  // namespace engine
