// The page view driven by touches through the GL view at a fixed dt: page geometry with
// margins and overlaps, the snap after a release and its callbacks, adding and removing pages,
// which touches are claimed, and the indicator squares.

#include "qvos/ui/QvPageView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/NullRenderBackend.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineHarness.h"
#include "qvos/ui/QvPageViewDelegate.h"
#include "qvos/ui/QvScissorBox.h"

namespace {

using engine::Size;
using engine::Vec2;
using engine::testing::EngineHarness;

// Touches and frames go through one harness, and each result is read from three places: the view's
// getters, the delegate calls kept by the recorder, and the quads and scissor changes of the null
// back end. The harness steps frames only when told to, so a test can check the state between a
// release and the arrival of the snap. Scenes come from `runView`, which runs a new one on each
// call, and the geometry tests use views in no scene at all.
constexpr float kTolerance = 1e-3f;
// The level selection's row: full-screen pages overlapping by 0.55 of their width.
constexpr float kOverlap = -0.55f;
// A page's neighbour starts at 1 - 0.55 = 0.45 of the page width, so page n of a full-screen row
// is in place at offset -576 * n.
constexpr float kStep = 1280.f * 0.45f;  // 576

// Keeps the two callbacks apart because they come at different times: `chosen` fills when a target
// page is picked, `arrived` when the row reaches it. A move that is replaced on its way leaves an
// entry only in `chosen`.
struct Recorder : QvPageViewDelegate {
    void didScrollToPage(QvPageView*, int page) override { arrived.push_back(page); }
    void shouldScrollToPage(QvPageView*, int page) override { chosen.push_back(page); }
    std::vector<int> arrived;
    std::vector<int> chosen;
};

// Each number is followed by a space, the last one too, so {5, 2} gives "5 2 " and an empty list
// gives "". Expected strings need that trailing space.
std::string pages(const std::vector<int>& list) {
    std::string text;
    for (int page : list) {
        text += std::to_string(page) + " ";
    }
    return text;
}

class QvPageViewTest : public ::testing::Test {
protected:
    // The scissor stack is a singleton that outlives a test unless it is destroyed here. The
    // harness still exists at this point, since fixture members are destroyed after TearDown.
    void TearDown() override { QvScissorBox::destroyInstance(); }

    // A full-screen view with `count` pages, running in a scene, the recorder as its delegate.
    QvPageView* runView(int count, float margin = kOverlap) {
        engine::Scene* scene = engine::Scene::create();
        QvPageView* view = QvPageView::create(Size{1280, 720}, margin);
        view->appendPage(count);
        // Set after the pages are appended, so the recorder hears nothing of the setup.
        view->setPageViewDelegate(&recorder_);
        scene->addChild(view);
        harness_.runScene(scene);
        return view;
    }
    // Press mid-screen, pass the move threshold, drag by `dx` and let go.
    void swipe(float dx) {
        // The first 10 points only start the drag and leave the content in place, so the row moves
        // by exactly `dx`. No frame is stepped here, so callers see the state right at the
        // release.
        harness_.press({640, 360});
        harness_.move({630, 360});
        harness_.move({630 + dx, 360});
        harness_.release({630 + dx, 360});
    }

    EngineHarness harness_;
    Recorder recorder_;
};

// [SECTION] Geometry

TEST_F(QvPageViewTest, PagesStandOnePageWidthWithMarginApart) {
    struct Case {
        float margin;
        float step;   // page width with margin
        float total;  // width of a row of 4 pages
    };
    // The last page has no margin after it, so a row is count * step less one margin. For 0.0625
    // that is 4 * 425 - 25 = 1675; for the overlap the margin is -220, which gives 4 * 180 + 220 =
    // 940, the same as three steps and one full page.
    const Case cases[] = {
        {0.0625f, 425.f, 4 * 425.f - 25.f},
        {0.f, 400.f, 1600.f},
        {kOverlap, 180.f, 4 * 180.f + 220.f},
    };
    for (const Case& c : cases) {
        QvPageView* view = QvPageView::create(Size{400, 300}, c.margin);
        ASSERT_NE(view, nullptr);
        // An empty row is a case of its own: the formula for filled rows would give -25 here for
        // the first margin.
        EXPECT_FLOAT_EQ(view->getTotalPagesWidth(), 0.f) << c.margin;
        view->appendPage(4);
        EXPECT_EQ(view->getDirection(), QvScrollView::Direction::HORIZONTAL);
        EXPECT_NEAR(view->getPageWidthWithMarginPixels(), c.step, kTolerance) << c.margin;
        EXPECT_NEAR(view->getTotalPagesWidth(), c.total, kTolerance) << c.margin;
        EXPECT_NEAR(view->getInnerContentSize().width, c.total, kTolerance) << c.margin;
        for (int i = 0; i < 4; ++i) {
            engine::Node* page = view->getPage(i);
            ASSERT_NE(page, nullptr);
            // Overlapping pages share screen space, so their z order has to follow their index to
            // keep the stacking fixed.
            EXPECT_EQ(page->getLocalZOrder(), i);
            EXPECT_NEAR(page->getPositionX(), c.step * static_cast<float>(i), kTolerance);
            EXPECT_FLOAT_EQ(page->getContentSize().width, 400.f);
            EXPECT_FLOAT_EQ(page->getContentSize().height, 300.f);
        }
    }

    QvPageView* view = QvPageView::create(Size{1280, 720}, kOverlap);
    struct Index {
        int x;
        int page;
    };
    // The index is the nearest step, changing half a step (288) from a page's place: -287 is still
    // page 0 and -289 is page 1. The view has no pages here, so the result is not limited to
    // existing ones: 1200 is 2.08 steps to the right and gives -2.
    for (const Index& c : {Index{0, 0}, Index{-287, 0}, Index{-289, 1}, Index{-576 * 9, 9},
                           Index{287, 0}, Index{289, -1}, Index{1200, -2}}) {
        EXPECT_EQ(view->getIndexForContainerX(c.x), c.page) << "x " << c.x;
    }
}

TEST_F(QvPageViewTest, IndicatorIsPlacedForFullScreenAndOtherSizes) {
    // The view is 600 high but the screen 720, which tells the two rules apart: 0.125 of the
    // view's own height would be 75, not 90. The smaller view below does use its own height, 0.125
    // * 300 = 37.5.
    QvPageView* full = QvPageView::create(Size{1280, 600}, 0.f);  // the design width
    EXPECT_NEAR(full->getIndicatorPosition().x, 640.f, kTolerance);
    EXPECT_NEAR(full->getIndicatorPosition().y, 90.f, kTolerance);  // 0.125 of the visible area
    EXPECT_FLOAT_EQ(full->getIndicatorSpacing(), 32.f);
    EXPECT_FLOAT_EQ(full->getIndicatorSize(), 12.f);
    QvPageView* small = QvPageView::create(Size{400, 300}, 0.f);
    EXPECT_NEAR(small->getIndicatorPosition().x, 200.f, kTolerance);
    EXPECT_NEAR(small->getIndicatorPosition().y, 37.5f, kTolerance);
}

// [SECTION] Snapping

TEST_F(QvPageViewTest, AReleaseSnapsToThePageTheDragPointsAt) {
    struct Case {
        const char* name;
        int from;
        float drag;  // finger movement after the drag has started
        int to;
    };
    // The turning point lies between 69 and 71 points, far less than half a step. Beyond it the
    // row goes on to the next page in the drag's direction, not to the nearest: from page 3, 2.1
    // steps lead to 5.1, which becomes 6. From page 8 the same drag points past the end and is
    // held at page 9.
    const Case cases[] = {
        {"71 left: the next page", 3, -71.f, 4},
        {"69 left: back to the same page", 3, -69.f, 3},
        {"71 right: the previous page", 3, 71.f, 2},
        {"2.1 steps left: three pages on", 3, -2.1f * kStep, 6},
        {"2.1 steps left near the end: the last page", 8, -2.1f * kStep, 9},
        {"right at the first page: stays", 0, 300.f, 0},
    };
    for (const Case& c : cases) {
        QvPageView* view = runView(10);
        view->setCurrentPage(c.from);
        harness_.step();
        // `setCurrentPage` reports through both callbacks as well, so its entries are dropped
        // before the swipe.
        recorder_.arrived.clear();
        recorder_.chosen.clear();

        swipe(c.drag);
        const bool turns = c.to != c.from;
        // The choice is reported during the release itself, before any frame runs. Springing back
        // to the same page reports nothing, neither now nor on arrival.
        EXPECT_EQ(pages(recorder_.chosen), turns ? std::to_string(c.to) + " " : "") << c.name;
        // The snap ends after frame 28 and by frame 32, about half a second at sixty frames per
        // second. Until then the current page is still the one the drag started from.
        harness_.step(28);
        EXPECT_EQ(view->getPageCurrent(), c.from) << c.name << ": not there yet";
        EXPECT_TRUE(recorder_.arrived.empty()) << c.name;
        harness_.step(4);
        EXPECT_EQ(view->getPageCurrent(), c.to) << c.name;
        EXPECT_EQ(pages(recorder_.arrived), turns ? std::to_string(c.to) + " " : "") << c.name;
        EXPECT_NEAR(view->getInnerContentOffset().x, -kStep * static_cast<float>(c.to), kTolerance)
            << c.name;
    }
}

TEST_F(QvPageViewTest, MovesRequestedInCodeReportBothCallbacks) {
    QvPageView* view = runView(10);
    view->setCurrentPage(5);
    // `setCurrentPage` jumps, so both callbacks have come before any frame is stepped.
    // `moveToPage` below reports its choice at once and its arrival only when the move ends.
    EXPECT_EQ(pages(recorder_.chosen), "5 ");
    EXPECT_EQ(pages(recorder_.arrived), "5 ");
    EXPECT_NEAR(view->getInnerContentOffset().x, -5 * kStep, kTolerance);

    view->moveToPage(2);
    EXPECT_EQ(pages(recorder_.chosen), "5 2 ");
    harness_.step(10);
    view->moveToPage(7);  // replaces the move under way, whose arrival never comes
    harness_.step(32);
    EXPECT_EQ(pages(recorder_.chosen), "5 2 7 ");
    EXPECT_EQ(pages(recorder_.arrived), "5 7 ");
    EXPECT_EQ(view->getPageCurrent(), 7);
    EXPECT_NEAR(view->getInnerContentOffset().x, -7 * kStep, kTolerance);

    // With ten pages the highest index is 9, so 42 ends at offset -5184.
    view->setCurrentPage(42);  // taken as the last page
    EXPECT_EQ(view->getPageCurrent(), 9);
    EXPECT_NEAR(view->getInnerContentOffset().x, -9 * kStep, kTolerance);
}

TEST_F(QvPageViewTest, ATouchDuringASnapDoesNotStopIt) {
    QvPageView* view = runView(10);
    swipe(-200);
    // Five frames in, the snap is far from done. The 30 frames after the press bring the total to
    // 35, enough for a full snap only if the press neither stops nor restarts it.
    harness_.step(5);
    harness_.press({640, 360});  // held without moving
    harness_.step(30);
    EXPECT_EQ(view->getPageCurrent(), 1);
    EXPECT_EQ(pages(recorder_.arrived), "1 ");
    EXPECT_NEAR(view->getInnerContentOffset().x, -kStep, kTolerance);
    harness_.release({640, 360});
}

// [SECTION] Pages and touches

TEST_F(QvPageViewTest, InsertingAndRemovingPagesKeepsIndicesAndTheCurrentPage) {
    QvPageView* view = runView(3, 0.f);
    engine::Node* first = view->getPage(0);
    engine::Node* second = view->getPage(1);
    engine::Node* third = view->getPage(2);

    // The nodes are compared by pointer: the existing pages must be moved up, with new z orders
    // and positions, and not be created anew.
    view->insertPage(1);
    ASSERT_EQ(view->getPageCount(), 4);
    EXPECT_EQ(view->getPage(0), first);
    EXPECT_NE(view->getPage(1), second);
    EXPECT_EQ(view->getPage(2), second);
    EXPECT_EQ(view->getPage(3), third);
    EXPECT_EQ(third->getLocalZOrder(), 3);
    EXPECT_FLOAT_EQ(third->getPositionX(), 3 * 1280.f);

    // With four pages an insert takes 0 to 4, where 4 appends; other indices change nothing. A
    // removal takes only 0 to 3.
    for (int outside : {5, -1}) {
        view->insertPage(outside);
        EXPECT_EQ(view->getPageCount(), 4) << outside;
    }
    view->insertPage(4);  // at the end
    EXPECT_EQ(view->getPageCount(), 5);

    // Removing the current last page makes the one before it current.
    view->setCurrentPage(4);
    view->removePage(4);
    EXPECT_EQ(view->getPageCount(), 4);
    EXPECT_EQ(view->getPageCurrent(), 3);
    EXPECT_FLOAT_EQ(view->getInnerContentOffset().x, -3 * 1280.f);
    for (int outside : {4, -1}) {
        view->removePage(outside);
        EXPECT_EQ(view->getPageCount(), 4) << outside;
    }
    // The current index was 3, the last. With three pages left it drops to 2, so it stays within
    // the row, and `second` moves from index 2 to 1.
    view->removePage(0);
    EXPECT_EQ(view->getPageCount(), 3);
    EXPECT_EQ(view->getPageCurrent(), 2);
    EXPECT_EQ(view->getPage(1), second);
    EXPECT_FLOAT_EQ(second->getPositionX(), 1280.f);

    // Appending keeps an offset within the pages and moves one beyond them onto the last.
    view->setCurrentPage(1);
    view->appendPage(2);
    EXPECT_EQ(view->getPageCurrent(), 1);
    EXPECT_FLOAT_EQ(view->getInnerContentOffset().x, -1280.f);
    // Neither animated nor notifying: this puts the row at the place of page 12 while only five
    // pages exist. The append makes six, and the row is pulled back to index 5.
    view->setInnerContentOffset({-12 * 1280.f, 0}, false, false);
    view->appendPage(1);
    EXPECT_EQ(view->getPageCount(), 6);
    EXPECT_EQ(view->getPageCurrent(), 5);
    EXPECT_FLOAT_EQ(view->getInnerContentOffset().x, -5 * 1280.f);

    // The current page is kept among the pages even while the row shows another one.
    view->setInnerContentOffset({-1280.f, 0}, false, false);
    // The current page is still 5 although the row shows page 1. Five pages remain, so the index
    // falls to 4, while the offset is valid and stays.
    view->removePage(2);
    EXPECT_EQ(view->getPageCurrent(), 4);
    EXPECT_FLOAT_EQ(view->getInnerContentOffset().x, -1280.f);
}

TEST_F(QvPageViewTest, FollowsOneTouchAndNoneWithoutPages) {
    QvPageView* empty = runView(0);
    harness_.press({640, 360});
    EXPECT_EQ(empty->getHeldTouchCount(), 0u);
    harness_.release({640, 360});
    EXPECT_TRUE(harness_.drawCalls().empty());  // no pages, no squares

    QvPageView* view = runView(3);
    harness_.press({640, 360}, 0);
    // The plain scroll view holds two touches for a pinch; this one stops at one. If the second
    // finger were followed, its 200 points to the left would show in the offset checked below.
    harness_.press({300, 360}, 1);  // a second finger is not followed
    EXPECT_EQ(view->getHeldTouchCount(), 1u);
    harness_.move({300, 360}, 1);
    harness_.move({100, 360}, 1);
    EXPECT_FLOAT_EQ(view->getInnerContentOffset().x, 0.f);
    harness_.release({100, 360}, 1);
    harness_.release({640, 360}, 0);
    EXPECT_EQ(view->getHeldTouchCount(), 0u);
}

// [SECTION] Indicator

TEST_F(QvPageViewTest, IndicatorDrawsASquarePerPageAboveEverything) {
    QvPageView* view = runView(10);
    view->setIndicatorPosition({640, 90});
    view->setCurrentPage(4);
    // Drawn after the view, yet below its squares.
    view->getParent()->addChild(engine::LayerColor::create(engine::Color4B{9, 9, 9, 255}));
    harness_.step();

    const auto& calls = harness_.drawCalls();
    // Quads are gathered over all draw calls, so their order can be checked however they were
    // batched. The pages are empty and draw nothing, leaving one quad of the overlay and ten
    // squares.
    std::vector<engine::Quad> quads;
    for (const auto& call : calls) {
        quads.insert(quads.end(), call.quads.begin(), call.quads.end());
    }
    ASSERT_EQ(quads.size(), 11u);
    EXPECT_EQ(quads.front().bl.color.r, 9);
    const engine::Quad* squares = &quads[1];
    for (size_t i = 0; i < 10; ++i) {
        // Ten squares 32 apart span 9 * 32 = 288 between the outer centres, so the first is 144
        // left of the middle, at 496. Each square is 12 wide, so its edges lie 6 to either side.
        const float centre = 640.f - 144.f + 32.f * static_cast<float>(i);
        EXPECT_NEAR(squares[i].bl.position.x, centre - 6.f, kTolerance) << i;
        EXPECT_NEAR(squares[i].tr.position.x, centre + 6.f, kTolerance) << i;
        EXPECT_NEAR(squares[i].bl.position.y, 84.f, kTolerance) << i;
        EXPECT_NEAR(squares[i].tr.position.y, 96.f, kTolerance) << i;
        const unsigned char shade = i == 4 ? 255 : 150;
        EXPECT_EQ(squares[i].bl.color.r, shade) << i;
        EXPECT_EQ(squares[i].tr.color.g, shade) << i;
        EXPECT_EQ(squares[i].tl.color.a, 255) << i;
    }
    // The squares come after the view's clip is lifted.
    const auto& changes = harness_.backend().scissorChanges();
    ASSERT_FALSE(changes.empty());
    EXPECT_FALSE(changes.back().enabled);
    // `beforeDrawCall` counts from zero, so the scissor has to be off before the last call, the
    // one that ends with the squares.
    EXPECT_EQ(changes.back().beforeDrawCall, calls.size() - 1);

    view->setShowIndicator(false);
    harness_.step();
    ASSERT_EQ(harness_.drawCalls().size(), 1u);
    EXPECT_EQ(harness_.drawCalls()[0].quads.size(), 1u);
}

TEST_F(QvPageViewTest, IndicatorBelowALaterOverlayWhenNotAboveAll) {
    QvPageView* view = runView(10);
    view->setIndicatorPosition({640, 90});
    // The squares now take the view's own place in the drawing order, so they come first in the
    // list and the overlay last, the reverse of the test above.
    view->setIndicatorAboveAll(false);
    // An overlay's dimming drawn after the view covers the squares.
    view->getParent()->addChild(engine::LayerColor::create(engine::Color4B{9, 9, 9, 125}));
    harness_.step();

    std::vector<engine::Quad> quads;
    for (const auto& call : harness_.drawCalls()) {
        quads.insert(quads.end(), call.quads.begin(), call.quads.end());
    }
    ASSERT_EQ(quads.size(), 11u);
    for (size_t i = 0; i < 10; ++i) {
        // 84 is the squares' lower edge, 90 - 6, which shows that the first ten quads are the
        // squares.
        EXPECT_NEAR(quads[i].bl.position.y, 84.f, kTolerance) << i;
    }
    EXPECT_EQ(quads.back().bl.color.r, 9) << "the overlay is not the last thing drawn";
    EXPECT_EQ(quads.back().bl.color.a, 125);
}

}  // namespace
