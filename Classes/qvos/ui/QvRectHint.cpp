/*
 * Turns a touch inside one node's box into a log line about its creator and a short-lived overlay.
 * The touch handler takes a number, logs it and builds two layers; the visit hooks then draw them
 * by hand around the node's own drawing, since the layers are not children of the node.
 * before_visit computes the opacity for the frame and after_visit reuses it, so they must run in
 * that order. A creator given as a capture stays unresolved until a touch hits or a getter asks.
 * The holder at the end owns one reference to the hint and replaces or releases it.
 */
#include "qvos/ui/QvRectHint.h"

#include <algorithm>
#include <climits>

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "qvos/core/qv_gbk_text.h"
#include "qvos/core/qv_log.h"
#include "qvos/ui/QvLabel.h"
#include "qvos/ui/qv_gate.h"

namespace {

static_assert(QvRectHint::kListenerPriority == INT_MIN, "the hint hears every touch first");

bool gGlobalEnabled = false;

// The running number: 10..99, then 10 again.
constexpr int kFirstNumber = 10;
constexpr int kLastNumber = 99;
int gNextNumber = kFirstNumber;

int takeNumber() {
    const int number = gNextNumber;
    gNextNumber = number >= kLastNumber ? kFirstNumber : number + 1;
    return number;
}

double now() {
    return engine::Director::getInstance().getTotalTime();
}

constexpr float kOuterFrameWidth = 8.f;  // black
constexpr float kInnerFrameWidth = 4.f;  // cyan, over the inner half of the black
constexpr float kNumberFontSize = 40.f;
constexpr float kNumberShadowOffset = 2.f;

// Four bars of `width` just outside the edges of `box`. The frame is drawn before the node,
// so it stays outside: an opaque node would hide any part inside its box.
void addFrame(engine::Node* layer, const engine::Rect& box, float width,
              const engine::Color4B& color) {
    // For a box of 100 by 50 at (0, 0) and width 8, left and bottom are -8 and the outer size is
    // 116 by 66; the top bar starts at y 50 and the right one at x 100. The bars run the full
    // outer length, so the corners are filled.
    const float left = box.getMinX() - width;
    const float bottom = box.getMinY() - width;
    const float outerWidth = box.size.width + 2.f * width;
    const float outerHeight = box.size.height + 2.f * width;
    const engine::Rect bars[] = {
        {left, bottom, outerWidth, width},            // bottom
        {left, box.getMaxY(), outerWidth, width},     // top
        {left, bottom, width, outerHeight},           // left
        {box.getMaxX(), bottom, width, outerHeight},  // right
    };
    for (const engine::Rect& bar : bars) {
        engine::LayerColor* strip =
            engine::LayerColor::create(color, bar.size.width, bar.size.height);
        strip->setPosition(bar.origin);
        layer->addChild(strip);
    }
}

// Walks the whole subtree, so the strips and labels get the value as well as their layer.
void setGlobalZTree(engine::Node* node, float z) {
    node->setGlobalZOrder(z);
    for (engine::Node* child : node->getChildren()) {
        setGlobalZTree(child, z);
    }
}

}  // namespace

// [SECTION] Creation

QvRectHint* QvRectHint::create(const char* kind, engine::Node* node, const char* file, int line) {
    // A std::string must not be built from a null pointer, so null becomes empty text here.
    return create(std::string(kind ? kind : ""), node, std::string(file ? file : ""), line);
}

QvRectHint* QvRectHint::create(const std::string& kind, engine::Node* node,
                               const std::string& fileText, int line) {
#if QV_CREATION_SITES
    if (!node) {
        return nullptr;
    }
    auto* hint = new QvRectHint();
    return engine::autoreleaseIfInitialised(hint, hint->init(kind, node, fileText, line));
#else
    (void)kind;
    (void)node;
    (void)fileText;
    (void)line;
    return nullptr;
#endif
}

QvRectHint* QvRectHint::create(const char* kind, engine::Node* node,
                               const QvStackInfo::Capture& creator) {
    QvRectHint* hint = create(kind, node, "", 0);
    if (hint) {
        hint->creator_ = creator;
    }
    return hint;
}

bool QvRectHint::init(const std::string& kind, engine::Node* node, const std::string& file,
                      int line) {
    node_ = node;
    kind_ = kind;
    file_ = file;
    line_ = line;
    listener_ = engine::EventListenerTouchOneByOne::create();
    listener_->retain();
    listener_->setSwallowTouches(false);
    // The callback holds a bare this, so the listener must be removed before the hint is gone; the
    // destructor does that.
    listener_->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        return onTouchBegan(touch);
    };
    // Kept for the removal: a node may outlive the director it was made under.
    dispatcher_ = engine::Director::getInstance().getEventDispatcher();
    dispatcher_->retain();
    dispatcher_->addEventListenerWithFixedPriority(listener_, kListenerPriority);
    return true;
}

QvRectHint::~QvRectHint() {
    // init sets listener and dispatcher together, so one test covers both. The removal needs both
    // objects alive, hence the releases come after it.
    if (listener_) {
        dispatcher_->removeEventListener(listener_);
        dispatcher_->release();
        listener_->release();
    }
    dropOverlay();
}

void QvRectHint::setGlobalEnabled(bool enabled) {
    gGlobalEnabled = enabled;
}

bool QvRectHint::isGlobalEnabled() {
    return gGlobalEnabled;
}

void QvRectHint::resetRunningNumberForTests() {
    gNextNumber = kFirstNumber;
}

// [SECTION] Touches

bool QvRectHint::nodeIsOnScreen() const {
    if (!node_->isRunning()) {
        return false;
    }
    // A node's own flag says nothing about a hidden ancestor, so the whole parent chain is
    // checked.
    for (const engine::Node* n = node_; n; n = n->getParent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    return true;
}

bool QvRectHint::onTouchBegan(engine::Touch* touch) {
    if (!gGlobalEnabled || !nodeIsOnScreen()) {
        return false;
    }
    // Comparing in the node's own space lets the box test hold for a moved, scaled or rotated node
    // too.
    const engine::Vec2 point = node_->convertToNodeSpace(touch->getLocation());
    if (!qv_sizeGetBoundingBoxInNodeSpace(node_).containsPoint(point)) {
        return false;
    }
    // Done only after a hit, so touches elsewhere never pay for the lookup.
    resolveCreator();
    // Leaves before a number is taken, so a hint without a creator uses up none.
    if (line_ == 0) {
        return false;  // nobody to name
    }
    // The number comes first because both the log line and the overlay read it. A touch during a
    // showing goes through here again: new number, new overlay, and the time starts over.
    number_ = takeNumber();
    logCreator();
    rebuildOverlay();
    showing_ = true;
    shownAt_ = now();
    opacity_ = 255;
    // Only looks: the touch goes on to whatever is under it.
    return false;
}

void QvRectHint::logCreator() const {
    const char* name = node_->getName().c_str();
    if (auto* label = dynamic_cast<const QvLabel*>(node_)) {
        // The creator's file and line are passed as the log call's own position, so the entry
        // points at the creating code rather than at this function.
        __QVLOG(file_.c_str(), line_)
        (QV_GBKC("★矩形提示★ %s 编号=%d tag=%d name=%s text=%s"), kind_.c_str(), number_,
         node_->getTag(), name, label->getString().c_str());
        return;
    }
    __QVLOG(file_.c_str(), line_)
    (QV_GBKC("★矩形提示★ %s 编号=%d tag=%d name=%s"), kind_.c_str(), number_, node_->getTag(),
     name);
}

void QvRectHint::resolveCreator() const {
    // An empty capture means that file and line were given directly or have already been resolved.
    if (creator_.empty()) {
        return;
    }
    const QvStackInfo site = creator_.resolve();
    file_ = site.file;
    line_ = site.line;
    // Clearing the capture is what makes the lookup happen once; later calls return at the top.
    creator_ = QvStackInfo::Capture{};
}

const std::string& QvRectHint::getFile() const {
    resolveCreator();
    return file_;
}

int QvRectHint::getLine() const {
    resolveCreator();
    return line_;
}

// [SECTION] Overlay

void QvRectHint::dropOverlay() {
    if (frameLayer_) {
        frameLayer_->release();
        frameLayer_ = nullptr;
    }
    if (labelLayer_) {
        labelLayer_->release();
        labelLayer_ = nullptr;
    }
}

void QvRectHint::rebuildOverlay() {
    // The pointers are overwritten below, so the references to an earlier overlay have to be given
    // up first.
    dropOverlay();
    const engine::Rect box = qv_sizeGetBoundingBoxInNodeSpace(node_);

    frameLayer_ = engine::Layer::create();
    // No parent holds this layer, so this reference keeps it alive between frames.
    frameLayer_->retain();
    // The fade sets opacity on the layer alone; cascading carries it to the strips.
    frameLayer_->setCascadeOpacityEnabled(true);
    // Black goes first: the cyan bars then cover the 4 units next to the box and leave the outer 4
    // black.
    addFrame(frameLayer_, box, kOuterFrameWidth, engine::Color4B{0, 0, 0, 255});
    addFrame(frameLayer_, box, kInnerFrameWidth, engine::Color4B{0, 255, 255, 255});

    labelLayer_ = engine::Layer::create();
    labelLayer_->retain();
    labelLayer_->setCascadeOpacityEnabled(true);
    const std::string text = std::to_string(number_);
    const engine::Vec2 corner{box.getMinX(), box.getMaxY()};
    struct Copy {
        float dx, dy;
        engine::Color3B color;
    };
    // Black copies around a white one keep the number readable on any background.
    const Copy copies[] = {{-kNumberShadowOffset, 0.f, {0, 0, 0}},
                           {kNumberShadowOffset, 0.f, {0, 0, 0}},
                           {0.f, -kNumberShadowOffset, {0, 0, 0}},
                           {0.f, kNumberShadowOffset, {0, 0, 0}},
                           {0.f, 0.f, {255, 255, 255}}};
    for (const Copy& copy : copies) {
        engine::Label* label = engine::Label::createWithSystemFont(text, "Arial", kNumberFontSize);
        // The anchor is the label's top left, so the number hangs down from the box's top left
        // corner, inside the box. The white copy is last in the list and lands on top.
        label->setAnchorPoint(engine::Vec2{0.f, 1.f});
        label->setPosition(corner + engine::Vec2{copy.dx, copy.dy});
        label->setColor(copy.color);
        labelLayer_->addChild(label);
    }
    // Sharing the node's global z keeps the layers next to the node in drawing order, one below
    // and one above it.
    const float z = node_->getGlobalZOrder();
    setGlobalZTree(frameLayer_, z);
    setGlobalZTree(labelLayer_, z);
}

namespace {

// Opacity `elapsed` seconds after showing; 0 once the fade is over.
int opacityAfter(double elapsed) {
    if (elapsed >= QvRectHint::kFadeEndSeconds) {
        return 0;
    }
    if (elapsed <= QvRectHint::kSteadySeconds) {
        return 255;
    }
    // The share of the fade still to come: at 1.25 s it is 0.25 / 0.5 = 0.5, and 127.5 plus the
    // rounding half gives 128.
    const double left = (QvRectHint::kFadeEndSeconds - elapsed) /
                        (QvRectHint::kFadeEndSeconds - QvRectHint::kSteadySeconds);
    return std::clamp(static_cast<int>(255.0 * left + 0.5), 0, 255);
}

}  // namespace

bool QvRectHint::refreshOpacity() {
    if (!showing_) {
        return false;
    }
    const double elapsed = now() - shownAt_;
    opacity_ = opacityAfter(elapsed);
    if (elapsed >= kFadeEndSeconds) {
        showing_ = false;
        dropOverlay();
    }
    return showing_;
}

bool QvRectHint::isShowing() const {
    // Asks the clock as well as the flag, because the flag is cleared only when a visit refreshes
    // the fade and may still be set after the time is up.
    return showing_ && node_->isVisible() && now() - shownAt_ < kFadeEndSeconds;
}

int QvRectHint::getOpacity() const {
    return showing_ ? opacityAfter(now() - shownAt_) : 0;
}

void QvRectHint::before_visit(engine::Renderer& renderer,
                              const engine::AffineTransform& nodeTransform) {
    // The refresh runs first, since it may end the showing and release the layer tested next.
    if (!refreshOpacity() || !frameLayer_) {
        return;
    }
    frameLayer_->setOpacity(static_cast<unsigned char>(opacity_));
    frameLayer_->visit(renderer, nodeTransform);
}

void QvRectHint::after_visit(engine::Renderer& renderer,
                             const engine::AffineTransform& nodeTransform) {
    // No refresh here: the number uses the opacity the frame was drawn with, and is skipped if
    // before_visit has just ended the showing.
    if (!showing_ || !labelLayer_) {
        return;
    }
    labelLayer_->setOpacity(static_cast<unsigned char>(opacity_));
    labelLayer_->visit(renderer, nodeTransform);
}

// [SECTION] Holder

QvRectHintHolder::~QvRectHintHolder() {
    drop();
}

void QvRectHintHolder::attach(const char* kind, engine::Node* node, const QvStackInfo& creator) {
    // A record without a line attaches nothing and leaves an earlier hint in place.
    if (creator.line == 0) {
        return;
    }
    QvRectHint* hint = QvRectHint::create(kind, node, creator.file.c_str(), creator.line);
    if (!hint) {
        return;
    }
    // The new hint otherwise belongs to the release pool alone; this reference is the holder's.
    // The old hint goes only once a new one exists.
    hint->retain();
    drop();
    hint_ = hint;
}

void QvRectHintHolder::attach(const char* kind, engine::Node* node,
                              const QvStackInfo::Capture& creator) {
    if (creator.empty()) {
        return;
    }
    QvRectHint* hint = QvRectHint::create(kind, node, creator);
    if (!hint) {
        return;
    }
    hint->retain();
    drop();
    hint_ = hint;
}

void QvRectHintHolder::attachFileLine(const char* kind, engine::Node* node, const std::string& file,
                                      int line) {
    if (file.empty() || line == 0) {
        return;
    }
    // Wrapped as a creator's record so that the retain and replace steps stay in one place.
    QvStackInfo site;
    site.file = file;
    site.line = line;
    attach(kind, node, site);
}

void QvRectHintHolder::drop() {
    if (hint_) {
        hint_->release();
        hint_ = nullptr;
    }
}

engine::AffineTransform QvRectHintHolder::nodeTransform(
    const engine::Node* node, const engine::AffineTransform& parentTransform) {
    // The node's own transform applies first and the parent's second, which takes node coordinates
    // to the space the parent transform leads to.
    return parentTransform.after(node->getNodeToParentTransform());
}
