#include "qvos/ui/QvPageView.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/actions/ActionCall.h"
#include "engine/actions/ActionMove.h"
#include "engine/actions/ActionSequence.h"
#include "engine/events/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "qvos/ui/QvPageViewDelegate.h"
#include "qvos/ui/qv_screen.h"

namespace {

// A release nearer than this to the current page's place stays on it.
constexpr float kPageTurnDistance = 70.f;
constexpr float kPageMoveDuration = 0.5f;
constexpr float kIndicatorSpacing = 32.f;
constexpr float kIndicatorSize = 12.f;

engine::Color4B toBytes(const engine::Color4F& c) {
    auto byte = [](float v) {
        // Clamped before the cast, since a value outside 0 to 1 would not fit a byte: 1.5 gives
        // 255, -0.2 gives 0, and 0.5 rounds to 128.
        return static_cast<unsigned char>(std::lround(std::min(std::max(v, 0.f), 1.f) * 255.f));
    };
    return engine::Color4B{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

}  // namespace

// [SECTION] Creation

QvPageView::~QvPageView() {
    releaseTrackedTouch();
}

QvPageView* QvPageView::create(const engine::Size& size, float marginRatio) {
    auto* view = new QvPageView();
    QvPageView* created = engine::autoreleaseIfInitialised(view, view->init(size, marginRatio));
    if (created) {
        created->assignStackLevel(1);
    }
    return created;
}

bool QvPageView::init(const engine::Size& size, float marginRatio) {
    if (!initWithContentSize(size)) {
        return false;
    }
    setDirection(Direction::HORIZONTAL);
    pageMarginRatio_ = marginRatio;
    return true;
}

void QvPageView::assignStackLevel(int level) {
    if (level < 0) {
        rectHint_.drop();
        return;
    }
    rectHint_.attach("QvPageView", this, QvStackInfo::captureStackLevel(level + 1));
}

void QvPageView::assignFileLine(const std::string& file, int line) {
    rectHint_.attachFileLine("QvPageView", this, file, line);
}

void QvPageView::setPageViewDelegate(QvPageViewDelegate* delegate) {
    // Setting a delegate replaces callbacks set one by one, and null removes those too. The
    // lambdas hold the bare pointer, so the delegate has to be cleared here before it is
    // destroyed.
    if (!delegate) {
        pageArrived_ = nullptr;
        pageChosen_ = nullptr;
        return;
    }
    pageArrived_ = [delegate](QvPageView* view, int page) {
        delegate->didScrollToPage(view, page);
    };
    pageChosen_ = [delegate](QvPageView* view, int page) {
        delegate->shouldScrollToPage(view, page);
    };
}

// [SECTION] Geometry

float QvPageView::getPageWidthPixels() const {
    return getContentSize().width;
}

float QvPageView::getPageMarginPixels() const {
    return getPageWidthPixels() * pageMarginRatio_;
}

float QvPageView::getPageWidthWithMarginPixels() const {
    return getPageWidthPixels() + getPageMarginPixels();
}

float QvPageView::getTotalPagesWidth() const {
    if (pageCount_ <= 0) {
        return 0.f;
    }
    // Margins lie only between pages, so the last one is taken off: 3 pages of 320 with a ratio of
    // 0.0625 have a step of 340 and a total of 1020 - 20 = 1000.
    return static_cast<float>(pageCount_) * getPageWidthWithMarginPixels() - getPageMarginPixels();
}

float QvPageView::getPageX(int index) const {
    return static_cast<float>(index) * getPageWidthWithMarginPixels();
}

int QvPageView::getIndexForContainerX(int x) const {
    const float step = getPageWidthWithMarginPixels();
    if (!(step > 0.f)) {
        return 0;  // a margin of a whole page or more back stacks every page on the first
    }
    // The cast cuts towards zero, so each sign is rounded on its magnitude. With a step of 340, x
    // = -500 gives 1 (1.97 cut), and x = 200 gives -1, a place before the first page.
    if (x <= 0) {
        return static_cast<int>(static_cast<float>(-x) / step + 0.5f);
    }
    return -static_cast<int>(static_cast<float>(x) / step + 0.5f);
}

engine::Vec2 QvPageView::getPositionOfCenterPage(int index) const {
    return engine::Vec2{-getPageX(index), getInnerContentOffset().y};
}

int QvPageView::getIndexForNextPage() const {
    const float step = getPageWidthWithMarginPixels();
    // How far the row was dragged away from the current page's place; positive towards the
    // previous pages.
    const float dragged = getPageX(currentPage_) + getInnerContentOffset().x;
    int pages = 0;
    // Rounding up turns a short drag past the limit into a whole page: with a step of 340 on page
    // 1, an offset of -440 is a drag of -100 and gives page 2, while a drag of -350 gives page 3
    // if there is one.
    if (step > 0.f && dragged > kPageTurnDistance) {
        pages = -static_cast<int>(std::ceil(dragged / step));
    } else if (step > 0.f && dragged < -kPageTurnDistance) {
        pages = static_cast<int>(std::ceil(-dragged / step));
    }
    return std::max(0, std::min(currentPage_ + pages, pageCount_ - 1));
}

int QvPageView::clampPage(int index) const {
    // The outer max also covers an empty row, where pageCount_ - 1 is -1 and the result is 0.
    return std::max(0, std::min(index, pageCount_ - 1));
}

// [SECTION] Pages

void QvPageView::setContentSize(const engine::Size& size) {
    QvScrollView::setContentSize(size);
    updateLayout();
    if (size.width == qv_dsWidth() || size.height == qv_dsHeight()) {
        indicatorPosition_ = qv_vsAt(0.5f, 0.125f);
    } else {
        indicatorPosition_ = engine::Vec2{size.width * 0.5f, size.height * 0.125f};
    }
    // Each size change overwrites the indicator's position, spacing and size, so custom values
    // have to be set after it.
    indicatorSpacing_ = kIndicatorSpacing;
    indicatorSize_ = kIndicatorSize;
}

void QvPageView::appendPage(int count) {
    for (int i = 0; i < count; ++i) {
        const int index = pageCount_;
        engine::Layer* page = engine::Layer::create();
        if (!page) {
            break;
        }
        addChild(page, index, index);
        ++pageCount_;
    }
    updateLayout();
}

void QvPageView::insertPage(int index) {
    // A negative index would give the new page a tag no page index has.
    if (index > pageCount_ || index < 0 || !getContainer()) {
        return;
    }
    engine::Layer* page = engine::Layer::create();
    if (!page) {
        return;
    }
    // Runs from the last page down, so tag i + 1 is already free when a page takes it; going up,
    // two pages would share a tag and getPage could find the wrong one. Inserting at 1 among 3
    // pages moves 2 to 3, then 1 to 2.
    for (int i = pageCount_ - 1; i >= index; --i) {
        if (engine::Node* later = getPage(i)) {
            later->setTag(i + 1);
            getContainer()->reorderChild(later, i + 1);
        }
    }
    addChild(page, index, index);
    ++pageCount_;
    updateLayout();
}

void QvPageView::removePage(int index) {
    if (index < 0 || index >= pageCount_ || !getContainer()) {
        return;
    }
    if (engine::Node* page = getPage(index)) {
        getContainer()->removeChild(page, true);
    }
    // Runs upwards, unlike insertPage, because here the free tag is the one below.
    for (int i = index + 1; i < pageCount_; ++i) {
        if (engine::Node* later = getPage(i)) {
            later->setTag(i - 1);
            getContainer()->reorderChild(later, i - 1);
        }
    }
    --pageCount_;
    // Removing the only page leaves -1 here for a moment; updateLayout then finds no page in range
    // and sets it back to 0.
    if (currentPage_ >= pageCount_) {
        --currentPage_;
    }
    updateLayout();
}

engine::Node* QvPageView::getPage(int index) const {
    return getContainer() ? getContainer()->getChildByTag(index) : nullptr;
}

void QvPageView::updateLayout() {
    engine::Node* container = getContainer();
    if (container) {
        // Resizing the content moves the offset to the top left; the x is put back.
        const float keptX = getInnerContentOffset().x;
        setInnerContentSize(engine::Size{getTotalPagesWidth(), getContentSize().height});
        setInnerContentOffset(engine::Vec2{keptX, getInnerContentOffset().y}, false, false);
    }
    for (int i = 0; i < pageCount_; ++i) {
        if (engine::Node* page = getPage(i)) {
            page->setContentSize(getContentSize());
            page->setPositionX(getPageX(i));
        }
    }
    if (!container) {
        return;
    }
    const int nearest = getIndexForContainerX(static_cast<int>(container->getPositionX()));
    if (nearest >= 0 && nearest < pageCount_) {
        return;
    }
    // With a step of 340 and 2 pages, a container at -1020 is nearest to index 3 and goes to page
    // 1 at -340. Neither page callback is called for this correction.
    currentPage_ = nearest < 0 ? 0 : std::max(0, pageCount_ - 1);
    container->setPositionX(-getPageX(currentPage_));
}

// [SECTION] Moving

void QvPageView::runPageMove(int page, const engine::Vec2& target, bool arrive) {
    engine::FiniteTimeAction* move = engine::MoveTo::create(kPageMoveDuration, target);
    // The page is already current in this case, so the row only slides back and no arrival is
    // reported.
    if (!arrive) {
        getContainer()->runAction(move);
        return;
    }
    // currentPage_ changes before the callback, so the callback sees the new page. Stopping the
    // container's actions drops this step along with the move: an interrupted move changes no page
    // and reports no arrival.
    getContainer()->runAction(engine::Sequence::create(move, engine::CallFunc::create([this, page] {
                                                           currentPage_ = page;
                                                           if (pageArrived_) {
                                                               pageArrived_(this, page);
                                                           }
                                                       })));
}

int QvPageView::choosePage(int index) {
    const int page = clampPage(index);
    stopScroll();
    getContainer()->stopAllActions();
    if (pageChosen_) {
        pageChosen_(this, page);
    }
    return page;
}

void QvPageView::moveToPage(int index) {
    if (!getContainer()) {
        return;
    }
    const engine::Vec2 target = getPositionOfCenterPage(clampPage(index));
    runPageMove(choosePage(index), target, true);
}

void QvPageView::setCurrentPage(int index) {
    if (!getContainer()) {
        return;
    }
    const engine::Vec2 target = getPositionOfCenterPage(clampPage(index));
    const int page = choosePage(index);
    setInnerContentOffset(target, false, false);
    currentPage_ = page;
    if (pageArrived_) {
        pageArrived_(this, page);
    }
}

// [SECTION] Touches

void QvPageView::releaseTrackedTouch() {
    if (trackedTouch_) {
        trackedTouch_->release();
        trackedTouch_ = nullptr;
    }
}

bool QvPageView::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    // Tested in this order so that a second finger does not reach the scroll view while one is
    // tracked.
    if (pageCount_ <= 0 || trackedTouch_ || !QvScrollView::onTouchBegan(touch, event)) {
        return false;
    }
    // A page move runs on the container and goes on; only the view's own actions stop.
    stopAllActions();
    touch->retain();
    trackedTouch_ = touch;
    touchStart_ = convertToNodeSpace(touch->getLocation());
    return true;
}

void QvPageView::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    if (touch == trackedTouch_) {
        QvScrollView::onTouchMoved(touch, event);
    }
}

void QvPageView::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    if (touch != trackedTouch_) {
        return;
    }
    QvScrollView::onTouchEnded(touch, event);
    // Comes after the scroll view has handled the release, so that a glide started there does not
    // pull against the snap.
    stopScroll();
    if (getContainer()) {
        const int page = getIndexForNextPage();
        const engine::Vec2 target{-getPageX(page), 0.f};
        // Also the case at either end of the row: on page 0, a pull towards earlier pages is
        // clamped to 0 and slides back without callbacks.
        if (page == currentPage_) {
            runPageMove(page, target, false);
        } else {
            if (pageChosen_) {
                pageChosen_(this, page);
            }
            runPageMove(page, target, true);
        }
    }
    releaseTrackedTouch();
}

void QvPageView::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    onTouchEnded(touch, event);
}

void QvPageView::onExit() {
    QvScrollView::onExit();
    // A touch cut off by leaving the scene would otherwise stay tracked, and onTouchBegan would
    // refuse every later one.
    releaseTrackedTouch();
}

// [SECTION] Drawing

void QvPageView::visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform) {
    QvScrollView::visit(renderer, parentTransform);
    if (!isVisible() || !showIndicator_ || pageCount_ <= 0) {
        return;
    }
    const engine::AffineTransform transform = parentTransform.after(getNodeToParentTransform());
    const float half = indicatorSize_ / 2.f;
    const float middle = static_cast<float>(pageCount_ - 1) / 2.f;
    engine::DrawState state;
    state.blend = engine::BlendFunc::ALPHA_NON_PREMULTIPLIED;
    for (int i = 0; i < pageCount_; ++i) {
        const engine::Color4B color =
            toBytes(i == currentPage_ ? currentIndicatorColor_ : indicatorColor_);
        const float x = (static_cast<float>(i) - middle) * indicatorSpacing_ + indicatorPosition_.x;
        const float y = indicatorPosition_.y;
        engine::Quad quad;
        quad.bl = {engine::Vec2{x - half, y - half}, color, 0.f, 0.f};
        quad.br = {engine::Vec2{x + half, y - half}, color, 1.f, 0.f};
        quad.tl = {engine::Vec2{x - half, y + half}, color, 0.f, 1.f};
        quad.tr = {engine::Vec2{x + half, y + half}, color, 1.f, 1.f};
        // Above everything, so after every scissor pop of this frame: never clipped. Or, in
        // the drawing order right after the pages (their clip already lifted), below what is
        // drawn later, such as an overlay's dimming.
        renderer.addQuad(indicatorAboveAll_ ? FLT_MAX : getGlobalZOrder(), state, quad,
                         transform);
    }
}
