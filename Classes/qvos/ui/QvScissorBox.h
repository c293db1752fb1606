#pragma once

#include <cstddef>
#include <deque>

#include "engine/base/Geometry.h"

// The process-wide stack of scissor rectangles of nested clipped views. Every rectangle pushed
// is cut down to the one in force, so content nested in several clipped views never draws
// outside any of them; popping restores the rectangle below, and the last pop restores the
// scissor test as it was before the first push. Rectangles are in design points (world space).
//
// Push and pop run as render commands (while the renderer executes a frame), in pairs. Main
// thread only.
class QvScissorBox {
public:
    static QvScissorBox* getInstance();
    // Deletes the instance; the next getInstance() starts with an empty stack. Tests only.
    static void destroyInstance();

    QvScissorBox(const QvScissorBox&) = delete;
    QvScissorBox& operator=(const QvScissorBox&) = delete;

    // Makes the rectangle, cut down to the one in force, the engine's scissor rectangle.
    void pushBox(float x, float y, float width, float height);
    // Restores the rectangle below, or, when none is left, the scissor test as it was before
    // the first push. Nothing happens on an empty stack.
    void popBox();

    size_t getBoxCount() const { return boxes_.size(); }
    // The rectangle in force; zero when the stack is empty.
    engine::Rect getTopBox() const;

private:
    QvScissorBox() = default;

    bool scissorWasOn_ = false;
    // The rectangle that was in force when the first box was pushed over a scissor that was
    // already on; it comes back with the last pop.
    engine::Rect outerBox_;
    std::deque<engine::Rect> boxes_;
};
