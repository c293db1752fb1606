#pragma once

#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "qvos/ui/QvMenuItem.h"
#include "qvos/ui/QvRectHint.h"

class QvScrollView;

// The framework's button: an engine menu holding exactly one QvMenuItem with a normal, a
// pressed and a disabled look. On top of the engine's menu rules it places png1 pictures at
// their design position, plays a press effect (the pressed look grows and shifts while the
// finger is down and springs back on release), hands its callbacks the button itself, and
// works inside a scroll view: presses on the clipped-away part are ignored, and a drag that
// starts on the button goes to the scroll view once it is longer than 60 units.
//
// Main thread only. The node is exactly as large as its largest look and its position names
// its centre; a new button stands at the centre of the visible area.
class QvMenu : public engine::Menu {
public:
    using MenuFunc = QvMenuItem::MenuFunc;

    // Carried by both halves of the press effect, and by nothing else.
    static constexpr int kEffectActionTag = static_cast<int>(0xC0C05002u);
    // A drag on a button inside a scroll view longer than this (60 units, squared) scrolls.
    static constexpr float kHandOverDistanceSquared = 3600.f;

    // [SECTION] Creation: each returns an autoreleased button, or null on failure.
    // An empty selected or disabled name stands for the normal name. A normal name ending in
    // "1" (a png1 picture) puts the button at that picture's design position on screen. A
    // picture that cannot be found gives an empty look (and a message box naming it).
    static QvMenu* createWithImage(const std::string& normal, const std::string& selected,
                                   const std::string& disabled);
    // All three nodes are required; they become the item's children.
    static QvMenu* createWithNode(engine::Node* normal, engine::Node* selected,
                                  engine::Node* disabled);
    // Three left-aligned bitmap-font labels; the disabled one is tinted grey.
    static QvMenu* createWithBMFont(const std::string& fontFile, const std::string& text);
    // Three system-font labels; the disabled one is tinted grey.
    static QvMenu* createWithSystemFont(
        const std::string& text, float fontSize, const std::string& fontName,
        const engine::Size& dimensions = engine::Size::ZERO,
        engine::TextHAlignment hAlignment = engine::TextHAlignment::LEFT,
        engine::TextVAlignment vAlignment = engine::TextVAlignment::TOP);

    // [SECTION] Callbacks: each replaces the previous one and receives this button.
    // On activation: a touch that ended on the button while its scene is the newest scene.
    void setMenuCallback(const MenuFunc& callback);
    // Whenever the item becomes pressed / released (also when a drag leaves it or returns).
    void setSelectedCallback(const MenuFunc& callback);
    void setUnselectedCallback(const MenuFunc& callback);

    // [SECTION] State and looks
    // The button's and its item's flag; a disabled button shows its disabled look and claims
    // no touch.
    void setEnabled(bool enabled) override;
    QvMenuItem* getMenuItem() const { return item_; }
    engine::Node* getNormalNode() const;
    engine::Node* getSelectedNode() const;
    engine::Node* getDisabledNode() const;
    bool isLabel() const { return isLabel_; }
    // The item's size from its looks, the button's size from the item, the item at the centre.
    void updateContentSize();

    // [SECTION] Press effect
    void setEffectEnable(bool enabled) { effectEnabled_ = enabled; }
    bool isEffectEnable() const { return effectEnabled_; }
    void setEffectScale(float scale) { effectScale_ = scale; }
    float getEffectScale() const { return effectScale_; }
    // Relative to the item's centre, y up.
    void setEffectOffset(const engine::Vec2& offset) { effectOffset_ = offset; }
    const engine::Vec2& getEffectOffset() const { return effectOffset_; }
    // Seconds, for each half of the effect.
    void setEffectDuration(float seconds) { effectDuration_ = seconds; }
    float getEffectDuration() const { return effectDuration_; }

    // [SECTION] Text of label buttons (other buttons ignore the setters and read empty text)
    // GBK text for all three labels; the button is resized to the new text.
    void setString(const std::string& text);
    void setWString(const std::wstring& text);
    std::string getString() const;
    std::wstring getWString() const;

    // [SECTION] Scroll view and touches
    // The nearest QvScrollView ancestor found when the button first entered a running scene,
    // while the button is still inside it (null once the button has been moved out).
    QvScrollView* getScrollView() const { return enclosingScrollView(); }
    void onEnter() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;

    // A rect hint (kind "QvMenu") naming the creator: `level` calls above the caller of
    // assignStackLevel (a negative level drops the hint), or an explicit file and line
    // (ignored unless both are given). The phone build never attaches one.
    void assignStackLevel(int level);
    void assignFileLine(const std::string& file, int line);
    // Draws the rect hint, when one is showing, around the usual visit.
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform) override;

protected:
    QvMenu() = default;
    bool initWithNode(engine::Node* normal, engine::Node* selected, engine::Node* disabled);
    bool initWithLabel(engine::Node* normal, engine::Node* selected, engine::Node* disabled);

private:
    // The remembered scroll view while it still holds the button; a view the button has left
    // may be gone, so it is never touched then.
    QvScrollView* enclosingScrollView() const;

    QvRectHintHolder rectHint_;
    bool isLabel_ = false;
    bool effectEnabled_ = true;
    float effectDuration_ = 0.15f;
    engine::Vec2 effectOffset_{4.f, -4.f};
    float effectScale_ = 1.2f;
    QvScrollView* scrollView_ = nullptr;  // an ancestor, not retained
    bool scrollViewLookedUp_ = false;
    engine::Vec2 touchStart_;     // in the scroll view's node space
    QvMenuItem* item_ = nullptr;  // the only child
};
