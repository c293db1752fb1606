/*
 * Queues the host's dialogs and draws the one in front as engine nodes over the scene. The hook
 * set by install() puts each dialog in the queue and hands it to DesktopDialogs; a shared flag
 * tells the queue when the answer has come. visit() drops answered entries, rebuilds the nodes
 * when the queue or the visible area has changed, and draws only while something is queued.
 * Touches are tested against the button areas of the last layout(): a press notes the button, and
 * a release on it answers or closes the front dialog.
 */
#include "desktop/MessageBoxOverlay.h"

#include <algorithm>
#include <string>
#include <utility>

#include "desktop/DesktopDialogs.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"

namespace {

using namespace engine;

// A sans font with the Chinese glyphs of the framework's messages; without it fontconfig's
// sans is used.
constexpr const char* kFont = "WenQuanYi Micro Hei";
constexpr float kTitleSize = 30.f;
constexpr float kTextSize = 24.f;
constexpr float kButtonSize = 26.f;
constexpr float kPadding = 24.f;
constexpr float kButtonHeight = 56.f;
constexpr float kButtonWidth = 180.f;
// Before any other touch listener, so a shown dialog takes the touch first.
constexpr int kTouchPriority = -1000000;

const Color4B kDim{0, 0, 0, 150};
const Color4B kPanel{38, 42, 56, 240};
const Color4B kTitleBand{70, 78, 110, 255};
const Color4B kButtonColour{92, 120, 200, 255};
const Color4B kSecondButtonColour{90, 90, 100, 255};

Label* makeLabel(const std::string& text, float size, float maxWidth) {
    Label* label = Label::createWithSystemFont(text, kFont, size);
    // A width of zero or less leaves the text unwrapped.
    if (maxWidth > 0.f) {
        label->setMaxLineWidth(maxWidth);
    }
    label->setString(text);  // laid out again with the line width
    return label;
}

LayerColor* makeRect(const Color4B& colour, const Rect& area) {
    LayerColor* rect = LayerColor::create(colour, area.size.width, area.size.height);
    rect->setPosition(area.origin);
    return rect;
}

std::string titleOf(const QvDesktopHost::Dialog& dialog) {
    if (dialog.kind == QvDesktopHost::DialogKind::Interstitial) {
        return "Advertisement (" + dialog.title + ", simulated)";
    }
    if (dialog.kind == QvDesktopHost::DialogKind::Rate) {
        return "Rate " + dialog.title;
    }
    return dialog.title;
}

std::string textOf(const QvDesktopHost::Dialog& dialog) {
    // A link to confirm shows its address on a line of its own below the text; a rating dialog
    // shows the address alone.
    if (dialog.kind == QvDesktopHost::DialogKind::ConfirmUrl) {
        return dialog.text + "\n" + dialog.url;
    }
    if (dialog.kind == QvDesktopHost::DialogKind::Rate) {
        return dialog.url;
    }
    return dialog.text;
}

// Button texts and answers, the accepting one first.
std::vector<std::pair<std::string, bool>> buttonsOf(const QvDesktopHost::Dialog& dialog) {
    switch (dialog.kind) {
        case QvDesktopHost::DialogKind::ConfirmUrl:
        case QvDesktopHost::DialogKind::Rate:
            // An empty caption from the host falls back to the default word. The order matters:
            // layout() gives the first button the accepting colour.
            return {{dialog.yes.empty() ? "Yes" : dialog.yes, true},
                    {dialog.no.empty() ? "No" : dialog.no, false}};
        case QvDesktopHost::DialogKind::Interstitial:
            return {{"Close", true}};
        case QvDesktopHost::DialogKind::MessageBox:
        default:
            return {{"OK", true}};
    }
}

}  // namespace

MessageBoxOverlay* MessageBoxOverlay::install(QvDesktopHost& host, DesktopDialogs& dialogs) {
    auto* overlay = new MessageBoxOverlay(host, dialogs);
    Director::getInstance().setNotificationNode(overlay);
    overlay->release();  // the director's reference keeps it
    // The hook holds a bare pointer to the overlay, so it must not run once the overlay is
    // destroyed; the destructor therefore gives the host back to DesktopDialogs.
    host.setOverlayHook([overlay, &dialogs](const QvDesktopHost::Dialog& dialog,
                                            std::function<void(bool)> answer) {
        auto answered = std::make_shared<bool>(false);
        // Queued before show(), so if an answer given inside show() raises another dialog, that
        // one lines up behind this one.
        overlay->add(dialog, answered);
        dialogs.show(dialog, [answered, answer = std::move(answer)](bool yes) {
            *answered = true;
            // The host may pass no callback, and calling an empty std::function throws.
            if (answer) {
                answer(yes);
            }
        });
    });
    return overlay;
}

MessageBoxOverlay::MessageBoxOverlay(QvDesktopHost& host, DesktopDialogs& dialogs)
    : host_(host), dialogs_(dialogs) {}

MessageBoxOverlay::~MessageBoxOverlay() {
    // Dialogs that come after the overlay is gone are printed and answered with keys only.
    dialogs_.installIn(host_);
}

void MessageBoxOverlay::add(const QvDesktopHost::Dialog& dialog, std::shared_ptr<bool> answered) {
    // No nodes are built here; the next visit() does that.
    queue_.push_back({dialog, std::move(answered)});
    dirty_ = true;
}

void MessageBoxOverlay::dropAnswered() {
    const size_t before = queue_.size();
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(),
                                [](const Entry& e) {
                                    return *e.answered &&
                                           e.dialog.kind != QvDesktopHost::DialogKind::MessageBox;
                                }),
                 queue_.end());
    // An earlier request for a rebuild is kept. Any removal needs one, even behind the front
    // dialog, because the count of waiting dialogs changes.
    dirty_ = dirty_ || queue_.size() != before;
}

std::vector<Rect> MessageBoxOverlay::buttonAreas() const {
    std::vector<Rect> areas;
    for (const Button& button : buttons_) {
        areas.push_back(button.area);
    }
    return areas;
}

void MessageBoxOverlay::onEnter() {
    Node::onEnter();
    listener_ = EventListenerTouchOneByOne::create();
    // This reference is balanced by the release() in onExit().
    listener_->retain();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* touch, Event*) {
        return touchBegan(touch->getLocation());
    };
    listener_->onTouchEnded = [this](Touch* touch, Event*) { touchEnded(touch->getLocation()); };
    listener_->onTouchCancelled = [this](Touch*, Event*) { pressed_ = -1; };
    // The handlers capture this, so the listener has to be removed in onExit() before the overlay
    // goes.
    Director::getInstance().getEventDispatcher()->addEventListenerWithFixedPriority(listener_,
                                                                                    kTouchPriority);
}

void MessageBoxOverlay::onExit() {
    if (listener_) {
        Director::getInstance().getEventDispatcher()->removeEventListener(listener_);
        listener_->release();
        listener_ = nullptr;
    }
    Node::onExit();
}

void MessageBoxOverlay::visit(Renderer& renderer, const AffineTransform& parent) {
    const Director& director = Director::getInstance();
    const Rect visible{director.getVisibleOrigin(), director.getVisibleSize()};
    // Comes before the test below, so a dialog answered by key since the last frame is gone before
    // anything is drawn.
    dropAnswered();
    if (dirty_ || !(visible == laidOutFor_)) {
        laidOutFor_ = visible;
        dirty_ = false;
        layout();
    }
    if (!queue_.empty()) {
        Node::visit(renderer, parent);
    }
}

void MessageBoxOverlay::layout() {
    removeAllChildren();
    buttons_.clear();
    // The index refers to the old button list, so a press in progress during a rebuild is
    // forgotten and its release does nothing.
    pressed_ = -1;
    if (queue_.empty()) {
        return;
    }
    const QvDesktopHost::Dialog& dialog = queue_.front().dialog;
    const Rect& v = laidOutFor_;
    addChild(makeRect(kDim, v));

    // A visible width of 1280 gives a panel of 896 and text lines of 848; from about 1286 upwards
    // the panel stays at 900.
    const float panelWidth = std::min(v.size.width * 0.7f, 900.f);
    const float textWidth = panelWidth - 2.f * kPadding;
    Label* title = makeLabel(titleOf(dialog), kTitleSize, textWidth);
    Label* text = makeLabel(textOf(dialog), kTextSize, textWidth);
    std::string more;
    if (queue_.size() > 1) {
        // The dialog on screen is not counted: three in the queue give "2 more waiting".
        more = std::to_string(queue_.size() - 1) + " more waiting";
    }
    Label* waiting = more.empty() ? nullptr : makeLabel(more, kTextSize * 0.8f, textWidth);

    const float titleBand = title->getContentSize().height + kPadding;
    // Long text adds at most half the visible height to the panel, 360 of 720 for example.
    const float textHeight = std::min(text->getContentSize().height, v.size.height * 0.5f);
    const float waitingHeight = waiting ? waiting->getContentSize().height + kPadding * 0.5f : 0.f;
    // With a title 36 high, text 60 high and nothing waiting, this is 60 + 24 + 60 + 24 + 56 + 24
    // = 248.
    const float panelHeight =
        titleBand + kPadding + textHeight + kPadding + kButtonHeight + kPadding + waitingHeight;
    const Vec2 centre{v.origin.x + v.size.width / 2.f, v.origin.y + v.size.height / 2.f};
    const Rect panel{centre.x - panelWidth / 2.f, centre.y - panelHeight / 2.f, panelWidth,
                     panelHeight};
    addChild(makeRect(kPanel, panel));
    // Y grows upwards, so the band's origin is the panel's top less the band's height.
    addChild(makeRect(kTitleBand, Rect{panel.origin.x, panel.getMaxY() - titleBand, panelWidth,
                                       titleBand}));

    title->setAnchorPoint(Vec2{0.f, 0.5f});
    title->setPosition(panel.origin.x + kPadding, panel.getMaxY() - titleBand / 2.f);
    addChild(title);
    // Anchored at its top left corner, so the text hangs down from just below the title band.
    text->setAnchorPoint(Vec2{0.f, 1.f});
    text->setPosition(panel.origin.x + kPadding, panel.getMaxY() - titleBand - kPadding);
    addChild(text);

    const auto choices = buttonsOf(dialog);
    // Two buttons take 2 * 180 + 24 = 384, so the row starts 192 left of the centre; a single one
    // starts 90 left.
    const float rowWidth = static_cast<float>(choices.size()) * kButtonWidth +
                           static_cast<float>(choices.size() - 1) * kPadding;
    float x = centre.x - rowWidth / 2.f;
    // The row moves up by the height of the waiting line, which is zero when there is none.
    const float y = panel.origin.y + kPadding + waitingHeight;
    for (size_t i = 0; i < choices.size(); ++i) {
        const Rect area{x, y, kButtonWidth, kButtonHeight};
        addChild(makeRect(i == 0 ? kButtonColour : kSecondButtonColour, area));
        Label* caption = makeLabel(choices[i].first, kButtonSize, kButtonWidth - 8.f);
        caption->setAnchorPoint(Vec2{0.5f, 0.5f});
        caption->setPosition(x + kButtonWidth / 2.f, y + kButtonHeight / 2.f);
        addChild(caption);
        // Pushed in the order of choices; touchEnded() reads the answer by the same index that
        // touchBegan() found.
        buttons_.push_back({area, choices[i].second});
        x += kButtonWidth + kPadding;
    }
    if (waiting) {
        waiting->setAnchorPoint(Vec2{0.5f, 0.f});
        waiting->setPosition(centre.x, panel.origin.y + kPadding * 0.5f);
        waiting->setColor(Color3B{190, 190, 200});
        addChild(waiting);
    }
}

bool MessageBoxOverlay::touchBegan(const Vec2& point) {
    if (queue_.empty()) {
        return false;
    }
    // A dialog queued but not yet laid out may have no buttons here; the touch is then claimed
    // without pressing anything.
    pressed_ = -1;
    for (size_t i = 0; i < buttons_.size(); ++i) {
        if (buttons_[i].area.containsPoint(point)) {
            pressed_ = static_cast<int>(i);
        }
    }
    // Claimed even off the buttons: the game under a dialog takes no touch.
    return true;
}

void MessageBoxOverlay::touchEnded(const Vec2& point) {
    // Cleared before any return, so one press gives at most one click. The release must also fall
    // on the same button: sliding off it cancels the click.
    const int pressed = pressed_;
    pressed_ = -1;
    if (pressed < 0 || queue_.empty() ||
        !buttons_[static_cast<size_t>(pressed)].area.containsPoint(point)) {
        return;
    }
    dirty_ = true;
    if (queue_.front().dialog.kind == QvDesktopHost::DialogKind::MessageBox) {
        queue_.pop_front();  // answered when it came: only the player's reading was awaited
        return;
    }
    // The dialog in front is the oldest DesktopDialogs holds open: every one before it has
    // been answered and dropped.
    dialogs_.answer(buttons_[static_cast<size_t>(pressed)].answer);
    dropAnswered();
}
