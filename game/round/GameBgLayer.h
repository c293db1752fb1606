#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "game/board/BoardCell.h"

class QvSprite;

// The background of the round screen: sky, road and level-group picture, the bobbing
// pictures, the lane highlights, the animated edge, and the scenery that keeps moving by
// (movers on both sides and decorations flowing up the road). It also holds the road's four
// corners, which the effects of the round are aimed by.
class GameBgLayer : public engine::Layer {
public:
    // Indices of roadCorner.
    static constexpr int kFarLeft = 0;
    static constexpr int kFarRight = 1;
    static constexpr int kNearLeft = 2;
    static constexpr int kNearRight = 3;

    // Builds the background for `level` (1..200); called first when the round screen builds.
    void buildBackground(int level);

    // One road decoration flowing from the near end to the far end.
    void createFlowRoadBg();
    // One scenery mover on the left or the right side.
    void createMoveSprite(bool left);
    // Per frame: the movers on both sides and the road decorations.
    void moveSpriteTime(float dt);
    // The warning look of the background (its two warning pictures in turn).
    void spriteDownAction();
    // The celebration look of the edge picture.
    void spriteEdgeAction();
    // Removes a finished mover or decoration.
    void deleteSprite(engine::Node* node);
    // Number of scenery pictures of level group `group`.
    static int initBigNum(int group);

    // The process-wide counters of the movers and decorations. Tests only.
    static void resetSharedSceneryCounters();

    QvSprite* levelPicture = nullptr;
    QvSprite* background = nullptr;
    QvSprite* road = nullptr;
    QvSprite* edgeSprite = nullptr;
    int levelGroup = 1;
    int moverVariants = 5;
    int leftMoverWait = 0;
    int rightMoverWait = 0;
    engine::Vec2 roadCorner[4];
    QvSprite* laneHighlight[board_cell::kLanes] = {};
    bool sceneryOn = false;

    // The level group's layout picture "p9-NN.png1", against which the round's pieces are
    // placed.
    std::string groupPicture() const;

protected:
    // A png1 picture at its layout position relative to the road, in `parent`.
    QvSprite* addRelativeToRoad(engine::Node* parent, const std::string& name, int z);
    // A png1 picture at its layout position in the level-group layout, relative to the road.
    QvSprite* addInGroupLayout(engine::Node* parent, const std::string& name, int z);
};
