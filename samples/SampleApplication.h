#pragma once

#include <memory>
#include <string>

#include "engine/director/Application.h"

namespace sample {

class SampleAssets;
class SampleScene;

// The sample as an application both hosts run: on launch it writes the generated assets,
// fits the 1280 × 720 design canvas into the view (SHOW_ALL, so every panel stays on screen
// whatever the window's shape), loads the sheet and runs SampleScene. In the background the
// director is paused and the music held, as a game would.
class SampleApplication : public engine::Application {
public:
    static constexpr float kDesignWidth = 1280.f;
    static constexpr float kDesignHeight = 720.f;

    SampleApplication();
    ~SampleApplication() override;

    // Needs the director's GL view set. False with the reason in getError().
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    const std::string& getError() const { return error_; }
    // The scene run at launch; stays alive (retained here) while it is on the stack or not.
    SampleScene* getMainScene() const { return mainScene_; }

private:
    std::unique_ptr<SampleAssets> assets_;
    SampleScene* mainScene_ = nullptr;  // retained
    std::string error_;
};

}  // namespace sample
