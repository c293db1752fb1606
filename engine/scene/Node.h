#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {

class Action;
class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;

// A node of the scene graph: a transform (position, anchor, size, scale, rotation), drawing
// order, colour and opacity that may cascade to its children, and the hooks through which it
// takes part in scheduling, actions and touch dispatch. Parents retain their children.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();

    // [SECTION] Transform properties
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2{x, position_.y}); }
    void setPositionY(float y) { setPosition(Vec2{position_.x, y}); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    // Depth is stored for callers that think in 3D; drawing order comes from the z orders, so
    // it plays no part in drawing. setPosition3D goes through setPosition for x and y.
    virtual void setPositionZ(float z) { positionZ_ = z; }
    float getPositionZ() const { return positionZ_; }
    virtual void setPosition3D(const Vec3& position) {
        setPosition(Vec2{position.x, position.y});
        setPositionZ(position.z);
    }
    Vec3 getPosition3D() const { return {position_.x, position_.y, positionZ_}; }

    // Normalised anchor: (0, 0) bottom-left, (1, 1) top-right of the content.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    const Vec2& getAnchorPointInPoints() const { return anchorPointInPoints_; }
    // When set, the position names the bottom-left corner even though rotation and scale still
    // turn around the anchor (scenes and layers work this way).
    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }

    virtual void setContentSize(const Size& size);
    virtual const Size& getContentSize() const { return contentSize_; }

    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // Uniform scale; asserts in debug builds when x and y differ.
    float getScale() const;
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    // [SECTION] Visibility, colour and opacity
    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }

    virtual void setOpacity(unsigned char opacity);
    unsigned char getOpacity() const { return realOpacity_; }
    unsigned char getDisplayedOpacity() const { return displayedOpacity_; }
    virtual void updateDisplayedOpacity(unsigned char parentOpacity);
    virtual void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacityEnabled_; }

    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return realColor_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColorEnabled_; }

    // [SECTION] Drawing order, identity and user data
    // Children are drawn in ascending local z; equal values keep the order in which they were
    // added (or last reordered).
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    // Orders the renderer's commands across the whole scene; 0 keeps scene-graph order.
    virtual void setGlobalZOrder(float z) { globalZOrder_ = z; }
    float getGlobalZOrder() const { return globalZOrder_; }
    unsigned long long getOrderOfArrival() const { return orderOfArrival_; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }
    // Retained while set.
    void setUserObject(Ref* object) { assignRetained(userObject_, object); }
    Ref* getUserObject() const { return userObject_; }

    // [SECTION] Children
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    virtual void reorderChild(Node* child, int localZOrder);
    // Sorts by (local z, order of arrival); run before drawing and before dispatch ordering.
    virtual void sortAllChildren();

    // With cleanup the removed node also loses its actions and timers. While the scene is
    // being drawn, removals are deferred until the frame's drawing ends.
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);

    // [SECTION] Life cycle
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and timers of this node and its whole subtree.
    virtual void cleanup();
    bool isRunning() const { return running_; }
    // The scene this node is in, or null.
    Scene* getScene() const;

    // [SECTION] Transforms
    virtual const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Relative to the anchor point instead of the bottom-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // The content rectangle in the parent's space.
    virtual Rect getBoundingBox() const;

    // [SECTION] Drawing
    // Visits children with negative z, draws itself, then the rest. `parentTransform` maps
    // the parent's space to the world.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform);
    virtual void draw(Renderer& renderer, const AffineTransform& transform);

    // [SECTION] Scheduling
    // Timers and the per-frame update of a node run only while it is running and not paused.
    virtual void update(float dt);
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    void schedule(const SchedulerFunc& callback, const std::string& key);
    void schedule(const SchedulerFunc& callback, float interval, const std::string& key);
    void schedule(const SchedulerFunc& callback, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const SchedulerFunc& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // [SECTION] Actions
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // Holds timers, actions and touch listeners of this node; children are not affected.
    virtual void pause();
    virtual void resume();

    Scheduler* getScheduler() const { return scheduler_; }
    ActionManager* getActionManager() const { return actionManager_; }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_; }

    // Applies removals requested while a scene was being drawn. The director calls it once
    // after every frame's drawing.
    static void applyDeferredRemovals();
    // True while a scene is being visited for drawing.
    static bool isVisiting() { return visitDepth_ > 0; }

protected:
    Node();
    ~Node() override;
    virtual bool init();

    void setTransformDirty() { transformDirty_ = inverseDirty_ = true; }
    // Called when the displayed colour or opacity changed; drawing nodes refresh their
    // vertex colours here.
    virtual void updateColor() {}
    void insertChild(Node* child, int z);
    void detachChild(Node* child, size_t index, bool cleanup);
    // Child removal of the public removeChild after the deferral check.
    void removeChildNow(Node* child, bool cleanup);

    Vec2 position_;
    float positionZ_ = 0.f;
    Vec2 anchorPoint_;
    Vec2 anchorPointInPoints_;
    Size contentSize_;
    bool ignoreAnchorPointForPosition_ = false;
    float scaleX_ = 1.f;
    float scaleY_ = 1.f;
    float rotation_ = 0.f;

    bool visible_ = true;
    unsigned char realOpacity_ = 255;
    unsigned char displayedOpacity_ = 255;
    bool cascadeOpacityEnabled_ = false;
    Color3B realColor_;
    Color3B displayedColor_;
    bool cascadeColorEnabled_ = false;

    int localZOrder_ = 0;
    float globalZOrder_ = 0.f;
    unsigned long long orderOfArrival_ = 0;
    int tag_ = INVALID_TAG;
    std::string name_;
    void* userData_ = nullptr;
    Ref* userObject_ = nullptr;

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    bool reorderChildDirty_ = false;
    bool running_ = false;
    bool transitionFinished_ = false;

    Scheduler* scheduler_ = nullptr;
    ActionManager* actionManager_ = nullptr;
    EventDispatcher* eventDispatcher_ = nullptr;

private:
    mutable AffineTransform transform_;
    mutable AffineTransform inverse_;
    mutable bool transformDirty_ = true;
    mutable bool inverseDirty_ = true;

    static int visitDepth_;
    friend class Director;
};

}  // namespace engine
