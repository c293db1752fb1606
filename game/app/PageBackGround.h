#pragma once

#include "engine/scene/Layer.h"

class QvScene;

// The base of the main menu and the level selection: a full-window layer with the menu
// background picture behind everything else.
class PageBackGround : public engine::Layer {
public:
    static constexpr const char* kBackgroundPicture = "p1-01.png";
    static constexpr int kBackgroundZOrder = -100;

    // The QvScene that holds this layer, or null while it is in none.
    virtual QvScene* getQvScene();

    // The engine layer's init, then the background picture at z-order -100.
    bool init() override;
};
