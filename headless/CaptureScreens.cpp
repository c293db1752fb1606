#include "CaptureScreens.h"

#include "game/screens/PageHelp.h"
#include "qvos/ui/qv_scene.h"

const std::vector<CaptureScreen>& captureScreens() {
    static const std::vector<CaptureScreen> screens = {
        {"main", "the main menu as the game starts", [](const auto&) {}},
        {"help", "the help screen",
         [](const auto&) { qv_sceneReplace(PageHelp::createScene(), true); }},
    };
    return screens;
}

const CaptureScreen* findCaptureScreen(const std::string& name) {
    for (const CaptureScreen& screen : captureScreens()) {
        if (screen.name == name) {
            return &screen;
        }
    }
    return nullptr;
}
