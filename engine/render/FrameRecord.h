#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/RenderTypes.h"

namespace engine {

// What a frame submitted, kept so the next frame can be told identical to it: the frame's
// size, transform and clear colour, every draw command (global z, draw state, quad count), the
// quads' vertices and the uniform values of the program states drawn with. A frame with a
// custom command or a uniform fed by a callback cannot be compared (their effect is not data)
// and is never taken for a repeat.
class FrameRecord {
public:
    struct Command {
        float globalZOrder = 0.f;
        DrawState state;
        size_t count = 0;

        bool operator==(const Command& o) const {
            return globalZOrder == o.globalZOrder && state == o.state && count == o.count;
        }
    };

    void clear();
    // The frame cannot be compared with another.
    void markIncomparable() { comparable_ = false; }
    bool isComparable() const { return comparable_; }

    Size framePixels;
    AffineTransform designToPixels;
    Color4F clearColor;
    std::vector<Command> commands;
    std::vector<Quad> quads;
    std::vector<float> uniforms;

    // True when both are comparable and equal in every field.
    bool sameAs(const FrameRecord& other) const;

private:
    bool comparable_ = true;
};

}  // namespace engine
