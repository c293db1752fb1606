#pragma once

#include "engine/scene/Scene.h"

namespace engine {
class MenuItem;
}

namespace sample {

// The scene the sample's menu pushes: a radius-mode particle swirl inside a turning ring of
// sweets, and a "BACK" button that pops it.
class SecondScene : public engine::Scene {
public:
    static SecondScene* create();
    engine::MenuItem* getBackButton() const { return backButton_; }

protected:
    SecondScene() = default;
    bool init() override;

private:
    engine::MenuItem* backButton_ = nullptr;  // in the scene graph
};

}  // namespace sample
