#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Label.h"
#include "qvos/ui/QvRectHint.h"
#include "qvos/ui/QvTouchable.h"

// The framework's text label: it keeps its text in the framework's GBK form (and, on request,
// as wide text) while the engine label underneath receives UTF-8, converting each form at most
// once; it starts at the centre of the visible area and reports the position and scale it was
// given. Main thread only.
class QvLabel : public engine::Label, public QvTouchable<QvLabel> {
public:
    // A bitmap-font label. `fontFile` is a GBK file name; `maxLineWidth` 0 means no wrapping;
    // `imageOffset` is where the font's picture starts inside its page textures. A font that
    // cannot be loaded leaves a label that draws nothing.
    static QvLabel* createWithBMFont(
        const std::string& fontFile, const std::string& text,
        engine::TextHAlignment hAlignment = engine::TextHAlignment::LEFT, float maxLineWidth = 0.f,
        const engine::Vec2& imageOffset = engine::Vec2::ZERO);
    // A system-font label. Note the order: the size comes before the font name.
    static QvLabel* createWithSystemFont(
        const std::string& text, float fontSize, const std::string& fontName,
        const engine::Size& dimensions = engine::Size::ZERO,
        engine::TextHAlignment hAlignment = engine::TextHAlignment::LEFT,
        engine::TextVAlignment vAlignment = engine::TextVAlignment::TOP);

    // [SECTION] Text
    // GBK text. Plain ASCII reaches the engine unchanged, anything else as UTF-8.
    void setString(const std::string& text) override;
    // The GBK text; rebuilt from the wide text once after setWString.
    const std::string& getString() const override;
    virtual void setWString(const std::wstring& text);
    // The wide text; rebuilt from the GBK text once after setString.
    virtual const std::wstring& getWString() const;

    // [SECTION] Position: what was set is what is reported
    void setPosition(const engine::Vec2& position) override;
    void setPosition(float x, float y);
    void setPositionX(float x);
    void setPositionY(float y);
    const engine::Vec2& getPosition() const { return logicalPosition_; }
    void getPosition(float* x, float* y) const;
    float getPositionX() const { return logicalPosition_.x; }
    float getPositionY() const { return logicalPosition_.y; }
    // z goes to the engine node as it is; x and y go through setPosition.
    void setPosition3D(const engine::Vec3& position) override;
    engine::Vec3 getPosition3D() const;

    // [SECTION] Scale: what was set is what is reported
    void setScale(float scale) override;
    void setScale(float scaleX, float scaleY) override;
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    // The x scale, also when x and y differ.
    float getScale() const { return logicalScaleX_; }
    float getScaleX() const { return logicalScaleX_; }
    float getScaleY() const { return logicalScaleY_; }

    // [SECTION] Creation sites
    // Level >= 0: attaches a rect hint (kind "QvLabel") naming the creator `level` calls above
    // the caller of this function; only the return addresses are kept now, file and line are
    // looked up when the hint is first needed, and a creator without a line leaves it inert.
    // Level < 0 drops the hint. The phone build records no creation sites, so nothing is ever
    // attached there.
    void assignStackLevel(int level);
    // Draws the rect hint, when one is showing, around the usual visit.
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform) override;

protected:
    QvLabel(engine::TextHAlignment hAlignment, engine::TextVAlignment vAlignment);
    ~QvLabel() override;

private:
    void applyScale();

    QvRectHintHolder rectHint_;

    // The engine node receives the logical values combined with these; nothing changes them,
    // so today they pass the logical values through unchanged.
    engine::Vec2 logicalPosition_;
    engine::Vec2 positionOffset_;
    float logicalScaleX_ = 1.f;
    float logicalScaleY_ = 1.f;
    float scaleFactorX_ = 1.f;
    float scaleFactorY_ = 1.f;

    // Both text forms, each rebuilt from the other on first read after the other was set.
    mutable bool wideTextStale_ = false;
    mutable std::wstring wideText_;
    mutable bool gbkTextStale_ = false;
    mutable std::string gbkText_;
};
