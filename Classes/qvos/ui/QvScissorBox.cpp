/*
 * Keeps nested clip rectangles on a stack in which each entry is already cut to the one below, so
 * a push needs to look at the top alone and a pop can reapply an entry as it is. The first push
 * saves the view's scissor state and the last pop brings it back, so pushes and pops must balance.
 */
#include "qvos/ui/QvScissorBox.h"

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/director/GLView.h"

namespace {

QvScissorBox* instance = nullptr;

engine::GLView* view() {
    return engine::Director::getInstance().getOpenGLView();
}

void applyBox(const engine::Rect& box) {
    if (engine::GLView* glView = view()) {
        glView->setScissorInPoints(box.origin.x, box.origin.y, box.size.width, box.size.height);
    }
}

}  // namespace

QvScissorBox* QvScissorBox::getInstance() {
    if (!instance) {
        instance = new QvScissorBox();
    }
    return instance;
}

void QvScissorBox::destroyInstance() {
    delete instance;
    instance = nullptr;
}

void QvScissorBox::pushBox(float x, float y, float width, float height) {
    if (!boxes_.empty()) {
        const engine::Rect& top = boxes_.back();
        const float tx = top.origin.x;
        const float ty = top.origin.y;
        const float tw = top.size.width;
        const float th = top.size.height;
        if (x < tx) {
            // The size shrinks before the edge moves, as the cut is measured from the old x: -20
            // with width 50 against a left edge of 0 becomes 0 with width 30.
            width -= tx - x;
            x = tx;
        }
        if (y < ty) {
            height -= ty - y;
            y = ty;
        }
        // Uses the x corrected above; otherwise the left cut would distort the right edge.
        if (tx + tw < x + width) {
            width = tx + tw - x;
        }
        if (ty + th < y + height) {
            height = ty + th - y;
        }
    }
    // Also for the first box: a negative size would reach the GPU as an invalid scissor.
    width = std::max(0.f, width);
    // A box wholly above the top one ends here: y 150 under a limit of 100 gives -50, which
    // becomes 0.
    height = std::max(0.f, height);

    // Must precede the push, while an empty stack still marks the outermost box.
    if (boxes_.empty()) {
        engine::GLView* glView = view();
        scissorWasOn_ = glView && glView->isScissorEnabled();
        outerBox_ = scissorWasOn_ ? glView->getScissorRect() : engine::Rect::ZERO;
    }
    boxes_.push_back(engine::Rect{x, y, width, height});
    applyBox(boxes_.back());
}

void QvScissorBox::popBox() {
    if (boxes_.empty()) {
        return;
    }
    boxes_.pop_back();
    if (!boxes_.empty()) {
        applyBox(boxes_.back());
    } else if (scissorWasOn_) {
        applyBox(outerBox_);
    } else if (engine::GLView* glView = view()) {
        glView->disableScissor();
    }
}

engine::Rect QvScissorBox::getTopBox() const {
    return boxes_.empty() ? engine::Rect::ZERO : boxes_.back();
}
