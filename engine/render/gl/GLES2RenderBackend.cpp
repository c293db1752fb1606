// Index of this file:
//   Frames
//   Textures
//   Programs
//   Context and read-back

#include "engine/render/gl/GLES2RenderBackend.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace engine {

namespace {

// Fixed slots, tied to the shader's attribute names in createProgram, so drawBound can set the
// vertex layout without asking the program.
constexpr GLuint kPositionAttribute = 0;
constexpr GLuint kColorAttribute = 1;
constexpr GLuint kTexCoordAttribute = 2;
// Each vertex buffer holds one of the largest draws.
constexpr size_t kVertexBufferBytes = GLES2RenderBackend::kMaxQuadsPerDraw * sizeof(Quad);

struct GLFormat {
    GLenum format;
    GLenum type;
};

// The format is also passed as the internal format, since GLES2 requires the two to be equal. The
// last return serves values outside the enum.
GLFormat glFormatFor(PixelFormat format) {
    switch (format) {
        case PixelFormat::RGBA8888:
            return {GL_RGBA, GL_UNSIGNED_BYTE};
        case PixelFormat::RGB888:
            return {GL_RGB, GL_UNSIGNED_BYTE};
        case PixelFormat::RGBA4444:
            return {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
        case PixelFormat::RGB565:
            return {GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
        case PixelFormat::A8:
            return {GL_ALPHA, GL_UNSIGNED_BYTE};
    }
    return {GL_RGBA, GL_UNSIGNED_BYTE};
}

// Compiles one stage; 0 with the compiler's message appended to *log on failure.
GLuint compileShader(GLenum stage, const std::string& source, std::string* log) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) {
        return shader;
    }
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one character, so that &message[0] is writable even when the driver reports no log;
    // appending through c_str then drops the terminator and padding.
    std::string message(static_cast<size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, &message[0]);
    if (log) {
        *log += (stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ");
        *log += message.c_str();
    }
    glDeleteShader(shader);
    return 0;
}

// GL_BGRA_EXT (EXT_read_format_bgra), a read format some drivers prefer.
constexpr GLenum kGLBGRA = 0x80E1;

}  // namespace

// Makes GL calls, so the context must already be current; the same holds for the destructor.
GLES2RenderBackend::GLES2RenderBackend() {
    createBuffers();
}

GLES2RenderBackend::~GLES2RenderBackend() {
    for (auto& entry : textures_) {
        glDeleteTextures(1, &entry.second);
    }
    for (auto& entry : programs_) {
        glDeleteProgram(entry.second.name);
    }
    glDeleteBuffers(kVertexBuffers, vertexBuffers_);
    glDeleteBuffers(1, &indexBuffer_);
}

// Also called after a context loss, so it overwrites the old buffer names without deleting them.
void GLES2RenderBackend::createBuffers() {
    std::vector<GLushort> indices(kMaxQuadsPerDraw * 6);
    for (size_t q = 0; q < kMaxQuadsPerDraw; ++q) {
        // Indices are 16 bits wide, which limits kMaxQuadsPerDraw to 16384. Quad 1 has base 4 and
        // gives the triangles 4, 5, 6 and 7, 6, 5, which share the edge between 5 and 6.
        const GLushort base = static_cast<GLushort>(q * 4);
        GLushort* out = &indices[q * 6];
        out[0] = base;
        out[1] = static_cast<GLushort>(base + 1);
        out[2] = static_cast<GLushort>(base + 2);
        out[3] = static_cast<GLushort>(base + 3);
        out[4] = static_cast<GLushort>(base + 2);
        out[5] = static_cast<GLushort>(base + 1);
    }
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(kVertexBuffers, vertexBuffers_);
    for (unsigned buffer : vertexBuffers_) {
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        // Null data only reserves the store; drawBound fills it piece by piece.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kVertexBufferBytes), nullptr,
                     GL_STREAM_DRAW);
    }
    vertexBufferIndex_ = 0;
    vertexOffset_ = 0;
}

// Sets values that match no real state, so the next bind or blend call reaches GL. 0 would not do
// for boundTexture_, since it means that no texture is bound. With currentInfo_ null, drawQuads
// draws nothing until useProgram is called.
void GLES2RenderBackend::resetStateCache() {
    currentProgram_ = 0;
    currentInfo_ = nullptr;
    boundTexture_ = ~0u;
    blendState_ = -1;
}

// [SECTION] Frames

void GLES2RenderBackend::beginFrame(const Size& framePixels, const AffineTransform& t,
                                    const Color4F& clearColor) {
    // Anything else drawing on this context between frames may have changed the GL state.
    resetStateCache();
    // An empty frame counts as one pixel here, which avoids a division by zero.
    const float w = framePixels.width > 0.f ? framePixels.width : 1.f;
    const float h = framePixels.height > 0.f ? framePixels.height : 1.f;
    // Design points -> frame pixels (t) -> clip space, column-major.
    const float m[16] = {
        2.f * t.a / w,
        2.f * t.b / h,
        0.f,
        0.f,
        2.f * t.c / w,
        2.f * t.d / h,
        0.f,
        0.f,
        0.f,
        0.f,
        1.f,
        0.f,
        2.f * t.tx / w - 1.f,
        2.f * t.ty / h - 1.f,
        0.f,
        1.f,
    };
    // With an identity transform and a width of 800, x = 0 maps to -1, 400 to 0 and 800 to 1.
    std::memcpy(projection_, m, sizeof m);
    // Marks the matrix stored in each program as outdated; uploadProjection renews it when the
    // program is next used.
    ++projectionSerial_;

    glViewport(0, 0, static_cast<GLsizei>(framePixels.width),
               static_cast<GLsizei>(framePixels.height));
    // Must come before glClear, which the scissor rectangle would otherwise restrict to part of
    // the frame.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT);

    // drawBound relies on these two bindings. The write position is not reset, so a frame goes on
    // in the vertex buffer where the last one stopped.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffers_[vertexBufferIndex_]);
    glEnableVertexAttribArray(kPositionAttribute);
    glEnableVertexAttribArray(kColorAttribute);
    glEnableVertexAttribArray(kTexCoordAttribute);
    glActiveTexture(GL_TEXTURE0);
}

// boundTexture_ holds a GL name, not an engine id. Code that deletes a bound texture must change
// it too, because GL may hand the same name out again and the bind would then be skipped.
void GLES2RenderBackend::bindUnit0(unsigned glTexture) {
    if (boundTexture_ != glTexture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, glTexture);
        boundTexture_ = glTexture;
    }
}

// Draws with the program that useProgram selected after beginFrame; without one the quads are
// dropped. A texture id that is not known binds texture 0.
void GLES2RenderBackend::drawQuads(const Quad* quads, size_t quadCount, const DrawState& state) {
    if (quadCount == 0 || !currentInfo_) {
        return;
    }
    auto texture = textures_.find(state.texture);
    bindUnit0(texture == textures_.end() ? 0 : texture->second);
    setBlend(state.blend);
    uploadProjection(*currentInfo_);
    drawBound(quads, quadCount);
}

// blendState_ is -1 for unknown, 0 for off and 1 for on; blend_ only counts while it is 1. GL is
// called only for what differs from that.
void GLES2RenderBackend::setBlend(const BlendFunc& blend) {
    if (blend == BlendFunc::DISABLE) {
        if (blendState_ != 0) {
            glDisable(GL_BLEND);
            blendState_ = 0;
        }
    } else if (blendState_ != 1 || blend_ != blend) {
        if (blendState_ != 1) {
            glEnable(GL_BLEND);
        }
        glBlendFunc(blend.src, blend.dst);
        blend_ = blend;
        blendState_ = 1;
    }
}

// The quads with the program, texture, blend and projection already in place.
void GLES2RenderBackend::drawBound(const Quad* quads, size_t quadCount) {
    // Splits long runs: two and a half times kMaxQuadsPerDraw becomes two full draws and one half
    // draw. A piece never exceeds one buffer, so it fits whenever a fresh buffer is started.
    for (size_t done = 0; done < quadCount;) {
        const size_t n = std::min(quadCount - done, kMaxQuadsPerDraw);
        const size_t bytes = n * sizeof(Quad);
        if (vertexOffset_ + bytes > kVertexBufferBytes) {
            // The next buffer of the ring was last written three buffers ago; the draws that
            // read it are as a rule done, so the driver neither copies nor waits. Orphaning a
            // single buffer instead had the driver allocate a new store at every wrap (on
            // Mesa, 5 MB from the heap each time, which then fragmented).
            vertexBufferIndex_ = (vertexBufferIndex_ + 1) % kVertexBuffers;
            glBindBuffer(GL_ARRAY_BUFFER, vertexBuffers_[vertexBufferIndex_]);
            vertexOffset_ = 0;
        }
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(vertexOffset_),
                        static_cast<GLsizeiptr>(bytes), quads + done);
        // Attribute "pointers" are byte offsets into the bound buffer; compute them as
        // integers (arithmetic on a null pointer is undefined).
        auto bufferOffset = [this](size_t field) {
            return reinterpret_cast<const void*>(static_cast<uintptr_t>(vertexOffset_ + field));
        };
        // The indices start from vertex 0 in each draw, so the attribute offsets move instead.
        // glVertexAttribPointer records the buffer bound at the time of the call, so these calls
        // must follow the buffer switch above.
        const GLsizei stride = sizeof(Vertex);
        glVertexAttribPointer(kPositionAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                              bufferOffset(offsetof(Vertex, position)));
        // Normalised: a colour byte of 255 reaches the shader as 1.0.
        glVertexAttribPointer(kColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              bufferOffset(offsetof(Vertex, color)));
        // Reads two floats starting at u, so v must directly follow u in Vertex.
        glVertexAttribPointer(kTexCoordAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                              bufferOffset(offsetof(Vertex, u)));
        // The null pointer is offset 0 in the bound index buffer.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT, nullptr);
        vertexOffset_ += bytes;
        done += n;
    }
}

// The rectangle is in frame pixels with y counted from the bottom, as GL does. It stays in force
// until the next call or beginFrame.
void GLES2RenderBackend::setScissor(bool enabled, const Rect& pixels) {
    if (!enabled) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // Edges are rounded rather than the size, so rectangles that share an edge meet without gap or
    // overlap: 10.4 to 20.6 becomes 10 to 21, a width of 11.
    const long x0 = std::lround(pixels.getMinX());
    const long y0 = std::lround(pixels.getMinY());
    const long x1 = std::lround(pixels.getMaxX());
    const long y1 = std::lround(pixels.getMaxY());
    glEnable(GL_SCISSOR_TEST);
    // GL rejects a negative size and would keep the old rectangle; clamped to 0, an inverted one
    // lets nothing through.
    glScissor(static_cast<GLint>(x0), static_cast<GLint>(y0),
              static_cast<GLsizei>(std::max(0L, x1 - x0)),
              static_cast<GLsizei>(std::max(0L, y1 - y0)));
}

void GLES2RenderBackend::endFrame() {
    // Hands the queued commands to the driver without waiting for them to finish.
    glFlush();
}

// [SECTION] Textures

bool GLES2RenderBackend::uploadTexels(const TextureDesc& desc, const void* pixels) {
    GLFormat f = glFormatFor(desc.format);
    // Rows are tightly packed: three RGB888 texels take 9 bytes, where GL's default alignment of 4
    // would step by 12.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(f.format), desc.width, desc.height, 0,
                 f.format, f.type, pixels);
    // glGetError also reports errors left by earlier calls, so a caller that uses the result must
    // clear those first, as createTexture does.
    return glGetError() == GL_NO_ERROR;
}

bool GLES2RenderBackend::createTexture(uint32_t id, const TextureDesc& desc, const void* pixels) {
    if (id == 0 || desc.width <= 0 || desc.height <= 0) {
        return false;
    }
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (desc.width > maxSize || desc.height > maxSize) {
        return false;
    }
    // Comes after the checks, so a refused size leaves the old texture under this id alone; a
    // failed upload further down does not bring it back.
    destroyTexture(id);
    // Clears old errors, so that the check in uploadTexels speaks for this upload only.
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    bindUnit0(name);
    const GLint filter = desc.linearFilter ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Clamped: non-power-of-two textures without mipmaps are complete in GLES2 only so.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (!uploadTexels(desc, pixels)) {
        glDeleteTextures(1, &name);
        // Deleting a bound texture resets GL's binding, and the name may be reused, so the cached
        // one must not match again.
        boundTexture_ = ~0u;
        return false;
    }
    textures_[id] = name;
    return true;
}

// Redefines the image under the same GL name, so size and format may change while filter and wrap
// settings stay. An upload error is not reported.
void GLES2RenderBackend::updateTexture(uint32_t id, const TextureDesc& desc, const void* pixels) {
    auto it = textures_.find(id);
    if (it == textures_.end()) {
        return;
    }
    bindUnit0(it->second);
    uploadTexels(desc, pixels);
}

void GLES2RenderBackend::updateTextureRows(uint32_t id, const TextureDesc& desc, int firstRow,
                                           int rowCount, const void* pixels) {
    auto it = textures_.find(id);
    if (it == textures_.end() || rowCount <= 0) {
        return;
    }
    bindUnit0(it->second);
    GLFormat f = glFormatFor(desc.format);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Pixels points at the first row to replace, not at the top of the whole image. Rows are full
    // width, and the range must lie within the texture.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, desc.width, rowCount, f.format, f.type, pixels);
}

void GLES2RenderBackend::setTextureFilter(uint32_t id, bool linear) {
    auto it = textures_.find(id);
    if (it == textures_.end()) {
        return;
    }
    bindUnit0(it->second);
    const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void GLES2RenderBackend::destroyTexture(uint32_t id) {
    auto it = textures_.find(id);
    if (it == textures_.end()) {
        return;
    }
    // Must happen before the erase, while the GL name can still be read from the entry.
    if (boundTexture_ == it->second) {
        boundTexture_ = ~0u;
    }
    glDeleteTextures(1, &it->second);
    textures_.erase(it);
}

// Only unit 0 goes through the cache. For other units, unit 0 is made active again afterwards,
// because the upload and filter calls act on the active unit and bindUnit0 may skip selecting it.
void GLES2RenderBackend::bindTexture(int unit, uint32_t texture) {
    if (unit == 0) {
        auto it = textures_.find(texture);
        bindUnit0(it == textures_.end() ? 0 : it->second);
        return;
    }
    auto it = textures_.find(texture);
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, it == textures_.end() ? 0 : it->second);
    glActiveTexture(GL_TEXTURE0);
}

// [SECTION] Programs

bool GLES2RenderBackend::createProgram(uint32_t id, const std::string& vertexSource,
                                       const std::string& fragmentSource, std::string* log) {
    // Id 0 is kept for "no program" in currentProgram_.
    if (id == 0) {
        return false;
    }
    GLuint vertex = compileShader(GL_VERTEX_SHADER, vertexSource, log);
    GLuint fragment = compileShader(GL_FRAGMENT_SHADER, fragmentSource, log);
    // Tested only after both stages were compiled, so the log holds the errors of both.
    // glDeleteShader ignores 0.
    if (!vertex || !fragment) {
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Attribute locations take effect at link time, so they must be set before glLinkProgram.
    glBindAttribLocation(program, kPositionAttribute, "a_position");
    glBindAttribLocation(program, kColorAttribute, "a_color");
    glBindAttribLocation(program, kTexCoordAttribute, "a_texCoord");
    glLinkProgram(program);
    glDeleteShader(vertex);  // flagged; freed with the program
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string message(static_cast<size_t>(std::max(length, 1)), '\0');
        glGetProgramInfoLog(program, length, nullptr, &message[0]);
        if (log) {
            *log += "link: ";
            *log += message.c_str();
        }
        glDeleteProgram(program);
        return false;
    }
    // The old program under this id goes only once the new one has linked, so a broken shader
    // leaves it usable.
    destroyProgram(id);
    ProgramInfo info;
    info.name = program;
    // A uniform the shader lacks gives -1, which uploadProjection skips.
    info.mvpLocation = glGetUniformLocation(program, "u_MVPMatrix");
    info.projectionLocation = glGetUniformLocation(program, "u_PMatrix");
    GLint sampler = glGetUniformLocation(program, "u_texture");
    if (sampler >= 0) {
        // glUniform writes to the current program, so this one has to be selected first.
        glUseProgram(program);
        glUniform1i(sampler, 0);
    }
    programs_[id] = info;
    // Setting the sampler changed the bound program; the next useProgram binds again.
    currentProgram_ = 0;
    currentInfo_ = nullptr;
    glUseProgram(0);
    return true;
}

// Draws once for each pairing of format and blend, so the first real draw need not wait for the
// driver. Call it between frames: it starts a frame of its own, clears the target and leaves a
// one-pixel viewport until the next beginFrame.
void GLES2RenderBackend::primeProgram(uint32_t program, const std::vector<PixelFormat>& formats,
                                      const std::vector<BlendFunc>& blends) {
    // The one pixel of a one-pixel viewport: a real draw, so that
    // the driver cannot skip it before it has built the state it needs.
    beginFrame(Size{1.f, 1.f}, AffineTransform::IDENTITY, Color4F{0.f, 0.f, 0.f, 0.f});
    useProgram(program);
    if (!currentInfo_) {
        return;
    }
    // On a one-pixel frame the corners 0 and 1 map to -1 and 1 in clip space, so the quad covers
    // the whole viewport.
    Quad quad;
    quad.bl.position = Vec2{0.f, 0.f};
    quad.br.position = Vec2{1.f, 0.f};
    quad.tl.position = Vec2{0.f, 1.f};
    quad.tr.position = Vec2{1.f, 1.f};
    quad.br.u = quad.tr.u = 1.f;
    quad.tl.v = quad.tr.v = 1.f;
    std::vector<PixelFormat> textures = formats;
    const bool untextured = textures.empty();
    if (untextured) {
        textures.push_back(PixelFormat::RGBA8888);  // stands for "no texture" below
    }
    for (PixelFormat format : textures) {
        GLuint texture = 0;
        if (!untextured) {
            // Four bytes are enough for one texel of the largest format; smaller ones read only
            // the front.
            const unsigned char texel[4] = {0, 0, 0, 0};
            GLFormat f = glFormatFor(format);
            glGenTextures(1, &texture);
            bindUnit0(texture);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(f.format), 1, 1, 0, f.format,
                         f.type, texel);
        } else {
            bindUnit0(0);
        }
        for (const BlendFunc& blend : blends) {
            setBlend(blend);
            drawBound(&quad, 1);
        }
        if (texture != 0) {
            // Unbound through the cache before deletion, so a texture that gets the same name in
            // the next round is bound and not skipped.
            bindUnit0(0);
            glDeleteTextures(1, &texture);
        }
    }
    // What the draws needed is built once they have run; the pixel itself is of no interest.
    glFinish();
    glClear(GL_COLOR_BUFFER_BIT);
    // The caller's earlier program, texture and blend are no longer in place, so nothing cached
    // may be relied on.
    resetStateCache();
}

void GLES2RenderBackend::destroyProgram(uint32_t id) {
    auto it = programs_.find(id);
    if (it == programs_.end()) {
        return;
    }
    // currentInfo_ points into the entry erased below, so it must be cleared first.
    if (currentProgram_ == id) {
        currentProgram_ = 0;
        currentInfo_ = nullptr;
        glUseProgram(0);
    }
    glDeleteProgram(it->second.name);
    programs_.erase(it);
}

// Returns -1 for an unknown program or name; the setters ignore negative locations, so the result
// can be passed on unchecked.
int GLES2RenderBackend::getUniformLocation(uint32_t program, const std::string& name) {
    auto it = programs_.find(program);
    return it == programs_.end() ? -1 : glGetUniformLocation(it->second.name, name.c_str());
}

// An unknown id deselects the program, after which drawQuads drops its quads.
void GLES2RenderBackend::useProgram(uint32_t program) {
    if (program == currentProgram_ && currentInfo_) {
        return;
    }
    auto it = programs_.find(program);
    if (it == programs_.end()) {
        currentProgram_ = 0;
        currentInfo_ = nullptr;
        glUseProgram(0);
        return;
    }
    glUseProgram(it->second.name);
    currentProgram_ = program;
    currentInfo_ = &it->second;
    // Must follow glUseProgram, since uniforms are written to the current program.
    uploadProjection(*currentInfo_);
}

// Uniform values stay with their program, so one upload per program is enough until beginFrame
// raises the serial. The program passed in must be the current one.
void GLES2RenderBackend::uploadProjection(ProgramInfo& program) {
    if (program.projectionSerial == projectionSerial_) {
        return;
    }
    // Quads arrive in world space, so model-view is the identity and MVP is the projection.
    if (program.mvpLocation >= 0) {
        glUniformMatrix4fv(program.mvpLocation, 1, GL_FALSE, projection_);
    }
    if (program.projectionLocation >= 0) {
        glUniformMatrix4fv(program.projectionLocation, 1, GL_FALSE, projection_);
    }
    program.projectionSerial = projectionSerial_;
}

// Acts on the program in use. count is the number of elements, not floats: VEC3 with a count of 2
// reads 6 floats. INT sets just the first value, whatever the count.
void GLES2RenderBackend::setUniform(int location, UniformType type, const float* values,
                                    int count) {
    if (location < 0 || !values || count <= 0) {
        return;
    }
    switch (type) {
        case UniformType::FLOAT:
            glUniform1fv(location, count, values);
            break;
        case UniformType::VEC2:
            glUniform2fv(location, count, values);
            break;
        case UniformType::VEC3:
            glUniform3fv(location, count, values);
            break;
        case UniformType::VEC4:
            glUniform4fv(location, count, values);
            break;
        case UniformType::MAT3:
            // GLES2 does not transpose on upload, so matrices must come in column-major order.
            glUniformMatrix3fv(location, count, GL_FALSE, values);
            break;
        case UniformType::MAT4:
            glUniformMatrix4fv(location, count, GL_FALSE, values);
            break;
        case UniformType::INT:
            glUniform1i(location, static_cast<GLint>(values[0]));
            break;
    }
}

void GLES2RenderBackend::setUniformInt(int location, int value) {
    if (location >= 0) {
        glUniform1i(location, value);
    }
}

// [SECTION] Context and read-back

void GLES2RenderBackend::onContextRecreated() {
    // The names belonged to the lost context: forget them without deleting.
    textures_.clear();
    // Ids handed out earlier are unknown from here on: textures and programs must be created again
    // before they can be drawn with.
    programs_.clear();
    resetStateCache();
    ++projectionSerial_;
    // Needs the new context to be current; it also moves the write position back to the start of
    // the first buffer.
    createBuffers();
}

// Reads in whatever layout the driver gives and converts it in place, so rgba needs room for width
// * height * 4 bytes.
bool GLES2RenderBackend::readPixels(int x, int y, int width, int height, unsigned char* rgba) {
    FrameRowsLayout layout;
    if (!readFrameRows(x, y, width, height, rgba, &layout)) {
        return false;
    }
    normalizeFrameRows(rgba, width, height, layout);
    return true;
}

// Leaves the rows as GL delivers them and describes them in layout, which must not be null. On
// failure layout is not written.
bool GLES2RenderBackend::readFrameRows(int x, int y, int width, int height, unsigned char* pixels,
                                       FrameRowsLayout* layout) {
    if (!pixels || width <= 0 || height <= 0) {
        return false;
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    // Drivers that keep the frame as BGRA hand it over as it is stored when asked for their
    // own read format: on Mesa that is a copy, against a conversion of every pixel for RGBA
    // (about 0.4 ms against 1.7 ms for a 1280 × 720 frame on llvmpipe).
    GLint readFormat = 0;
    GLint readType = 0;
    glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT, &readFormat);
    glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_TYPE, &readType);
    // Both values must match: BGRA with another component type would not fill four bytes per pixel
    // in the expected way.
    const bool bgra = readFormat == static_cast<GLint>(kGLBGRA) && readType == GL_UNSIGNED_BYTE;
    // A row is width * 4 bytes, already a multiple of 4, so no padding is added between rows.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x, y, width, height, bgra ? kGLBGRA : GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    if (glGetError() != GL_NO_ERROR) {
        return false;
    }
    layout->bottomRowFirst = true;  // GL's order
    layout->bgra = bgra;
    return true;
}

}  // namespace engine
