/*
 * Rasterises quads on the CPU into a float RGBA frame and reads it back as bytes. While capturing,
 * beginFrame clears the buffer and each batch is painted as it is drawn; otherwise readPixels can
 * replay the calls and scissor changes the base class recorded. painted_ tells whether frame_
 * holds the current frame, and both ways meet in paintQuads and fillTriangle. Textures are
 * converted to RGBA bytes when created or updated, so sampling needs no pixel format. The drawing
 * and texture overrides call the base class first, then do their own part.
 */
#include "PreviewRenderBackend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace engine;

namespace {

// GL blend factor values (the ones BlendFunc holds).
constexpr uint32_t kZero = 0;
constexpr uint32_t kOne = 1;
constexpr uint32_t kSrcColor = 0x0300;
constexpr uint32_t kOneMinusSrcColor = 0x0301;
constexpr uint32_t kSrcAlpha = 0x0302;
constexpr uint32_t kOneMinusSrcAlpha = 0x0303;
constexpr uint32_t kDstAlpha = 0x0304;
constexpr uint32_t kOneMinusDstAlpha = 0x0305;
constexpr uint32_t kDstColor = 0x0306;
constexpr uint32_t kOneMinusDstColor = 0x0307;

// Works out one blend weight per channel, alpha being channel 3. A value not listed here weighs 1,
// as kOne does.
void factor(uint32_t f, const float* src, const float* dst, float* out) {
    for (int k = 0; k < 4; ++k) {
        switch (f) {
            case kZero:
                out[k] = 0.f;
                break;
            case kOne:
                out[k] = 1.f;
                break;
            case kSrcColor:
                out[k] = src[k];
                break;
            case kOneMinusSrcColor:
                out[k] = 1.f - src[k];
                break;
            case kSrcAlpha:
                out[k] = src[3];
                break;
            case kOneMinusSrcAlpha:
                out[k] = 1.f - src[3];
                break;
            case kDstAlpha:
                out[k] = dst[3];
                break;
            case kOneMinusDstAlpha:
                out[k] = 1.f - dst[3];
                break;
            case kDstColor:
                out[k] = dst[k];
                break;
            case kOneMinusDstColor:
                out[k] = 1.f - dst[k];
                break;
            default:
                out[k] = 1.f;
                break;
        }
    }
}

// Spreads 4 bits over the whole byte range: 15 * 17 = 255, and 0 stays 0.
uint8_t expand4(unsigned v) {
    return static_cast<uint8_t>(v * 17);
}
// v * 255 / 31, rounded, without a division: 31 gives 16360 >> 6 = 255, and 1 gives 550 >> 6 = 8.
uint8_t expand5(unsigned v) {
    return static_cast<uint8_t>((v * 527 + 23) >> 6);
}
// The same for 6 bits, v * 255 / 63: 63 gives 16350 >> 6 = 255, and 1 gives 292 >> 6 = 4.
uint8_t expand6(unsigned v) {
    return static_cast<uint8_t>((v * 259 + 33) >> 6);
}

// Twice the signed area of the triangle a, b, p: positive when p lies left of the way from a to b
// with y up, 0 when it lies on that line. For (0,0), (4,0), (0,4) it is 16.
float edge(float ax, float ay, float bx, float by, float px, float py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// Which of two triangles sharing an edge owns the pixels exactly on it: the edges are walked
// in opposite directions, so this antisymmetric rule picks exactly one.
bool ownsEdge(float ax, float ay, float bx, float by) {
    // The edge from (4,0) to (0,4) has dy = 4 and owns its pixels; the neighbour walks it back
    // with dy = -4 and leaves them. Level edges have no dy, so their direction in x decides.
    float dy = by - ay;
    return dy > 0.f || (dy == 0.f && bx < ax);
}

}  // namespace

void PreviewRenderBackend::beginFrame(const Size& framePixels,
                                      const AffineTransform& designToPixels,
                                      const Color4F& clearColor) {
    NullRenderBackend::beginFrame(framePixels, designToPixels, clearColor);
    // Kept even when not capturing, since readPixels may have to paint this frame later.
    framePixels_ = framePixels;
    designToPixels_ = designToPixels;
    clearColor_ = clearColor;
    // Whatever frame_ holds now belongs to an earlier frame, so readPixels must not return it.
    painted_ = false;
    scissorOn_ = false;
    if (capture_) {
        startPainting(framePixels, designToPixels, clearColor);
    }
}

void PreviewRenderBackend::startPainting(const Size& framePixels,
                                         const AffineTransform& designToPixels,
                                         const Color4F& clearColor) {
    painted_ = true;
    scissorOn_ = false;
    width_ = std::max(0, static_cast<int>(std::lround(framePixels.width)));
    height_ = std::max(0, static_cast<int>(std::lround(framePixels.height)));
    designToPixels_ = designToPixels;
    frame_.assign(static_cast<size_t>(width_) * height_ * 4, 0.f);
    for (size_t i = 0; i < frame_.size(); i += 4) {
        frame_[i] = clearColor.r;
        frame_[i + 1] = clearColor.g;
        frame_[i + 2] = clearColor.b;
        frame_[i + 3] = clearColor.a;
    }
}

void PreviewRenderBackend::paintRecordedFrame() {
    startPainting(framePixels_, designToPixels_, clearColor_);
    const auto& calls = drawCalls();
    const auto& changes = scissorChanges();
    size_t change = 0;
    for (size_t i = 0; i < calls.size(); ++i) {
        // Merges the two recorded lists back into drawing order: a change with beforeDrawCall 2
        // takes effect after calls 0 and 1 and before call 2. Several changes before one call are
        // applied in turn, so the last one counts.
        for (; change < changes.size() && changes[change].beforeDrawCall <= i; ++change) {
            applyScissor(changes[change].enabled, changes[change].pixels);
        }
        paintQuads(calls[i].quads.data(), calls[i].quads.size(), calls[i].state);
    }
}

void PreviewRenderBackend::drawQuads(const Quad* quads, size_t quadCount, const DrawState& state) {
    NullRenderBackend::drawQuads(quads, quadCount, state);
    // Also true once readPixels has replayed the frame, so batches drawn after that read are added
    // to the same picture.
    if (painted_) {
        paintQuads(quads, quadCount, state);
    }
}

void PreviewRenderBackend::paintQuads(const Quad* quads, size_t quadCount, const DrawState& state) {
    const Texels* texture = nullptr;
    // Texture 0 means no texture: the quad is filled with its vertex colours alone.
    if (state.texture != 0) {
        auto it = texels_.find(state.texture);
        if (it == texels_.end()) {
            return;  // nothing the GPU could sample either
        }
        texture = &it->second;
    }
    // Corners are moved to frame pixels here, so that the bounds, the scissor and the pixel
    // centres below share one space. Colours go from 0..255 to 0..1.
    auto point = [this](const Vertex& v) {
        Vec2 p = designToPixels_.apply(v.position);
        return Point{
            p.x, p.y, v.color.r / 255.f, v.color.g / 255.f, v.color.b / 255.f, v.color.a / 255.f,
            v.u, v.v};
    };
    for (size_t i = 0; i < quadCount; ++i) {
        Point bl = point(quads[i].bl);
        Point br = point(quads[i].br);
        Point tl = point(quads[i].tl);
        Point tr = point(quads[i].tr);
        // The two triangles share the diagonal and walk it in opposite directions, which ownsEdge
        // relies on. Otherwise a translucent quad could show a seam, blended twice or left out.
        fillTriangle(bl, br, tl, texture, state.blend);
        fillTriangle(tr, tl, br, texture, state.blend);
    }
}

void PreviewRenderBackend::fillTriangle(const Point& p0, const Point& p1, const Point& p2,
                                        const Texels* texture, const BlendFunc& blend) {
    const Point* a = &p0;
    const Point* b = &p1;
    const Point* c = &p2;
    float area = edge(a->x, a->y, b->x, b->y, c->x, c->y);
    // A flat triangle covers nothing, and its area would be a zero divisor below.
    if (area == 0.f) {
        return;
    }
    // A mirroring transform turns the corners the other way round. Swapping two of them makes the
    // inside positive for all three edges, so one test serves both windings.
    if (area < 0.f) {
        std::swap(b, c);
        area = -area;
    }
    // The pixels to visit: the triangle's bounds cut to the frame, with x1 and y1 exclusive. A
    // triangle wholly outside leaves an empty range.
    int x0 = std::max(0, static_cast<int>(std::floor(std::min({a->x, b->x, c->x}))));
    int y0 = std::max(0, static_cast<int>(std::floor(std::min({a->y, b->y, c->y}))));
    int x1 = std::min(width_, static_cast<int>(std::ceil(std::max({a->x, b->x, c->x}))));
    int y1 = std::min(height_, static_cast<int>(std::ceil(std::max({a->y, b->y, c->y}))));
    if (scissorOn_) {
        x0 = std::max(x0, scissor_[0]);
        y0 = std::max(y0, scissor_[1]);
        x1 = std::min(x1, scissor_[2]);
        y1 = std::min(y1, scissor_[3]);
    }
    // Edge 0 lies opposite corner a, edge 1 opposite b and edge 2 opposite c, so each w below is
    // also the weight of that corner.
    const bool own0 = ownsEdge(b->x, b->y, c->x, c->y);
    const bool own1 = ownsEdge(c->x, c->y, a->x, a->y);
    const bool own2 = ownsEdge(a->x, a->y, b->x, b->y);
    for (int y = y0; y < y1; ++y) {
        // Coverage is tested at the pixel's centre.
        const float py = static_cast<float>(y) + 0.5f;
        for (int x = x0; x < x1; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            float w0 = edge(b->x, b->y, c->x, c->y, px, py);
            float w1 = edge(c->x, c->y, a->x, a->y, px, py);
            float w2 = edge(a->x, a->y, b->x, b->y, px, py);
            if (w0 < 0.f || w1 < 0.f || w2 < 0.f || (w0 == 0.f && !own0) || (w1 == 0.f && !own1) ||
                (w2 == 0.f && !own2)) {
                continue;
            }
            // The three values add up to the area, so dividing gives weights that sum to 1. For
            // (0,0), (4,0), (0,4) the centre (0.5,0.5) gives 12, 2 and 2 of 16: 0.75, 0.125 and
            // 0.125.
            w0 /= area;
            w1 /= area;
            w2 /= area;
            float src[4] = {a->r * w0 + b->r * w1 + c->r * w2, a->g * w0 + b->g * w1 + c->g * w2,
                            a->b * w0 + b->b * w1 + c->b * w2, a->a * w0 + b->a * w1 + c->a * w2};
            if (texture) {
                float u = a->u * w0 + b->u * w1 + c->u * w2;
                float v = a->v * w0 + b->v * w1 + c->v * w2;
                // Coordinates outside the texture stick to its border instead of repeating. With a
                // width of 8, u = 1 gives 8, which is clamped to the last texel, 7.
                int tx = std::clamp(static_cast<int>(u * static_cast<float>(texture->width)), 0,
                                    texture->width - 1);
                int ty = std::clamp(static_cast<int>(v * static_cast<float>(texture->height)), 0,
                                    texture->height - 1);
                const uint8_t* t =
                    &texture->rgba[(static_cast<size_t>(ty) * texture->width + tx) * 4];
                for (int k = 0; k < 4; ++k) {
                    src[k] *= static_cast<float>(t[k]) / 255.f;
                }
            }
            float* dst = &frame_[(static_cast<size_t>(y) * width_ + x) * 4];
            float fs[4];
            float fd[4];
            // Both weights are worked out before dst is written, as they may depend on its old
            // colour. With kOne and kOneMinusSrcAlpha, a source of 0.5 with alpha 0.5 over 1 gives
            // 0.5 + 1 * 0.5 = 1.
            factor(blend.src, src, dst, fs);
            factor(blend.dst, src, dst, fd);
            for (int k = 0; k < 4; ++k) {
                dst[k] = std::clamp(src[k] * fs[k] + dst[k] * fd[k], 0.f, 1.f);
            }
        }
    }
}

void PreviewRenderBackend::setScissor(bool enabled, const Rect& pixels) {
    NullRenderBackend::setScissor(enabled, pixels);
    applyScissor(enabled, pixels);
}

// Apart from setScissor so that a replay can set the rectangle without passing through the base
// class again.
void PreviewRenderBackend::applyScissor(bool enabled, const Rect& pixels) {
    scissorOn_ = enabled;
    // Each side is rounded by itself, so rectangles that meet at a side still meet in pixels: 10.4
    // with a width of 5.2 covers 10 up to 16, and a neighbour from 15.6 starts at 16.
    scissor_[0] = static_cast<int>(std::lround(pixels.getMinX()));
    scissor_[1] = static_cast<int>(std::lround(pixels.getMinY()));
    scissor_[2] = static_cast<int>(std::lround(pixels.getMaxX()));
    scissor_[3] = static_cast<int>(std::lround(pixels.getMaxY()));
}

bool PreviewRenderBackend::createTexture(uint32_t id, const TextureDesc& desc, const void* pixels) {
    if (!NullRenderBackend::createTexture(id, desc, pixels)) {
        return false;
    }
    keepTexels(id, desc, pixels);
    return true;
}

void PreviewRenderBackend::updateTexture(uint32_t id, const TextureDesc& desc, const void* pixels) {
    NullRenderBackend::updateTexture(id, desc, pixels);
    // An id that was never created, or was dropped since, gets no entry here, so quads using it
    // stay unpainted.
    if (texels_.count(id) != 0) {
        keepTexels(id, desc, pixels);
    }
}

void PreviewRenderBackend::destroyTexture(uint32_t id) {
    NullRenderBackend::destroyTexture(id);
    texels_.erase(id);
}

void PreviewRenderBackend::onContextRecreated() {
    // The texels go with the context: textured quads are skipped until their textures are created
    // again.
    NullRenderBackend::onContextRecreated();
    texels_.clear();
}

// Converts the texels to what a GL sampler returns for the format: RGB formats read with
// alpha 1, alpha-only textures as black with their alpha.
void PreviewRenderBackend::keepTexels(uint32_t id, const TextureDesc& desc, const void* pixels) {
    Texels& t = texels_[id];
    t.width = desc.width;
    t.height = desc.height;
    const size_t count = static_cast<size_t>(desc.width) * desc.height;
    // Zeros serve two cases: without pixels the texture is transparent black, and A8 below need
    // only fill in alpha.
    t.rgba.assign(count * 4, 0);
    if (!pixels) {
        return;
    }
    const auto* in = static_cast<const uint8_t*>(pixels);
    // Rows are read as tightly packed, with no padding at their ends.
    for (size_t i = 0; i < count; ++i) {
        uint8_t* out = &t.rgba[i * 4];
        uint16_t v16 = 0;
        switch (desc.format) {
            case PixelFormat::RGBA8888:
                std::memcpy(out, in + i * 4, 4);
                break;
            case PixelFormat::RGB888:
                std::memcpy(out, in + i * 3, 3);
                out[3] = 255;
                break;
            case PixelFormat::RGBA4444:
                // Copied rather than cast, since the input need not be aligned for 16 bits. The
                // value is in the machine's byte order, red in the top bits.
                std::memcpy(&v16, in + i * 2, 2);
                out[0] = expand4(v16 >> 12);
                out[1] = expand4((v16 >> 8) & 15);
                out[2] = expand4((v16 >> 4) & 15);
                out[3] = expand4(v16 & 15);
                break;
            // 0xF800 has red 31 and nothing else, so it becomes 255, 0, 0 with alpha 255.
            case PixelFormat::RGB565:
                std::memcpy(&v16, in + i * 2, 2);
                out[0] = expand5(v16 >> 11);
                out[1] = expand6((v16 >> 5) & 63);
                out[2] = expand5(v16 & 31);
                out[3] = 255;
                break;
            case PixelFormat::A8:
                out[3] = in[i];
                break;
        }
    }
}

bool PreviewRenderBackend::readPixels(int x, int y, int width, int height, unsigned char* rgba) {
    // Replayed once per frame: startPainting sets painted_, so further reads use the same buffer.
    if (!painted_ && paintOnRead_) {
        paintRecordedFrame();
    }
    // A rectangle that reaches outside the frame is left to the base class as a whole, not cut to
    // fit.
    if (!painted_ || x < 0 || y < 0 || x + width > width_ || y + height > height_) {
        return NullRenderBackend::readPixels(x, y, width, height, rgba);
    }
    // GL order is bottom row first; the caller wants the top row first.
    for (int row = 0; row < height; ++row) {
        // Reading 4 rows from y = 0, output row 0 comes from buffer row 3 and output row 3 from
        // buffer row 0.
        const float* src = &frame_[(static_cast<size_t>(y + height - 1 - row) * width_ + x) * 4];
        unsigned char* out = rgba + static_cast<size_t>(row) * width * 4;
        for (int i = 0; i < width * 4; ++i) {
            out[i] = static_cast<unsigned char>(std::lround(src[i] * 255.f));
        }
    }
    return true;
}
