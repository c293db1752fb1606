// The round screen's effects: squashes and removal effects, line effects, the clock-stop
// picture, the near-end warning, the countdown, the banners, the goal celebration, the
// fireworks, the celebration jumpers and the guided opening's pointers.

#include <cmath>
#include <cstdio>

#include "engine/actions/ActionCall.h"
#include "engine/actions/ActionDelay.h"
#include "engine/actions/ActionFade.h"
#include "engine/actions/ActionJump.h"
#include "engine/actions/ActionMove.h"
#include "engine/actions/ActionRemoveSelf.h"
#include "engine/actions/ActionRepeat.h"
#include "engine/actions/ActionRotate.h"
#include "engine/actions/ActionScale.h"
#include "engine/actions/ActionSequence.h"
#include "engine/actions/ActionShowHide.h"
#include "engine/actions/ActionSpawn.h"
#include "engine/scene/ProgressTimer.h"
#include "game/board/CandyKind.h"
#include "game/round/CandySprite.h"
#include "game/round/My.h"
#include "game/round/PageGame.h"
#include "qvos/core/qv_rand.h"
#include "qvos/ui/QvMenu.h"
#include "qvos/ui/QvParticle.h"
#include "qvos/ui/QvPlayer.h"
#include "qvos/ui/QvSprite.h"
#include "qvos/ui/qv_gate.h"
#include "qvos/ui/qv_screen.h"

namespace {

using namespace engine;

// This is 180 divided by pi, for turning the radians of std::atan into the degrees that
// setRotation takes.
constexpr float kRadiansToDegrees = 57.29578f;
// Seconds between two fireworks of lightAction.
constexpr float kFireworkInterval = 1.f;

// A one-shot particle that removes itself when it has finished.
QvParticle* oneShot(const std::string& file) {
    // The result is null when the particle cannot be created, so callers test it before placing
    // it.
    QvParticle* particle = QvParticle::create(file);
    if (particle) {
        particle->setAutoRemoveOnFinish(true);
    }
    return particle;
}

// The pointer's four scale steps at one place.
FiniteTimeAction* tipPulse() {
    // One pulse lasts 0.3 + 0.2 + 0.2 + 0.3 = 1 s and ends at scale 0, so createTip can move the
    // pointer to another cell while it is invisible.
    return Sequence::create(ScaleTo::create(0.3f, 1.2f), ScaleTo::create(0.2f, 1.f),
                            ScaleTo::create(0.2f, 1.2f), ScaleTo::create(0.3f, 0.f));
}

}  // namespace

// [SECTION] The files of the rules' reports

const char* PageGame::soundFile(RoundSound sound) {
    // There is no default label, so a compiler that checks enum switches can point out a new sound
    // without a file. The final return covers values outside the enumeration.
    switch (sound) {
        case RoundSound::kLineRemoved:
            return "music/remove.wav";
        case RoundSound::kNoLine:
            return "music/notSelect.wav";
        case RoundSound::kSelected:
            return "music/select.wav";
        case RoundSound::kDeselected:
            return "music/notSelect.wav";
        case RoundSound::kPauseButton:
            return "music/menu.wav";
        case RoundSound::kAdvanceButton:
            return "music/click.wav";
        case RoundSound::kCountdownTick:
            return "music/123.wav";
        case RoundSound::kCountdownGo:
            return "music/go.wav";
        case RoundSound::kClockStopped:
            return "music/timeProp.wav";
        case RoundSound::kGoalReached:
            return "music/scoreOk.wav";
        case RoundSound::kLineProp:
            return "music/rowAndColumn.wav";
        case RoundSound::kBombProp:
            return "music/bomb.wav";
        case RoundSound::kColourBombProp:
            return "music/sameBomb.wav";
        case RoundSound::kBoardClearProp:
            return "music/allBomb.wav";
    }
    return "";
}

const char* PageGame::particleFile(RoundParticle particle) {
    switch (particle) {
        case RoundParticle::kLineRemoved:
            return "particle/removeCandy.plist";
    }
    return "";
}

const char* PageGame::bannerPicture(RoundBanner banner) {
    switch (banner) {
        case RoundBanner::kGoal:
            return "p8-19.png";
        case RoundBanner::kWin:
            return "p8-16.png";
        case RoundBanner::kLoss:
            return "p8-17.png";
    }
    return "";
}

// [SECTION] Candy effects

void PageGame::flyParticle(int tag) {
    // Two effects leave the cell together: a particle that waits 0.1 s and then flies to the score
    // bar in 0.45 s, and a marker picture that swells and fades on the spot.
    const Vec2 at = cellPos(tag);
    if (QvParticle* fly = oneShot("particle/fly.plist")) {
        fly->setPosition(at);
        addChild(fly, kEffectZOrder);
        fly->runAction(Sequence::create(DelayTime::create(0.1f),
                                        MoveTo::create(0.45f, scoreBar->getPosition())));
    }
    const float s = rowScale(board_cell::rowOf(tag));
    QvSprite* marker =
        QvSprite::create(CandySprite::getChar(candy_kind::kMarker, board_cell::laneOf(tag)));
    marker->setPosition(at);
    marker->setScale(s);
    // Tag 1 gets z order 22 and tag 21 gets 42, so the markers lie above the effects at 20 and
    // higher tags cover lower ones.
    addChild(marker, tag + 21);
    // The marker grows by 0.2 while fading over the same 0.25 s, and the closing callback then
    // takes it out of the layer.
    marker->runAction(
        Sequence::create(Spawn::create(ScaleTo::create(0.25f, s + 0.2f), FadeOut::create(0.25f)),
                         CallFuncN::create([this](Node* node) { deleteTempSprite(node); })));
}

void PageGame::createEffectSprite(int tag, int lane, bool across) {
    createEffectSprite(cellPos(tag), lane, across);
}

void PageGame::createEffectSprite(const Vec2& position, int lane, bool across) {
    QvParticle* line = QvParticle::create("particle/remove.plist");
    if (!line) {
        return;
    }
    line->setPosition(position);
    // The emitter spreads by posVar.y to both sides, so the line's full length is twice that. A
    // zero spread falls back to 1 because span is a divisor below.
    const float v = line->getPosVar().y;
    const float span = v != 0.f ? 2.f * v : 1.f;
    if (across) {
        line->setRotation(90.f);
        // The anchor puts the pivot at the candy while the line's middle stays at the screen's
        // centre. With a span of 800, a centre of 360 and a candy at x = 200, it is (200 - 360) /
        // 800 + 0.5 = 0.3 along the line.
        line->setAnchorPoint(Vec2{0.5f, (position.x - qv_vsCenter().x) / span + 0.5f});
    } else {
        // Along a lane the line's middle is halfway between the road's far end and the bottom of
        // the visible area. With a far end at 900 and a bottom at 0 that is 450, so a candy at 250
        // and a span of 800 give an anchor of 0.25.
        const float middleY = (roadCorner[kFarLeft].y + qv_vsY()) / 2.f;
        line->setAnchorPoint(Vec2{0.5f, (position.y - middleY) / span + 0.5f});
        line->setRotation(getAngle(lane));
    }
    line->setScale(0.f);
    addChild(line, kEffectZOrder);
    // The line bursts out from the candy in 0.2 s and narrows to zero width in 0.1 s. This
    // particle does not come from oneShot, so the callback has to remove it.
    line->runAction(Sequence::create(ScaleTo::create(0.2f, 1.5f, 1.2f),
                                     ScaleTo::create(0.1f, 0.f, 1.f),
                                     CallFuncN::create([this](Node* n) { deleteTempSprite(n); })));
}

float PageGame::getAngle(int lane) const {
    // The middle lane runs straight up the screen and needs no tilt.
    if (lane == 1) {
        return 0.f;
    }
    const Vec2 far = roadCorner[lane == 0 ? kFarLeft : kFarRight];
    const Vec2 near = roadCorner[lane == 0 ? kNearLeft : kNearRight];
    const float dx = far.x - near.x;
    // A vertical edge counts as 90 degrees instead of dividing by zero. For a left edge from (100,
    // 100) to (300, 700), atan(600 / 200) is about 71.6 degrees and the result 11.6; a mirrored
    // right edge gives -71.6 + 60 = -11.6.
    const float alpha = dx != 0.f ? std::atan((far.y - near.y) / dx) * kRadiansToDegrees : 90.f;
    return lane == 0 ? alpha - 60.f : alpha + 60.f;
}

void PageGame::showParticle(RoundParticle kind, int tag) {
    if (QvParticle* particle = oneShot(particleFile(kind))) {
        particle->setPosition(cellPos(tag));
        addChild(particle, kEffectZOrder);
    }
}

void PageGame::showBombParticle(int tag) {
    if (QvParticle* particle = oneShot("particle/bomb.plist")) {
        // The x comes from the screen's centre, so the blast sits mid-road and the tag decides its
        // height alone.
        particle->setPosition(Vec2{qv_vsCenter().x, cellPos(tag).y});
        addChild(particle, kEffectZOrder);
    }
}

void PageGame::deleteTempSprite(Node* node) {
    if (node) {
        node->removeFromParent();
    }
}

// [SECTION] Clock stop

void PageGame::clockStopStarted(int stop) {
    QvSprite* picture = QvSprite::create("p6-12.png1");
    picture->setAnchorPoint(Vec2{0.5f, 0.f});
    // Anchoring at the foot would lift the picture by half its height, so the resting point is
    // lowered by the same amount: 100 for a height of 200.
    const Vec2 rest = picture->getPosition() - Vec2{0.f, picture->getContentSize().height / 2.f};
    // With its foot at the upper edge of the visible area, the picture starts just out of sight.
    picture->setPosition(Vec2{rest.x, qv_vsY() + qv_vsHeight()});
    addChild(picture, kEffectZOrder);
    // After the first turn to 15 degrees it swings between -15 and 15. The ten swings of 1.2 s
    // only fill the time: no step removes the picture, which stays until clockStopEnded.
    picture->runAction(Sequence::create(
        MoveTo::create(0.15f, rest), ScaleTo::create(0.15f, 1.3f, 0.75f),
        ScaleTo::create(0.15f, 1.f), RotateBy::create(0.3f, 15.f),
        Repeat::create(
            Sequence::create(RotateBy::create(0.6f, -30.f), RotateBy::create(0.6f, 30.f)), 10)));
    // Filing the picture under its stop number lets overlapping stops each take down their own.
    clockStopPictures_[stop] = picture;
}

void PageGame::clockStopEnded(int stop) {
    auto found = clockStopPictures_.find(stop);
    if (found != clockStopPictures_.end()) {
        found->second->removeFromParent();
        clockStopPictures_.erase(found);
    }
}

// [SECTION] Near-end warning

void PageGame::checkSevenLine() {
    // Once the goal is reached the check does nothing, since mode 2 would put the ordinary
    // background back over the picture that goalReached sets.
    if (board().score >= board().goalScore) {
        return;
    }
    bool danger = false;
    // These three tags are the row at the near end of the road; a single candy there is enough for
    // danger.
    for (int tag = 19; tag <= 21; ++tag) {
        danger = danger || board().candyAt(tag) != nullptr;
    }
    checkSevenLine(danger ? 1 : 2);
}

void PageGame::checkSevenLine(int mode) {
    if (mode == 1) {
        // The check may report danger again and again, so the flag keeps the sounds and the
        // background animation from restarting until mode 2 clears it.
        if (warningOn) {
            return;
        }
        warningSound_ = My::mp3("sevenLine.wav");
        // The sound plays at 0, 0.5 and 1 s. The page itself runs these actions, so the last
        // argument must stay false: true would remove the whole round screen.
        runAction(My::soundAct("sevenLine.wav", 0.5f, false));
        runAction(My::soundAct("sevenLine.wav", 1.f, false));
        spriteDownAction();
        warningOn = true;
        return;
    }
    // An id of 0 means that nothing was played, so there is nothing to stop.
    if (warningSound_ != 0) {
        QvPlayer::getInstance()->stopEffect(warningSound_);
        warningSound_ = 0;
    }
    warningOn = false;
    // The warning animation has to stop before the picture is set, or its next step would replace
    // it again.
    background->stopAllActions();
    // Back to the round's own background picture.
    background->setSpriteFrame(QvSprite::create("p8-01.png")->getSpriteFrame());
}

// [SECTION] Countdown, banners and the goal

void PageGame::countdownStarted() {
    const Vec2 centre = qv_vsCenter();
    for (int i = 0; i < 4; ++i) {
        char name[16];
        // The pictures count from 1, so i = 0 loads p17-01.png.
        std::snprintf(name, sizeof name, "p17-%02d.png", i + 1);
        QvSprite* picture = QvSprite::create(name);
        const float h = picture->getContentSize().height;
        picture->setAnchorPoint(Vec2{0.5f, 0.f});
        picture->setPosition(centre + Vec2{0.f, 1.5f * h});
        // The four pictures are created together, so each stays hidden until its own delay has
        // passed.
        picture->setVisible(false);
        addChild(picture, kEffectZOrder);
        // The rules run each step's callback on their own clock, 0.7 s after the picture starts.
        picture->runAction(Sequence::create(
            DelayTime::create(static_cast<float>(i) * 0.8f), Show::create(),
            MoveTo::create(0.15f, centre), ScaleTo::create(0.15f, 1.5f, 0.6f),
            ScaleTo::create(0.2f, 1.f),
            Spawn::create(MoveTo::create(0.2f, centre - Vec2{0.f, h}), FadeOut::create(0.2f)),
            RemoveSelf::create()));
    }
}

void PageGame::gameOverAction(RoundBanner banner) {
    QvSprite* picture = QvSprite::create(bannerPicture(banner));
    addChild(picture, kEffectZOrder);
    gameOverAction(picture, banner == RoundBanner::kGoal ? 2 : 1);
}

void PageGame::gameOverAction(Node* banner, int stage) {
    const Vec2 centre = qv_vsCenter();
    // Adding half the banner's height to the upper edge hides it completely at the start.
    banner->setPosition(
        Vec2{centre.x, qv_vsY() + qv_vsHeight() + banner->getContentSize().height / 2.f});
    banner->setScale(0.1f, 1.f);
    // The rules time what follows each stage themselves; the banner only has to leave.
    (void)stage;
    // The steps add up to 0.15 + 0.25 + 0.3 + 2 x 0.65 + 0.2 = 2.2 s. Changing one shifts the
    // banner against what the rules time on their own clock.
    banner->runAction(Sequence::create(
        MoveTo::create(0.15f, centre), ScaleTo::create(0.25f, 1.5f, 0.8f),
        ScaleTo::create(0.3f, 1.f),
        Repeat::create(
            Sequence::create(ScaleTo::create(0.3f, 1.25f, 0.8f), ScaleTo::create(0.35f, 1.f)), 2),
        Spawn::create(MoveBy::create(0.2f, Vec2{0.f, -qv_vsHeight() / 2.f}), FadeOut::create(0.2f)),
        CallFuncN::create([this](Node* n) { deleteTempSprite(n); })));
}

void PageGame::goalReached() {
    QvSprite* badge = addInGroupLayout(this, "p7-03-04.png1", kControlZOrder);
    badge->setScale(0.f);
    badge->runAction(Sequence::create(ScaleTo::create(0.4f, 1.5f), ScaleTo::create(0.2f, 0.9f),
                                      ScaleTo::create(0.2f, 1.f)));
    if (QvParticle* particle = QvParticle::create("particle/scoreOk.plist")) {
        addChild(particle, 5);
    }
    // The new sprites serve just to fetch a frame and are never added to the layer. Road, level
    // picture and background keep their nodes, so positions measured against the road still hold.
    road->setSpriteFrame(QvSprite::create("p8-08-04.png1")->getSpriteFrame());
    levelPicture->setSpriteFrame(QvSprite::create("p8-15.png1")->getSpriteFrame());
    // A running warning would otherwise swap its own pictures back in over the goal's background.
    background->stopAllActions();
    background->setSpriteFrame(QvSprite::create("p8-14.png")->getSpriteFrame());
    sceneryOn = false;
    spriteEdgeAction();
}

void PageGame::lightAction() {
    schedule(
        [this](float) {
            QvParticle* firework = oneShot("particle/firework.plist");
            if (firework) {
                // The two draws stand in separate statements, which fixes their order; as
                // arguments of one call they could be evaluated either way round, and a seeded
                // round might then place its fireworks differently.
                const float fx = qv_randFloat(0.1f, 0.9f);
                const float fy = qv_randFloat(0.3f, 0.9f);
                firework->setPosition(qv_vsAt(fx, fy));
                addChild(firework, 9);
            }
            // The sound does not depend on the particle, so it plays even when the firework could
            // not be created.
            My::mp3("firework.wav");
        },
        kFireworkInterval, "lightAction");
}

void PageGame::celebrationJumpers() {
    winAction(2);
}

void PageGame::winAction(int step) {
    if (step != 2) {
        return;
    }
    struct Jumper {
        float delay;
        Vec2 at;
        float dx;
    };
    // The jumpers appear 2 s apart. The outer two start 50 inside the near corners and move
    // inwards; the third starts 75 left of the centre and travels 150, so its path is centred on
    // the road.
    const Jumper jumpers[] = {
        {0.f, Vec2{roadCorner[kNearLeft].x + 50.f, qv_vsY(0.1f)}, 150.f},
        {2.f, Vec2{roadCorner[kNearRight].x - 50.f, qv_vsY(0.1f)}, -150.f},
        {4.f, Vec2{qv_vsCenter().x - 75.f, qv_vsY(0.25f)}, 150.f},
    };
    for (const Jumper& j : jumpers) {
        runAction(Sequence::create(
            DelayTime::create(j.delay), CallFunc::create([this, j] {
                char name[16];
                // The low three bits give 0 to 7, and adding 1 picks one of eight pictures: a draw
                // of 13 gives 5 and so p36-06.png.
                std::snprintf(name, sizeof name, "p36-%02d.png",
                              static_cast<int>(qv_rand() & 7u) + 1);
                QvSprite* jumper = QvSprite::create(name);
                jumper->setAnchorPoint(Vec2{0.5f, 0.f});
                jumper->setPosition(j.at);
                addChild(jumper, kEffectZOrder);
                // Two endless actions run side by side: this one goes across and back in 2 s with
                // two hops each way, while the next stretches and squeezes in a 1 s cycle.
                jumper->runAction(RepeatForever::create(
                    Sequence::create(JumpBy::create(1.f, Vec2{j.dx, 0.f}, 60.f, 2),
                                     JumpBy::create(1.f, Vec2{-j.dx, 0.f}, 60.f, 2))));
                jumper->runAction(RepeatForever::create(Sequence::create(
                    ScaleTo::create(0.25f, 1.f, 1.2f), ScaleTo::create(0.25f, 1.2f, 0.8f),
                    ScaleTo::create(0.25f, 1.f, 1.1f), ScaleTo::create(0.25f, 1.1f, 0.9f))));
            })));
    }
}

// [SECTION] Guided opening pointers

void PageGame::createTip(int n) {
    // The old pointer goes first, because tipSprite can name just one and a second would leave the
    // first on screen with nothing to remove it by.
    removeTip();
    tipSprite = QvSprite::create("p17-06.png");
    tipSprite->setAnchorPoint(Vec2{0.5f, 1.f});
    tipSprite->setTag(n);
    tipSprite->setScale(0.f);
    addChild(tipSprite, kEffectZOrder);
    // Tip 1 points at cells 11 and 15 in turn; other values of n use cells 8 and 13.
    const int first = n == 1 ? 11 : 8;
    const int second = n == 1 ? 15 : 13;
    // The callbacks keep this sprite's own pointer, since tipSprite may be null or name a
    // different pointer later.
    QvSprite* tip = tipSprite;
    auto placeAt = [this, tip](int tag) {
        return CallFunc::create([this, tip, tag] { tip->setPosition(cellPos(tag)); });
    };
    tip->setPosition(cellPos(first));
    // A full round takes 2 s, one pulse at each cell. tipPulse is called twice so that each place
    // in the sequence has its own action object.
    tip->runAction(RepeatForever::create(
        Sequence::create(placeAt(first), tipPulse(), placeAt(second), tipPulse())));
}

void PageGame::removeTip() {
    if (tipSprite) {
        tipSprite->removeFromParent();
        // Clearing the pointer makes a repeated call do nothing instead of touching a removed
        // sprite.
        tipSprite = nullptr;
    }
}

void PageGame::createArrowMenuTip() {
    // The cell pointer is taken away even when there is no advance button to point at.
    removeTip();
    if (!advanceButton) {
        return;
    }
    tipSprite = QvSprite::create("p17-06.png");
    tipSprite->setAnchorPoint(Vec2{0.f, 1.f});
    const Size size = advanceButton->getContentSize();
    // A button of 100 by 90 puts the pointer's upper left corner 40 left of and 30 above the
    // button's position.
    tipSprite->setPosition(advanceButton->getPosition() +
                           Vec2{-size.width / 2.5f, size.height / 3.f});
    tipSprite->setScale(0.f);
    addChild(tipSprite, kEffectZOrder);
    // The cycle takes 0.35 + 4 x 0.25 + 0.35 = 1.7 s and returns to scale 0, so the repeat starts
    // without a visible jump.
    tipSprite->runAction(RepeatForever::create(Sequence::create(
        ScaleTo::create(0.35f, 1.f), ScaleTo::create(0.25f, 0.8f), ScaleTo::create(0.25f, 1.f),
        ScaleTo::create(0.25f, 0.8f), ScaleTo::create(0.25f, 1.f), ScaleTo::create(0.35f, 0.f))));
}
