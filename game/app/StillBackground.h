#pragma once

class QvSprite;
namespace engine {
class Node;
}

// The panel screens (level entry, result, pause) sit over a still picture of the screen they
// cover: the frame last drawn, read back at half resolution and spread over the visible width,
// behind everything else. Over the screens they dim, it fades to half opacity.
struct StillBackground {
    static constexpr int kZOrder = -100;
    static constexpr unsigned char kDimmedOpacity = 125;
    static constexpr float kDimDuration = 1.f;

    // Adds the still picture to `screen` and, when `dim`, starts its fade; null (and nothing
    // added) when no frame could be read back.
    static QvSprite* addTo(engine::Node* screen, bool dim);
};
