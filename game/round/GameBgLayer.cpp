/*
 * Draws the scenery around the road and keeps it moving. buildBackground() places the fixed
 * pictures and reads the four road corners, from which the paths of later sprites are computed;
 * moveSpriteTime() then counts its calls and sends out side movers, which come nearer and grow,
 * and road decorations, which travel to the far end. Each such sprite removes itself when its path
 * is done. Pictures, waits, sizes and positions come from the shared generator, so the order of
 * the draws is part of what a replay repeats.
 */
#include "game/round/GameBgLayer.h"

#include <cstdio>

#include "engine/actions/ActionAnimate.h"
#include "engine/actions/ActionCall.h"
#include "engine/actions/ActionDelay.h"
#include "engine/actions/ActionMove.h"
#include "engine/actions/ActionRepeat.h"
#include "engine/actions/ActionScale.h"
#include "engine/actions/ActionSequence.h"
#include "engine/actions/ActionSpawn.h"
#include "engine/actions/Animation.h"
#include "game/board/Levels.h"
#include "game/state/PageData.h"
#include "qvos/core/qv_log.h"
#include "qvos/core/qv_rand.h"
#include "qvos/ui/QvSprite.h"
#include "qvos/ui/qv_gate.h"
#include "qvos/ui/qv_screen.h"

namespace {

using namespace engine;

constexpr int kMoverZOrder = 5;
constexpr float kMoverScale = 0.4f;
constexpr float kMoverSeconds = 10.f;
constexpr float kEdgeFrameSeconds = 0.1f;

// The process-wide frame counters of the scenery: they run on from one round to the next.
struct SceneryCounters {
    int left = 0;
    int right = 0;
    int road = 0;
    int roadThreshold = 0;  // 0: not drawn yet
};
SceneryCounters& counters() {
    // One object serves all layers of the process, so the counts outlive the layer that raised
    // them.
    static SceneryCounters shared;
    return shared;
}

// The edge animation "p7-NN<suffix>.png" for NN = first..last.
RepeatForever* edgeAnimation(int first, int last, const char* suffix) {
    std::vector<SpriteFrame*> frames;
    for (int n = first; n <= last; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "p%d-%02d%s.png", 7, n, suffix);
        QvSprite* picture = QvSprite::create(name);
        // A picture without a frame or texture is left out, so the loop just gets shorter; with
        // none left the caller receives null and must not run it.
        if (picture->getSpriteFrame() && picture->getTexture()) {
            frames.push_back(picture->getSpriteFrame());
        }
    }
    if (frames.empty()) {
        return nullptr;
    }
    return RepeatForever::create(
        Animate::create(Animation::createWithSpriteFrames(frames, kEdgeFrameSeconds)));
}

}  // namespace

std::string GameBgLayer::groupPicture() const {
    return qv_format("p9-%02d.png1", levelGroup);
}

QvSprite* GameBgLayer::addRelativeToRoad(Node* parent, const std::string& name, int z) {
    QvSprite* sprite = QvSprite::create(name);
    // Needs road to exist already, since the position is worked out from where the road picture
    // stands in its layout.
    qv_gatePositionRelateTo("p8-08.png1", road, name, sprite);
    parent->addChild(sprite, z);
    return sprite;
}

QvSprite* GameBgLayer::addInGroupLayout(Node* parent, const std::string& name, int z) {
    QvSprite* sprite = QvSprite::create(name);
    qv_gatePositionRelateTo(groupPicture(), road, name, sprite);
    parent->addChild(sprite, z);
    return sprite;
}

void GameBgLayer::buildBackground(int level) {
    // Set before the pictures below, because groupPicture() and the movers build their names from
    // it.
    levelGroup = levels::groupOf(level);
    background = QvSprite::create("p8-01.png");
    addChild(background, -100);
    levelPicture = QvSprite::create(groupPicture());
    addChild(levelPicture, 0);
    road = QvSprite::create("p8-08.png1");
    addChild(road, -2);
    // The corners are layout records only: read, never shown. The first decoration is aimed
    // by them, so they are read before it starts.
    for (int i = 0; i < 4; ++i) {
        roadCorner[i] =
            qv_gatePositionRelateTo("p8-08.png1", road, qv_format("%d.png1", 100 + i), nullptr);
    }
    createFlowRoadBg();

    edgeSprite = QvSprite::create("p7-08.png");
    addChild(edgeSprite, 0);
    if (RepeatForever* animation = edgeAnimation(8, 17, "")) {
        edgeSprite->runAction(animation);
    }
    // createMoveSprite() divides by this count, so it must be set before the first mover is made
    // below.
    moverVariants = initBigNum(levelGroup);

    for (int k = 1; k <= 9; ++k) {
        QvSprite* bob = addRelativeToRoad(this, qv_format("p8-02-%02d.png1", k), -3);
        // The delays run from 0.1 s for the first picture to 0.9 s for the ninth, so they bob as a
        // wave. Each bob goes 20 up and 20 down by relative moves, ending where it began after 1.6
        // s.
        bob->runAction(Sequence::create(
            DelayTime::create(static_cast<float>(k) * 0.1f), CallFunc::create([bob] {
                bob->runAction(RepeatForever::create(
                    Sequence::create(MoveBy::create(0.8f, Vec2{0.f, 20.f}),
                                     MoveBy::create(0.8f, Vec2{0.f, -20.f}))));
            })));
    }
    for (int n = 11; n <= 13; ++n) {
        addRelativeToRoad(this, qv_format("p8-%02d.png1", n), -1);
    }
    for (int lane = 0; lane < 3; ++lane) {
        laneHighlight[lane] = addRelativeToRoad(this, qv_format("p8-08-%02d.png1", lane + 1), -2);
        laneHighlight[lane]->setVisible(false);
    }

    sceneryOn = true;
    createMoveSprite(true);
    createMoveSprite(false);
    leftMoverWait = qv_randInt(150, 170);
    rightMoverWait = qv_randInt(150, 170);
    schedule([this](float dt) { moveSpriteTime(dt); }, "moveSpriteTime");
}

int GameBgLayer::initBigNum(int group) {
    // How many numbered mover pictures the group has to choose from: group 7 draws from 1 to 8,
    // and groups without a case, such as 1 or 3, from 1 to 5.
    switch (group) {
        case 2:
        case 6:
            return 4;
        case 4:
        case 5:
        case 9:
            return 6;
        case 7:
            return 8;
        case 10:
            return 9;
        default:
            return 5;
    }
}

void GameBgLayer::resetSharedSceneryCounters() {
    // Also puts roadThreshold back to 0, so the next round draws it from its own seed instead of
    // inheriting one.
    counters() = SceneryCounters{};
}

// Time is counted in calls, not in dt: at 60 calls a second, a wait of 150 is 2.5 s and a road
// threshold of 30 is half a second. With sceneryOn off the mover counts stand still, while road
// decorations go on.
void GameBgLayer::moveSpriteTime(float) {
    SceneryCounters& c = counters();
    if (sceneryOn) {
        if (++c.left >= leftMoverWait) {
            leftMoverWait = qv_randInt(150, 170);
            createMoveSprite(true);
            c.left = 0;
        }
        if (++c.right >= rightMoverWait) {
            rightMoverWait = qv_randInt(150, 170);
            createMoveSprite(false);
            c.right = 0;
        }
    }
    // Drawn on the first call after a reset rather than in buildBackground(); moving it would
    // shift the random draws that follow.
    if (c.roadThreshold == 0) {
        c.roadThreshold = qv_randInt(30, 40);
    }
    if (++c.road >= c.roadThreshold) {
        createFlowRoadBg();
        c.road = 0;
        c.roadThreshold = qv_randInt(30, 40);
    }
}

void GameBgLayer::createMoveSprite(bool left) {
    const int variant = 1 + static_cast<int>(qv_rand() % static_cast<unsigned>(moverVariants));
    QvSprite* mover = QvSprite::create(qv_format("p9-%02d-%02d.png1", levelGroup, variant));
    // Anchored at the top centre, so start.y, one scaled height above the far corner, puts the
    // mover's foot level with that corner. At the target its top is level with the near corner.
    mover->setAnchorPoint(Vec2{0.5f, 1.f});
    mover->setScale(kMoverScale);
    const float w = mover->getContentSize().width;
    const float h = mover->getContentSize().height;
    const float s = kMoverScale;
    Vec2 start, target;
    if (left) {
        // a and b are the centres at which the mover's inner edge is 40 points outside the road,
        // at starting scale by the far corner and at full size by the near one. For a width of 100
        // and corners at x 500 and 200, a is 440 and b is 110, so a start at 400 ends at 70:
        // shifting by b - a keeps its extra distance from the road.
        const float a = roadCorner[kFarLeft].x - w * s / 2.f - 40.f;
        const float b = roadCorner[kNearLeft].x - w / 2.f - 40.f;
        start.x = qv_randFloat(qv_vsX() + w * s / 2.f, a);
        start.y = roadCorner[kFarLeft].y + h * s;
        target = Vec2{start.x + b - a, roadCorner[kNearLeft].y};
    } else {
        const float a = roadCorner[kFarRight].x + w * s / 2.f + 40.f;
        const float b = roadCorner[kNearRight].x + w / 2.f + 40.f;
        start.x = qv_randFloat(a, qv_vsX() + qv_vsWidth() - w * s);
        start.y = roadCorner[kFarRight].y + h * s;
        target = Vec2{start.x + b - a, roadCorner[kNearRight].y};
    }
    mover->setPosition(start);
    addChild(mover, kMoverZOrder);
    // Moving and growing last the same 10 s. A side's waits are shorter than that, so several
    // movers of one side are under way together.
    mover->runAction(Sequence::create(
        Spawn::create(MoveTo::create(kMoverSeconds, target), ScaleTo::create(kMoverSeconds, 1.f)),
        CallFunc::create([this, mover] { deleteSprite(mover); })));
}

void GameBgLayer::createFlowRoadBg() {
    std::string name;
    if (sceneryOn) {
        // The low bit picks page 9 or 10; the other branch adds a second number from 1 to 4, as in
        // "p8-10-03.png".
        name = qv_format("p8-%02d.png", 9 + static_cast<int>(qv_rand() & 1u));
    } else {
        const int page = 9 + static_cast<int>(qv_rand() & 1u);
        name = qv_format("p8-%02d-%02d.png", page, 1 + static_cast<int>(qv_rand() & 3u));
    }
    QvSprite* decoration = QvSprite::create(name);
    const float s = qv_randFloat(0.8f, 1.2f);
    decoration->setScale(s);
    decoration->setRotation(qv_randFloat(-90.f, 90.f));
    const float w = decoration->getContentSize().width;
    const float h = decoration->getContentSize().height;
    const Vec2 farLeft = roadCorner[kFarLeft], farRight = roadCorner[kFarRight];
    const Vec2 nearLeft = roadCorner[kNearLeft], nearRight = roadCorner[kNearRight];
    // Keeps half the scaled width plus 20 points clear of both near corners.
    const float startX =
        qv_randFloat(nearLeft.x + 20.f + w * s / 2.f, nearRight.x - 20.f - w * s / 2.f);
    const float startY = qv_vsY() - h * s / 2.f;
    // The same share of the road's width at the far end as at the near end.
    const float nearWidth = nearRight.x - nearLeft.x - 40.f;
    // With near corners at x 200 and 1080 the usable width is 840, and a start at 430 lies a
    // quarter of the way along it. Between far corners at 500 and 780 that gives 505 + 270 / 4 =
    // 572.5. A near width of zero would divide by zero, so the target is then 5 points inside the
    // far left corner.
    const float targetX = farLeft.x + 5.f +
                          (nearWidth != 0.f ? (startX - nearLeft.x - 20.f) *
                                                  (farRight.x - farLeft.x - 10.f) / nearWidth
                                            : 0.f);
    const float targetY = farLeft.y - h * s / 2.f;
    decoration->setPosition(Vec2{startX, startY});
    addChild(decoration, -1);
    decoration->runAction(
        Sequence::create(MoveTo::create(qv_randFloat(5.f, 6.f), Vec2{targetX, targetY}),
                         CallFunc::create([this, decoration] { deleteSprite(decoration); })));
}

void GameBgLayer::spriteDownAction() {
    // Ends whatever the background is still running, so that two animations do not set its picture
    // in turn.
    background->stopAllActions();
    PageData::frameAction(8, 2, 20, background, 0.2f);
}

void GameBgLayer::spriteEdgeAction() {
    // Stopped first because the loop from buildBackground() never ends by itself. If none of the
    // "-01" pictures load, the edge stays on its current frame.
    edgeSprite->stopAllActions();
    if (RepeatForever* animation = edgeAnimation(8, 16, "-01")) {
        edgeSprite->runAction(animation);
    }
}

void GameBgLayer::deleteSprite(Node* node) {
    if (node) {
        node->removeFromParent();
    }
}
