/*
 * Keeps the text, position and scale as the caller gave them, while the engine label underneath
 * receives values derived from them. Text has a GBK and a wide form: setting one marks the other
 * stale, and the other's getter converts it on first read. The position setters all end in the
 * Vec2 overload and the scale setters in applyScale(), which keeps stored and engine values in
 * step. The hint attached at creation wraps the engine's drawing in visit().
 */
#include "qvos/ui/QvLabel.h"

#include <unordered_set>

#include "qvos/core/qv_log.h"
#include "qvos/core/qv_string.h"
#include "qvos/ui/qv_screen.h"

QvLabel::QvLabel(engine::TextHAlignment hAlignment, engine::TextVAlignment vAlignment)
    : engine::Label(hAlignment, vAlignment), QvTouchable<QvLabel>(this) {
    // A virtual call in a constructor resolves to this class's version, so a subclass override of
    // setPosition does not run here.
    setPosition(qv_vsAt(0.5f, 0.5f));
}

QvLabel::~QvLabel() = default;

QvLabel* QvLabel::createWithBMFont(const std::string& fontFile, const std::string& text,
                                   engine::TextHAlignment hAlignment, float maxLineWidth,
                                   const engine::Vec2& imageOffset) {
    auto* label = new QvLabel(hAlignment, engine::TextVAlignment::TOP);
    label->init();
    // A failed load does not stop creation: the label still gets its text and is returned, so
    // callers cannot detect the failure by a null result.
    if (!label->setBMFontFilePath(qv_gbkToUtf8(fontFile), imageOffset)) {
        // The font's file was reported as damaged; each font's texts are named once, so the
        // log says why a number or a score is not on the screen.
        static std::unordered_set<std::string> fontsWithoutText;
        if (fontsWithoutText.insert(fontFile).second) {
            __QVLOG(__FILE__, __LINE__)(
                "QvLabel: font %s did not load; its texts (first: \"%s\") are not shown",
                fontFile.c_str(), text.c_str());
        }
    }
    label->setMaxLineWidth(maxLineWidth);
    label->setString(text);
    label->autorelease();
    // Level 0 would name this factory itself; 1 names the code that called it. Moving the call
    // into a helper would shift the count.
    label->assignStackLevel(1);
    return label;
}

QvLabel* QvLabel::createWithSystemFont(const std::string& text, float fontSize,
                                       const std::string& fontName, const engine::Size& dimensions,
                                       engine::TextHAlignment hAlignment,
                                       engine::TextVAlignment vAlignment) {
    auto* label = new QvLabel(hAlignment, vAlignment);
    label->init();
    label->setSystemFontName(qv_gbkToUtf8(fontName));
    label->setSystemFontSize(fontSize);
    label->setDimensions(dimensions.width, dimensions.height);
    label->setString(text);
    label->assignStackLevel(1);
    label->autorelease();
    return label;
}

// [SECTION] Text

void QvLabel::setString(const std::string& text) {
    gbkText_ = text;
    wideTextStale_ = true;
    // At most one form is stale at a time. Were this flag left set after setWString, the next
    // getString() would overwrite the new text with the old wide one.
    gbkTextStale_ = false;
    engine::Label::setString(qv_isAscii(text) ? text : qv_gbkToUtf8(text));
}

const std::string& QvLabel::getString() const {
    if (gbkTextStale_) {
        // Characters without a GBK mapping read back as "?" here, while the wide text and the
        // engine's text keep them.
        gbkText_ = qv_wcharToGbk(wideText_);
        gbkTextStale_ = false;
    }
    return gbkText_;
}

void QvLabel::setWString(const std::wstring& text) {
    wideText_ = text;
    gbkTextStale_ = true;
    wideTextStale_ = false;
    // Calls the engine's setter directly, because this class's setString would replace the GBK
    // text and mark the wide form stale.
    engine::Label::setString(qv_wcharToUtf8(text));
}

const std::wstring& QvLabel::getWString() const {
    if (wideTextStale_) {
        wideText_ = qv_gbkToWchar(gbkText_);
        wideTextStale_ = false;
    }
    return wideText_;
}

// [SECTION] Position

void QvLabel::setPosition(const engine::Vec2& position) {
    logicalPosition_ = position;
    engine::Label::setPosition(position + positionOffset_);
}

void QvLabel::setPosition(float x, float y) {
    setPosition(engine::Vec2{x, y});
}

void QvLabel::setPositionX(float x) {
    // The other axis comes from the stored position, not the engine node's. With an offset of 5
    // and a stored y of 20, the node's 25 would otherwise be stored and the offset added again,
    // giving 30.
    setPosition(engine::Vec2{x, logicalPosition_.y});
}

void QvLabel::setPositionY(float y) {
    setPosition(engine::Vec2{logicalPosition_.x, y});
}

void QvLabel::getPosition(float* x, float* y) const {
    if (x) {
        *x = logicalPosition_.x;
    }
    if (y) {
        *y = logicalPosition_.y;
    }
}

void QvLabel::setPosition3D(const engine::Vec3& position) {
    engine::Label::setPositionZ(position.z);
    setPosition(engine::Vec2{position.x, position.y});
}

engine::Vec3 QvLabel::getPosition3D() const {
    return {logicalPosition_.x, logicalPosition_.y, getPositionZ()};
}

// [SECTION] Scale

void QvLabel::setScale(float scale) {
    // The engine briefly holds the new x scale with the old y until the second call completes the
    // pair.
    setScaleX(scale);
    setScaleY(scale);
}

void QvLabel::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}

void QvLabel::setScaleX(float scaleX) {
    logicalScaleX_ = scaleX;
    applyScale();
}

void QvLabel::setScaleY(float scaleY) {
    logicalScaleY_ = scaleY;
    applyScale();
}

void QvLabel::applyScale() {
    // The node's two-component setter is the one that calls no other scale setter, so going
    // through it cannot come back here.
    engine::Label::setScale(logicalScaleX_ * scaleFactorX_, logicalScaleY_ * scaleFactorY_);
}

void QvLabel::assignStackLevel(int level) {
    if (level < 0) {
        rectHint_.drop();
        return;
    }
    // The extra one skips this function's own frame, so level 1 from a factory is passed on as 2.
    rectHint_.attach("QvLabel", this, QvStackInfo::captureStackLevel(level + 1));
}

void QvLabel::visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform) {
    // The lambda names the engine's visit explicitly; an unqualified call is virtual and would
    // come back here without end.
    rectHint_.visit(this, renderer, parentTransform,
                    [&] { engine::Label::visit(renderer, parentTransform); });
}
