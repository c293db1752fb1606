#pragma once

namespace engine {

class Node;

// Base of everything the event dispatcher delivers: the kind of event, whether a listener has
// stopped it from reaching the listeners after it, and the node of the listener being served.
class Event {
public:
    enum class Type { TOUCH, CUSTOM };

    explicit Event(Type type) : type_(type) {}
    virtual ~Event() = default;

    Type getType() const { return type_; }
    // No listener after the current one receives this event.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    // The node of the listener currently receiving the event (null for fixed-priority ones).
    Node* getCurrentTarget() const { return currentTarget_; }
    void setCurrentTarget(Node* node) { currentTarget_ = node; }

private:
    Type type_;
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;
};

}  // namespace engine
