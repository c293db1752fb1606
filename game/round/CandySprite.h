#pragma once

#include <string>

#include "engine/scene/Sprite.h"

class QvSprite;

// One candy of the round as drawn: the picture of its kind, with the shield overlay (kind 22,
// above it) and the selection marker (kind 23, above the shield) centred on it, all three in
// the perspective of the candy's lane. Its content size is that of the kind picture.
class CandySprite : public engine::Sprite {
public:
    // An autoreleased candy of `kind` drawn for `lane`, overlay and marker hidden.
    static CandySprite* createSprite(int kind, int lane);
    // The picture of `kind` as drawn in `lane` (the side lanes have their own perspective):
    // "p10-NN-01.png" in lane 0, "p10-NN.png" in lane 1, "p10-NN-02.png" in lane 2,
    // NN = kind - 13.
    static std::string getChar(int kind, int lane);

    // Sets up the three pictures for `kind` in `lane`.
    void initSprite(int kind, int lane);
    // Swaps all three pictures to those of `lane`, keeping what is shown.
    void setFrame(int lane);
    // Shows the picture of `kind` in the current lane; the candy's own kind stays.
    void showKindPicture(int kind);

    int kind = 0;
    int lane = 0;
    QvSprite* kindSprite = nullptr;
    QvSprite* shieldSprite = nullptr;
    QvSprite* markerSprite = nullptr;

private:
    int shownKind_ = 0;
};
