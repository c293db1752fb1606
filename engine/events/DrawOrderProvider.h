#pragma once

#include <vector>

namespace engine {

class Node;

// Implemented by a node that draws more, or otherwise, than its children in the usual order
// (a transition draws its outgoing and incoming scenes, which are not its children), so that
// touch dispatch sees the nodes in the order they are really drawn.
class DrawOrderProvider {
public:
    // Appends this node and everything it draws to `out`, in drawing order. Implementations
    // use EventDispatcher::appendDrawOrder for the subtrees they draw and
    // EventDispatcher::appendDefaultDrawOrder for their own node and children.
    virtual void appendDrawOrder(std::vector<Node*>& out) = 0;

protected:
    ~DrawOrderProvider() = default;
};

}  // namespace engine
