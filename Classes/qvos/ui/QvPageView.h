#pragma once

#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "qvos/ui/QvScrollView.h"

class QvPageViewDelegate;

// A horizontal scroll view whose content is a row of equally sized pages, each a layer as
// large as the view. Released, the row snaps to a page chosen from how far it was dragged;
// pages may be spaced apart by a margin or overlap with a negative one. A row of squares drawn
// above everything shows the page count and the current page.
//
// Pages are the container's children with tag and local z-order equal to their index.
class QvPageView : public QvScrollView {
public:
    using PageFunc = std::function<void(QvPageView*, int)>;

    // `marginRatio` is the margin between pages as a fraction of the page width.
    static QvPageView* create(const engine::Size& size, float marginRatio);

    // [SECTION] Callbacks
    // Both callbacks of the delegate (not retained); null clears them.
    void setPageViewDelegate(QvPageViewDelegate* delegate);
    // Called when the view has arrived at a page.
    void setPageArrivedCallback(const PageFunc& callback) { pageArrived_ = callback; }
    // Called when the view starts to move to a page.
    void setPageChosenCallback(const PageFunc& callback) { pageChosen_ = callback; }

    // [SECTION] Pages
    // Also places the indicator and gives it its size.
    void setContentSize(const engine::Size& size) override;
    void appendPage(int count);
    // Before the page now at `index` (or at the end when index is the page count).
    void insertPage(int index);
    void removePage(int index);
    engine::Node* getPage(int index) const;
    int getPageCount() const { return pageCount_; }
    int getPageCurrent() const { return currentPage_; }

    // [SECTION] Geometry
    float getPageWidthPixels() const;
    float getPageMarginRadio() const { return pageMarginRatio_; }
    float getPageMarginPixels() const;
    float getPageWidthWithMarginPixels() const;
    float getTotalPagesWidth() const;
    float getPageX(int index) const;
    // The page whose place is nearest to the container's x offset (may lie outside the pages).
    int getIndexForContainerX(int x) const;
    engine::Vec2 getPositionOfCenterPage(int index) const;
    // The page a release at the current offset goes to: at least one page on once the row was
    // dragged more than 70 units, the step rounded up.
    int getIndexForNextPage() const;

    // [SECTION] Moving (a page outside the pages is taken as the nearest one)
    // Over 0.5 s; the arrival is reported at the end.
    void moveToPage(int index);
    // At once; both callbacks run before it returns.
    void setCurrentPage(int index);
    // Sizes the row and places the pages; keeps the offset while it lies within the pages,
    // otherwise puts the view on the nearest page.
    void updateLayout();

    // [SECTION] Indicator
    void setShowIndicator(bool show) { showIndicator_ = show; }
    // True (the default): the squares are drawn above everything on screen. False: right
    // after the pages, so that what is drawn later (an overlay and its dimming) covers them.
    void setIndicatorAboveAll(bool above) { indicatorAboveAll_ = above; }
    bool isIndicatorAboveAll() const { return indicatorAboveAll_; }
    bool isShowIndicator() const { return showIndicator_; }
    // Centre of the row of squares, in the view's space.
    void setIndicatorPosition(const engine::Vec2& position) { indicatorPosition_ = position; }
    const engine::Vec2& getIndicatorPosition() const { return indicatorPosition_; }
    void setIndicatorSpacing(float spacing) { indicatorSpacing_ = spacing; }
    float getIndicatorSpacing() const { return indicatorSpacing_; }
    void setIndicatorSize(float size) { indicatorSize_ = size; }
    float getIndicatorSize() const { return indicatorSize_; }
    void setIndicatorColor(const engine::Color4F& color) { indicatorColor_ = color; }
    const engine::Color4F& getIndicatorColor() const { return indicatorColor_; }
    void setCurrentIndicatorColor(const engine::Color4F& color) { currentIndicatorColor_ = color; }
    const engine::Color4F& getCurrentIndicatorColor() const { return currentIndicatorColor_; }

    // [SECTION] Touches: one tracked touch at a time, handed to the scroll view, and a snap to
    // a page on release.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    // As QvScrollView's, under the kind name "QvPageView".
    void assignStackLevel(int level) override;
    void assignFileLine(const std::string& file, int line) override;

    // The scroll view's drawing, then the indicator above everything else on screen.
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform) override;
    void onExit() override;

protected:
    QvPageView() = default;
    ~QvPageView() override;
    using QvScrollView::init;
    bool init(const engine::Size& size, float marginRatio);

private:
    void releaseTrackedTouch();
    // The container moves to the page in 0.5 s; with `arrive`, the page becomes current at
    // the end and the arrival is reported.
    void runPageMove(int page, const engine::Vec2& target, bool arrive);
    int clampPage(int index) const;
    // Stops every scroll and page move under way and reports the page chosen (clamped).
    int choosePage(int index);

    float pageMarginRatio_ = 0.0625f;
    int pageCount_ = 0;
    int currentPage_ = 0;
    PageFunc pageArrived_;
    PageFunc pageChosen_;
    engine::Vec2 touchStart_;
    engine::Touch* trackedTouch_ = nullptr;  // retained while tracked
    engine::Color4F indicatorColor_{150.f / 255.f, 150.f / 255.f, 150.f / 255.f, 1.f};
    engine::Color4F currentIndicatorColor_{1.f, 1.f, 1.f, 1.f};
    engine::Vec2 indicatorPosition_;
    bool indicatorAboveAll_ = true;
    float indicatorSpacing_ = 0.f;
    float indicatorSize_ = 0.f;
    bool showIndicator_ = true;
};
