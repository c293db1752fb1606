/*
 * Compares two recorded frames field by field, so that a frame equal to an earlier one can be
 * recognised as a repeat. Floats are compared with == and no tolerance, so a tiny change in one
 * vertex, or a NaN anywhere, makes the frames differ.
 */
#include "engine/render/FrameRecord.h"

#include <cstring>

namespace engine {

namespace {

bool sameColor(const Color4F& a, const Color4F& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool sameVertex(const Vertex& a, const Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y &&
           a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b &&
           a.color.a == b.color.a && a.u == b.u && a.v == b.v;
}

bool sameQuads(const std::vector<Quad>& a, const std::vector<Quad>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (!sameVertex(a[i].bl, b[i].bl) || !sameVertex(a[i].br, b[i].br) ||
            !sameVertex(a[i].tl, b[i].tl) || !sameVertex(a[i].tr, b[i].tr)) {
            return false;
        }
    }
    return true;
}

}  // namespace

void FrameRecord::clear() {
    framePixels = Size{};
    designToPixels = AffineTransform{};
    clearColor = Color4F{};
    commands.clear();
    quads.clear();
    uniforms.clear();
    // Otherwise a record once marked incomparable would stay so for later frames.
    comparable_ = true;
}

// Flags and small fields come first and vertices last, so && skips the long walk over the quads
// when something cheaper differs.
bool FrameRecord::sameAs(const FrameRecord& o) const {
    return comparable_ && o.comparable_ && framePixels.width == o.framePixels.width &&
           framePixels.height == o.framePixels.height && designToPixels == o.designToPixels &&
           sameColor(clearColor, o.clearColor) && commands == o.commands &&
           uniforms == o.uniforms && sameQuads(quads, o.quads);
}

}  // namespace engine
