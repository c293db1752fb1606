/*
 * Builds a candy from three stacked pictures and swaps their frames in place when the lane or the
 * shown kind changes. getChar() names the picture for each of them, and shownKind_ remembers what
 * is on display apart from the candy's own kind.
 */
#include "game/round/CandySprite.h"

#include <cstdio>

#include "game/board/CandyKind.h"
#include "qvos/ui/QvSprite.h"

namespace {

// The frame of a picture, taken from a throw-away sprite so that its sheet is loaded the way
// the framework loads it.
engine::SpriteFrame* frameOf(const std::string& name) {
    return QvSprite::create(name)->getSpriteFrame();
}

}  // namespace

std::string CandySprite::getChar(int kind, int lane) {
    char name[32];
    // Kind 22 in lane 0 becomes "p10-09-01.png"; a lane other than 0 or 2 takes the plain name.
    const int n = kind - 13;
    if (lane == 0) {
        std::snprintf(name, sizeof name, "p10-%02d-01.png", n);
    } else if (lane == 2) {
        std::snprintf(name, sizeof name, "p10-%02d-02.png", n);
    } else {
        std::snprintf(name, sizeof name, "p10-%02d.png", n);
    }
    return name;
}

CandySprite* CandySprite::createSprite(int kind, int lane) {
    auto* candy = new CandySprite();
    if (!candy->init()) {
        delete candy;
        return nullptr;
    }
    candy->autorelease();
    candy->initSprite(kind, lane);
    return candy;
}

void CandySprite::initSprite(int kind, int lane) {
    this->kind = kind;
    this->lane = lane;
    shownKind_ = kind;
    kindSprite = QvSprite::create(getChar(kind, lane));
    shieldSprite = QvSprite::create(getChar(candy_kind::kShield, lane));
    markerSprite = QvSprite::create(getChar(candy_kind::kMarker, lane));
    // The centre for all three pictures is worked out from this size, so it has to be set first.
    setContentSize(kindSprite->getContentSize());
    const engine::Vec2 middle{getContentSize().width / 2.f, getContentSize().height / 2.f};
    kindSprite->setPosition(middle);
    addChild(kindSprite, 0);
    shieldSprite->setPosition(middle);
    shieldSprite->setVisible(false);
    // The overlays are siblings of the kind picture, so its grey tint does not reach them.
    addChild(shieldSprite, 1);
    markerSprite->setPosition(middle);
    markerSprite->setVisible(false);
    addChild(markerSprite, 2);
}

void CandySprite::setFrame(int newLane) {
    lane = newLane;
    // Uses shownKind_, not kind, so a candy showing another kind's picture keeps it when it
    // changes lane. Visibility of the overlays is left alone.
    kindSprite->setSpriteFrame(frameOf(getChar(shownKind_, lane)));
    shieldSprite->setSpriteFrame(frameOf(getChar(candy_kind::kShield, lane)));
    markerSprite->setSpriteFrame(frameOf(getChar(candy_kind::kMarker, lane)));
}

void CandySprite::showKindPicture(int shown) {
    shownKind_ = shown;
    // The content size stays as initSprite() set it, even if this picture's size differs.
    kindSprite->setSpriteFrame(frameOf(getChar(shown, lane)));
}
