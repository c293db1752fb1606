#pragma once

#include "engine/scene/Scene.h"

namespace engine {
class MenuItem;
}

namespace sample {

// The engine's showcase on the 1280 × 720 design canvas: six titled panels, one per kind of
// drawing node (sheet sprites with actions and a frame animation, bitmap and system-font
// labels, progress bars, a particle flame, a menu whose button pushes SecondScene with a
// slide transition, and a scissor-clipped scroller). Needs the sample assets loaded and a
// GL view with its design resolution set.
class SampleScene : public engine::Scene {
public:
    static SampleScene* create();
    // The menu's "PLAY" button, so an unattended host can tap it like a player would.
    engine::MenuItem* getPlayButton() const { return playButton_; }

protected:
    SampleScene() = default;
    bool init() override;

private:
    void addSpritesPanel();
    void addLabelsPanel();
    void addProgressPanel();
    void addParticlesPanel();
    void addMenuPanel();
    void addClippingPanel();

    engine::MenuItem* playButton_ = nullptr;  // in the scene graph
};

}  // namespace sample
