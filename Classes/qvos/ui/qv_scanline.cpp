/*
 * Builds a grid of bars as one layer, attaches it to the running scene under a fixed tag, and logs
 * touches as fractions of the visible area. No pointer to the grid is kept: each call finds it
 * again by tag in whichever scene is running, so every scene has its own. Hiding only changes
 * visibility, and the next show reuses the layer.
 */
#include "qvos/ui/qv_scanline.h"

#include <climits>

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "qvos/core/qv_gbk_text.h"
#include "qvos/core/qv_log.h"
#include "qvos/ui/qv_scene.h"
#include "qvos/ui/qv_screen.h"

namespace {

// Eleven lines make ten equal gaps, and the middle index 5 falls exactly on one half. An even
// count would leave no line at the centre.
constexpr int kLinesPerAxis = 11;
constexpr int kMiddleLine = kLinesPerAxis / 2;
constexpr float kLineWidth = 2.f;
// Wider than the line by 4, so a dark rim of 2 shows on each side and the line stands out on
// bright scenes.
constexpr float kBackingWidth = 6.f;
const engine::Color4B kBackingColor{0, 0, 0, 160};
const engine::Color4B kLineColor{0, 0, 255, 255};
const engine::Color4B kMiddleLineColor{255, 0, 0, 255};

engine::Node* gridOfRunningScene() {
    engine::Scene* scene = qv_sceneGetRunning();
    return scene ? scene->getChildByTag(QV_SCAN_LINE_TAG) : nullptr;
}

// A bar of `width` centred on the line through `at` along one axis of the visible area.
void addBar(engine::Node* grid, bool vertical, float at, float width,
            const engine::Color4B& color) {
    const engine::Rect area = qv_vsRect();
    engine::LayerColor* bar = vertical ? engine::LayerColor::create(color, width, area.size.height)
                                       : engine::LayerColor::create(color, area.size.width, width);
    bar->setPosition(vertical ? engine::Vec2{at - width / 2.f, area.getMinY()}
                              : engine::Vec2{area.getMinX(), at - width / 2.f});
    grid->addChild(bar);
}

void logTouch(const engine::Vec2& point) {
    const engine::Rect area = qv_vsRect();
    // With a visible area starting at x = 80 and 800 wide, a touch at 280 gives 200 / 800 = 0.25,
    // logged as 0.250f.
    const float fx = (point.x - area.getMinX()) / area.size.width;
    const float fy = (point.y - area.getMinY()) / area.size.height;
    __QVLOG(__FILE__, __LINE__)
    (QV_GBKC("●●扫描线点击位置的定位信息：qv_vsAt(%.03ff, %.03ff)"), static_cast<double>(fx),
     static_cast<double>(fy));
}

engine::Layer* makeGrid() {
    engine::Layer* grid = engine::Layer::create();
    const engine::Rect area = qv_vsRect();
    for (int i = 0; i < kLinesPerAxis; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kLinesPerAxis - 1);
        const engine::Color4B& color = i == kMiddleLine ? kMiddleLineColor : kLineColor;
        const float x = area.getMinX() + t * area.size.width;
        const float y = area.getMinY() + t * area.size.height;
        // Each backing is added before its line so that the line is drawn on top of it.
        addBar(grid, true, x, kBackingWidth, kBackingColor);
        addBar(grid, true, x, kLineWidth, color);
        addBar(grid, false, y, kBackingWidth, kBackingColor);
        addBar(grid, false, y, kLineWidth, color);
    }
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    // Looks only: the touch is never claimed, so the screen under the grid still gets it.
    listener->onTouchBegan = [grid](engine::Touch* touch, engine::Event*) {
        // The listener stays registered while the grid is hidden, so this check is what stops the
        // logging.
        if (grid->isVisible()) {
            logTouch(touch->getLocation());
        }
        return false;
    };
    engine::Director::getInstance().getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, grid);
    return grid;
}

}  // namespace

void qv_scanLineShow() {
    if (engine::Node* grid = gridOfRunningScene()) {
        grid->setVisible(true);
        return;
    }
    engine::Scene* scene = qv_sceneGetRunning();
    // A null grid can mean either no grid or no running scene, so the scene is checked separately.
    if (!scene) {
        return;
    }
    scene->addChild(makeGrid(), INT_MAX, QV_SCAN_LINE_TAG);
}

void qv_scanLineHide() {
    if (engine::Node* grid = gridOfRunningScene()) {
        grid->setVisible(false);
    }
}

bool qv_scanLineIsShowing() {
    engine::Node* grid = gridOfRunningScene();
    return grid && grid->isVisible();
}

void qv_scanLineSwitch() {
    // A missing grid counts as not showing, so the first switch creates it.
    if (qv_scanLineIsShowing()) {
        qv_scanLineHide();
    } else {
        qv_scanLineShow();
    }
}
