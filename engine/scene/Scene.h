#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of a screen: a node the size of the design resolution that the director runs.
class Scene : public Node {
public:
    static Scene* create();

protected:
    Scene();
    bool init() override;
};

}  // namespace engine
