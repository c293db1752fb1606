/*
 * Holds the built-in GLSL sources and manages one shader program that lives in the render backend.
 * Initialising registers the object with the renderer to get a handle, then builds the program
 * under that handle; later calls address it by the handle. A handle of 0 or a null renderer means
 * there is no usable program, and uniform calls then do nothing. Uniform locations are cached by
 * name until the next build, and the stored sources allow the program to be rebuilt in place.
 */
#include "engine/render/GLProgram.h"

#include <cstdio>

#include "engine/director/Director.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"

namespace engine {

const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR = "ShaderPositionTextureColor";
const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP =
    "ShaderPositionTextureColor_noMVP";
const char* const GLProgram::SHADER_NAME_POSITION_COLOR = "ShaderPositionColor";
const char* const GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP = "ShaderPositionColor_noMVP";

const char* const GLProgram::ATTRIBUTE_NAME_POSITION = "a_position";
const char* const GLProgram::ATTRIBUTE_NAME_COLOR = "a_color";
const char* const GLProgram::ATTRIBUTE_NAME_TEX_COORD = "a_texCoord";
const char* const GLProgram::UNIFORM_NAME_MVP_MATRIX = "u_MVPMatrix";
const char* const GLProgram::UNIFORM_NAME_P_MATRIX = "u_PMatrix";
const char* const GLProgram::UNIFORM_NAME_SAMPLER0 = "u_texture";

const char* const GLProgram::kPositionTextureColorVert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

// Applies u_PMatrix alone, so the vertices must already carry their model and view transform.
const char* const GLProgram::kPositionTextureColorNoMVPVert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_PMatrix;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_PMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

// Fits both textured vertex shaders above, as the varyings match in name and type. The texel is
// multiplied by the vertex colour, so opaque white leaves it unchanged.
const char* const GLProgram::kPositionTextureColorFrag = R"(
precision mediump float;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord);
}
)";

// The untextured pair takes no texture coordinates; its fragment shader outputs the interpolated
// vertex colour.
const char* const GLProgram::kPositionColorVert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_fragmentColor;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_fragmentColor = a_color;
}
)";

const char* const GLProgram::kPositionColorNoMVPVert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 u_PMatrix;
varying lowp vec4 v_fragmentColor;
void main() {
    gl_Position = u_PMatrix * a_position;
    v_fragmentColor = a_color;
}
)";

const char* const GLProgram::kPositionColorFrag = R"(
precision mediump float;
varying lowp vec4 v_fragmentColor;
void main() {
    gl_FragColor = v_fragmentColor;
}
)";

GLProgram::~GLProgram() {
    // After detachFromRenderer() both fields are cleared, so a program that outlives its renderer
    // does not call into it.
    if (renderer_ && handle_ != 0) {
        renderer_->removeProgramResource(handle_);
    }
}

GLProgram* GLProgram::createWithByteArrays(const char* vertexSource, const char* fragmentSource) {
    GLProgram* program = new GLProgram();
    return autoreleaseIfInitialised(program,
                                    program->initWithByteArrays(vertexSource, fragmentSource));
}

bool GLProgram::initWithByteArrays(const char* vertexSource, const char* fragmentSource) {
    // A program that is already built is refused, so its handle cannot be lost. Null sources are
    // refused before anything is registered.
    if (handle_ != 0 || !vertexSource || !fragmentSource) {
        return false;
    }
    vertexSource_ = vertexSource;
    fragmentSource_ = fragmentSource;
    if (!renderer_) {
        renderer_ = &Director::getInstance().getRenderer();
    }
    // The handle must exist before build(), which passes it to the backend.
    handle_ = renderer_->addProgramResource(this);
    if (!build()) {
        std::fprintf(stderr, "GLProgram: %s\n", errorLog_.c_str());
        // Unregistering and zeroing the handle returns the object to its unbuilt state, so the
        // destructor does not remove it a second time.
        renderer_->removeProgramResource(handle_);
        handle_ = 0;
        return false;
    }
    return true;
}

bool GLProgram::build() {
    errorLog_.clear();
    // Locations belong to one linked program and may differ after a relink, so those cached before
    // are dropped.
    uniformLocations_.clear();
    // Goes up on every attempt, failed ones included.
    ++generation_;
    return renderer_->getBackend().createProgram(handle_, vertexSource_, fragmentSource_,
                                                 &errorLog_);
}

// [SECTION] Uniforms

int GLProgram::getUniformLocation(const std::string& name) {
    // This -1 is not cached, so the name can still be found once the program is built.
    if (!renderer_ || handle_ == 0) {
        return -1;
    }
    auto it = uniformLocations_.find(name);
    if (it != uniformLocations_.end()) {
        return it->second;
    }
    int location = renderer_->getBackend().getUniformLocation(handle_, name);
    // The backend's answer is stored whatever it is, a negative one included, so each name is
    // asked for once per build.
    uniformLocations_.emplace(name, location);
    return location;
}

void GLProgram::use() {
    if (renderer_ && handle_ != 0) {
        renderer_->getBackend().useProgram(handle_);
    }
}

void GLProgram::setUniform(int location, UniformType type, const float* values, int count) {
    if (!renderer_ || handle_ == 0 || location < 0) {
        return;
    }
    // The backend call below takes no program handle, so this program has to be current first. It
    // stays current afterwards.
    use();
    renderer_->getBackend().setUniform(location, type, values, count);
}

void GLProgram::setUniformLocationWith1f(int location, float v) {
    setUniform(location, UniformType::FLOAT, &v, 1);
}

void GLProgram::setUniformLocationWith2f(int location, float v1, float v2) {
    const float values[2] = {v1, v2};
    // count is in elements of the given type, not floats: two floats make one VEC2.
    setUniform(location, UniformType::VEC2, values, 1);
}

void GLProgram::setUniformLocationWith3f(int location, float v1, float v2, float v3) {
    const float values[3] = {v1, v2, v3};
    setUniform(location, UniformType::VEC3, values, 1);
}

void GLProgram::setUniformLocationWith4f(int location, float v1, float v2, float v3, float v4) {
    const float values[4] = {v1, v2, v3, v4};
    setUniform(location, UniformType::VEC4, values, 1);
}

void GLProgram::setUniformLocationWith1i(int location, int v) {
    // Repeats the guards of setUniform() because integers take a separate backend call. In GL a
    // sampler such as u_texture is set this way, with the index of its texture unit.
    if (!renderer_ || handle_ == 0 || location < 0) {
        return;
    }
    use();
    renderer_->getBackend().setUniformInt(location, v);
}

void GLProgram::setUniformLocationWithMatrix3fv(int location, const float* matrices, int count) {
    // The array must hold 9 floats per matrix, so 18 for a count of 2.
    setUniform(location, UniformType::MAT3, matrices, count);
}

void GLProgram::setUniformLocationWithMatrix4fv(int location, const float* matrices, int count) {
    // Needs 16 floats per matrix.
    setUniform(location, UniformType::MAT4, matrices, count);
}

// [SECTION] Rebuilding

void GLProgram::recreate() {
    // The handle is kept, so users of it need no update. Unlike a failed initialisation, a failed
    // rebuild leaves the program registered.
    if (renderer_ && handle_ != 0 && !build()) {
        std::fprintf(stderr, "GLProgram: rebuild failed: %s\n", errorLog_.c_str());
    }
}

void GLProgram::detachFromRenderer() {
    // Forgets the handle without telling the renderer. From here on lookups give -1 and setters
    // are ignored.
    renderer_ = nullptr;
    handle_ = 0;
    uniformLocations_.clear();
}

}  // namespace engine
