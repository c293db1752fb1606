#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Sprite.h"
#include "qvos/ui/QvRectHint.h"
#include "qvos/ui/QvTouchable.h"

// The framework's picture node: it finds a picture through the packed-image registry (loading
// its sheet on first use) or as a stand-alone file, and places a png1 picture (a name ending
// in "1") at its design position mapped onto the visible area; other pictures start at the
// centre of the visible area. Main thread only.
class QvSprite : public engine::Sprite, public QvTouchable<QvSprite> {
public:
    // Never null: a picture that cannot be found leaves a sprite without a texture (and a
    // message box saying which).
    static QvSprite* create(const std::string& name);

    // The registry's sheet for `name` is loaded first; then the sprite shows the frame of that
    // name, or else the whole picture file of that name. Always true.
    virtual bool initDD(const std::string& name);
    // A rectangle (texture pixels, origin top-left) of the picture file `name`. Always true.
    virtual bool initDD(const std::string& name, const engine::Rect& rect);
    // The frame of that name, after loading its sheet; false when there is none.
    virtual bool initDDWithSpriteFrameName(const std::string& name);

    void ignoreAnchorPointForPosition(bool ignore) { setIgnoreAnchorPointForPosition(ignore); }
    // As QvLabel::assignStackLevel, under the kind name "QvSprite".
    void assignStackLevel(int level);
    // Draws the rect hint, when one is showing, around the usual visit.
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform) override;

protected:
    QvSprite();
    ~QvSprite() override;

    // The vertex colours, then the program state's own colour-dependent uniforms when it has
    // any (see QvColorFollowingState).
    void updateColor() override;

private:
    // A png1 picture goes to its design position on screen.
    void placeIfPng1(const std::string& name);

    QvRectHintHolder rectHint_;
};
