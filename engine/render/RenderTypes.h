#pragma once

#include <cstdint>

#include "engine/base/Geometry.h"

namespace engine {

// One vertex as the renderer stores it: world position in design points, colour, texture
// coordinates.
struct Vertex {
    Vec2 position;
    Color4B color;
    float u = 0.f;
    float v = 0.f;
};

// Four corners of a textured rectangle, in the order bottom-left, bottom-right, top-left,
// top-right (two triangles through the static index pattern 0-1-2, 3-2-1).
struct Quad {
    Vertex bl, br, tl, tr;
};

// Blend factors with their GL values, so every back end reads them the same way.
struct BlendFunc {
    uint32_t src = 1;       // GL_ONE
    uint32_t dst = 0x0303;  // GL_ONE_MINUS_SRC_ALPHA

    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    bool operator!=(const BlendFunc& o) const { return !(*this == o); }

    static const BlendFunc DISABLE;
    static const BlendFunc ALPHA_PREMULTIPLIED;
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;
    static const BlendFunc ADDITIVE;
};

// What a batch of quads is drawn with. Texture and program are renderer handles that stay the
// same when the GL context is recreated: `texture` is Texture2D::getName() (0 = untextured
// colour), `program` is GLProgramState::getHandle() (0 = the standard program for the texture
// case: position-texture-colour, or position-colour when untextured).
struct DrawState {
    uint32_t texture = 0;
    uint32_t program = 0;
    BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED;

    bool operator==(const DrawState& o) const {
        return texture == o.texture && program == o.program && blend == o.blend;
    }
    bool operator!=(const DrawState& o) const { return !(*this == o); }
};

// How a texture's texels are stored on the GPU, and so how much memory it takes.
enum class PixelFormat : uint8_t {
    RGBA8888,  // 32 bits
    RGB888,    // 24 bits
    RGBA4444,  // 16 bits
    RGB565,    // 16 bits
    A8,        // 8 bits, alpha only
};

// What a back end needs to create a texture: texel rows are tightly packed in `format`, the
// first row is the top of the picture (texture coordinate v = 0).
struct TextureDesc {
    int width = 0;
    int height = 0;
    PixelFormat format = PixelFormat::RGBA8888;
    bool linearFilter = true;
};

// Uniform value kinds a program state can hold; matrices are column-major, not transposed.
enum class UniformType : uint8_t { FLOAT, VEC2, VEC3, VEC4, MAT3, MAT4, INT };

}  // namespace engine
