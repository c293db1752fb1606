#pragma once
// The privacy-policy button: a menu with one image button, drawn above everything on its layer,
// that opens the publisher's privacy-policy page. Its picture is compiled into the framework.

#include "engine/scene/Menu.h"

class QvMenuAndroidPrivacyPolicy : public engine::Menu {
public:
    // The layer's z-order of the panel: above anything a screen adds.
    static constexpr int kZOrder = 999999999;
    // How far the pressed picture sits from the normal one (right and down, in points).
    static constexpr float kPressedOffset = 4.f;

    // Adds the panel to `layer` at qv_vsAt(x, y) and returns it (owned by the layer); null when
    // the layer is null or the picture cannot be decoded.
    static QvMenuAndroidPrivacyPolicy* Create(engine::Node* layer, float x, float y);

    // The button (the panel's only child).
    engine::MenuItem* getButton() const { return button_; }

private:
    QvMenuAndroidPrivacyPolicy() = default;
    bool initWithPicture();

    engine::MenuItem* button_ = nullptr;  // a child of the panel
};
