#include "qvos/ui/QvSprite.h"

#include <unordered_set>

#include "engine/director/Director.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"
#include "qvos/core/qv_gbk_text.h"
#include "qvos/core/qv_log.h"
#include "qvos/core/qv_string.h"
#include "qvos/ui/QvColorFollowingState.h"
#include "qvos/ui/qv_gate.h"
#include "qvos/ui/qv_screen.h"

namespace {

// A picture of a sheet whose texture could not be used: the sheet's file was reported as
// damaged already, and one box per picture of it would bury that report.
bool isInFailedSheet(const std::string& name) {
    const std::string sheet = qv_gateGetPlistForPng1(name);
    return !sheet.empty() && sheet != qv_gatePhysicalFileMarker();
}

// The texture of a picture file; names are GBK, the engine's paths UTF-8. A picture that
// cannot be found gives null and one box per name (the first time it is asked for).
engine::Texture2D* loadPicture(const std::string& name) {
    engine::TextureCache* cache = engine::Director::getInstance().getTextureCache();
    engine::Texture2D* texture = cache ? cache->addImage(qv_gbkToUtf8(name)) : nullptr;
    static std::unordered_set<std::string> reported;
    if (!texture && !isInFailedSheet(name) && reported.insert(name).second) {
        qv_msgBox(QV_GBKC("找不到图片"), "%s", name.c_str());
    }
    return texture;
}

}  // namespace

QvSprite::QvSprite() : QvTouchable<QvSprite>(this) {
    setPosition(qv_vsAt(0.5f, 0.5f));
}

QvSprite::~QvSprite() = default;

QvSprite* QvSprite::create(const std::string& name) {
    auto* sprite = new QvSprite();
    sprite->initDD(name);
    sprite->autorelease();
    // Level 1 is the caller of create(); level 0 would be this line.
    sprite->assignStackLevel(1);
    return sprite;
}

bool QvSprite::initDD(const std::string& name) {
    // Must come before the frame look-up, which finds the sheet's frames only once the sheet is
    // loaded.
    qv_gateCompilePlistForPng1(name);
    engine::SpriteFrame* frame =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    // A frame that exists but fails to initialise the sprite also falls back to the picture file.
    if (!frame || !initWithSpriteFrame(frame)) {
        initWithTexture(loadPicture(name));
    }
    placeIfPng1(name);
    return true;
}

bool QvSprite::initDD(const std::string& name, const engine::Rect& rect) {
    engine::Texture2D* texture = loadPicture(name);
    initWithTexture(texture, texture ? rect : engine::Rect::ZERO);
    placeIfPng1(name);
    return true;
}

bool QvSprite::initDDWithSpriteFrameName(const std::string& name) {
    qv_gateCompilePlistForPng1(name);
    const bool ok = initWithSpriteFrameName(name);
    if (ok) {
        placeIfPng1(name);
    }
    return ok;
}

void QvSprite::placeIfPng1(const std::string& name) {
    // The empty test guards back(), which is undefined on an empty string. "hero1" is placed;
    // "hero2" and "hero1.png" keep their position.
    if (!name.empty() && name.back() == '1') {
        setPosition(qv_gateGetPositionOfPng1InScreen(name));
    }
}

void QvSprite::updateColor() {
    engine::Sprite::updateColor();
    // The cast gives null both for no state and for one that does not follow colour, so ordinary
    // sprites skip this step.
    if (auto* state = dynamic_cast<QvColorFollowingState*>(getGLProgramState())) {
        state->updateColor();
    }
}

void QvSprite::assignStackLevel(int level) {
    // A negative level turns the hint off.
    if (level < 0) {
        rectHint_.drop();
        return;
    }
    // One is added because captureStackLevel() counts this function as level 0: the 1 from
    // create() becomes 2, the line that called create().
    rectHint_.attach("QvSprite", this, QvStackInfo::captureStackLevel(level + 1));
}

void QvSprite::visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform) {
    rectHint_.visit(this, renderer, parentTransform,
                    [&] { engine::Sprite::visit(renderer, parentTransform); });
}
