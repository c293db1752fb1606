#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/FrameRows.h"
#include "engine/render/RenderTypes.h"

namespace engine {

// Where the renderer's sorted, batched frame goes. The renderer never talks to a GPU itself:
// a back end turns these calls into GL (or records them, for tests and headless runs).
//
// Textures and programs are named by ids the renderer chooses (nonzero, never reused while the
// renderer lives). The ids survive a lost GL context: after onContextRecreated() the renderer
// creates every texture and program again under the same ids, so draw states recorded by
// nodes stay valid.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // [SECTION] Frames
    // `designToPixels` maps design points to frame pixels (origin bottom-left).
    virtual void beginFrame(const Size& framePixels, const AffineTransform& designToPixels,
                            const Color4F& clearColor) = 0;
    // Draws quadCount quads in one call with the program last passed to useProgram and the
    // texture and blend function of `state`.
    virtual void drawQuads(const Quad* quads, size_t quadCount, const DrawState& state) = 0;
    // Scissor in frame pixels (origin bottom-left).
    virtual void setScissor(bool enabled, const Rect& pixels) = 0;
    virtual void endFrame() = 0;
    virtual const char* name() const = 0;

    // [SECTION] Textures
    // `pixels` holds desc.width × desc.height texels in desc.format, top row first; null leaves
    // the content undefined. False when the back end cannot make it.
    virtual bool createTexture(uint32_t, const TextureDesc&, const void*) { return true; }
    // Replaces size, format and content.
    virtual void updateTexture(uint32_t, const TextureDesc&, const void*) {}
    // Replaces `rowCount` whole rows from `firstRow` (counted from the top) with `pixels`,
    // keeping size and format; for uploading a large picture over several frames.
    virtual void updateTextureRows(uint32_t, const TextureDesc&, int, int, const void*) {}
    virtual void setTextureFilter(uint32_t, bool) {}
    virtual void destroyTexture(uint32_t) {}
    // Binds a texture to a unit for a program's extra sampler (unit 0 is the batch texture).
    virtual void bindTexture(int, uint32_t) {}

    // [SECTION] Programs
    // Compiles and links GLSL ES 1.00 sources. Attributes are a_position (vec2 or vec4),
    // a_color (normalised bytes) and a_texCoord. The back end feeds u_MVPMatrix and u_PMatrix
    // (design points to clip space) and sets u_texture to unit 0 when the program has them.
    // On failure returns false with the compiler's or linker's message in *log.
    virtual bool createProgram(uint32_t, const std::string&, const std::string&, std::string*) {
        return true;
    }
    virtual void destroyProgram(uint32_t) {}
    // Has the driver build now, outside any frame, what drawing with `program` will need for
    // each texture format in `formats` (none: untextured) and each blend function: drivers
    // compile such variants on the first draw that needs them, which costs a frame several
    // milliseconds. Leaves the frame's content undefined; the next frame clears it.
    virtual void primeProgram(uint32_t, const std::vector<PixelFormat>&,
                              const std::vector<BlendFunc>&) {}
    // -1 when the program has no active uniform of that name.
    virtual int getUniformLocation(uint32_t, const std::string&) { return -1; }
    virtual void useProgram(uint32_t) {}
    // Uploads `count` values of `type` (arrays for count > 1) to the current program.
    virtual void setUniform(int, UniformType, const float*, int) {}
    virtual void setUniformInt(int, int) {}

    // [SECTION] Context and read-back
    // The GL context was destroyed and a new one made current: every GL object the back end
    // held is gone. It forgets them and makes its own (buffers) again; the renderer then
    // creates its textures and programs anew.
    virtual void onContextRecreated() {}
    // Reads width × height pixels at (x, y) (frame pixels, origin bottom-left) of the frame
    // just drawn, as RGBA8888 rows top row first. False when nothing can be read.
    virtual bool readPixels(int, int, int, int, unsigned char*) { return false; }
    // The same pixels in the order and byte layout the back end reads fastest, given in
    // *layout (the renderer puts them right in one pass, halving them if asked).
    virtual bool readFrameRows(int x, int y, int width, int height, unsigned char* pixels,
                               FrameRowsLayout* layout) {
        *layout = FrameRowsLayout{};
        return readPixels(x, y, width, height, pixels);
    }
};

}  // namespace engine
