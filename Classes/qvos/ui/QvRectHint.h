#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "qvos/ui/QvStackInfo.h"

namespace engine {
class EventDispatcher;
class EventListenerTouchOneByOne;
class Layer;
class Node;
class Renderer;
class Touch;
}  // namespace engine

// A development aid that belongs to one node: while hints are globally enabled, a touch inside
// the node's box writes who created the node to the framework log and frames the box for a
// moment, with a running number that matches the log line. It never claims the touch, so the
// screen under it works as usual. The phone build makes none.
//
// The node owns its hint (see QvRectHintHolder); the hint does not retain the node. Main
// thread only.
class QvRectHint : public engine::Ref {
public:
    // Full opacity this long after showing, then a linear fade until kFadeEndSeconds.
    static constexpr double kSteadySeconds = 1.0;
    static constexpr double kFadeEndSeconds = 1.5;
    // Before every other touch listener.
    static constexpr int kListenerPriority = -2147483647 - 1;

    // A hint for `node`, made by `file` at `line`, under the kind name `kind` ("QvMenu" and
    // the like); handed to the deferred-release pool. Null in the phone build or without a
    // node.
    static QvRectHint* create(const char* kind, engine::Node* node, const char* file, int line);
    static QvRectHint* create(const std::string& kind, engine::Node* node,
                              const std::string& fileText, int line);
    // A hint whose creator is found from `creator` only when first needed: by a touch inside
    // the box while hints are enabled, or by getFile and getLine. Creation thus reads no debug
    // information, and hints enabled later still name the creator. A creator without line
    // information leaves the hint inert. Null as above.
    static QvRectHint* create(const char* kind, engine::Node* node,
                              const QvStackInfo::Capture& creator);

    // Whether hints react to touches at all (process-wide; off at start).
    static void setGlobalEnabled(bool enabled);
    static bool isGlobalEnabled();
    // The number the next shown hint will carry. Tests only.
    static void resetRunningNumberForTests();

    // The overlay is up and the node is visible.
    bool isShowing() const;
    // The overlay's opacity now: 255 for a second after showing, then down to 0 at 1.5 s.
    int getOpacity() const;
    int getNumber() const { return number_; }
    const std::string& getKind() const { return kind_; }
    const std::string& getFile() const;
    int getLine() const;

    // Drawing around the node's own visit, in the node's transform (its node-to-world
    // transform): the frame below the node's content, the number above it.
    void before_visit(engine::Renderer& renderer, const engine::AffineTransform& nodeTransform);
    void after_visit(engine::Renderer& renderer, const engine::AffineTransform& nodeTransform);

protected:
    QvRectHint() = default;
    ~QvRectHint() override;

private:
    bool init(const std::string& kind, engine::Node* node, const std::string& file, int line);
    bool onTouchBegan(engine::Touch* touch);
    // Turns a kept capture into file and line, once.
    void resolveCreator() const;
    // Whether the node and every ancestor are visible in a running scene.
    bool nodeIsOnScreen() const;
    void logCreator() const;
    void rebuildOverlay();
    // Updates the fade; false once the hint has stopped showing.
    bool refreshOpacity();
    void dropOverlay();

    engine::Node* node_ = nullptr;  // not retained: the node owns this hint
    std::string kind_;
    mutable std::string file_;
    mutable int line_ = 0;
    mutable QvStackInfo::Capture creator_;  // resolved into file_ and line_ on first need
    bool showing_ = false;
    double shownAt_ = 0.0;  // director time, seconds
    int opacity_ = 0;
    engine::EventListenerTouchOneByOne* listener_ = nullptr;  // retained while registered
    engine::EventDispatcher* dispatcher_ = nullptr;           // retained: where it is registered
    engine::Layer* frameLayer_ = nullptr;                     // retained while shown
    engine::Layer* labelLayer_ = nullptr;                     // retained while shown
    int number_ = 0;
};

// What a widget keeps its hint in: attaching one from a creation site, dropping it, and
// drawing it around the widget's visit. Costs one pointer in a widget without a hint.
class QvRectHintHolder {
public:
    QvRectHintHolder() = default;
    ~QvRectHintHolder();
    QvRectHintHolder(const QvRectHintHolder&) = delete;
    QvRectHintHolder& operator=(const QvRectHintHolder&) = delete;

    // Attaches a hint for a creator's record that has a line; replaces any earlier one.
    void attach(const char* kind, engine::Node* node, const QvStackInfo& creator);
    // Attaches a hint whose creator is resolved on first need; replaces any earlier one.
    void attach(const char* kind, engine::Node* node, const QvStackInfo::Capture& creator);
    // Attaches a hint for an explicit creation site when both file and line are given.
    void attachFileLine(const char* kind, engine::Node* node, const std::string& file, int line);
    void drop();
    QvRectHint* get() const { return hint_; }

    // Runs `visitNode` (the widget's own visit) between the hint's two drawing passes.
    template <typename VisitNode>
    void visit(engine::Node* node, engine::Renderer& renderer,
               const engine::AffineTransform& parentTransform, VisitNode&& visitNode) {
        if (!hint_ || !hint_->isShowing()) {
            visitNode();
            return;
        }
        const engine::AffineTransform transform = nodeTransform(node, parentTransform);
        hint_->before_visit(renderer, transform);
        visitNode();
        hint_->after_visit(renderer, transform);
    }

private:
    static engine::AffineTransform nodeTransform(const engine::Node* node,
                                                 const engine::AffineTransform& parentTransform);

    QvRectHint* hint_ = nullptr;  // retained
};
