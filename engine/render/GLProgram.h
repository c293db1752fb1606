#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class Renderer;

// A vertex and fragment shader pair linked into one program on the renderer's back end. It
// keeps its sources so the renderer can build it again when the GL context is recreated.
// Uniform setters act on the back end at once (the program is made current first); call them
// while drawing, typically from a GLProgramState uniform callback.
class GLProgram : public Ref {
public:
    // [SECTION] Names the engine's standard programs are cached under
    static const char* const SHADER_NAME_POSITION_TEXTURE_COLOR;
    static const char* const SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP;
    static const char* const SHADER_NAME_POSITION_COLOR;
    static const char* const SHADER_NAME_POSITION_COLOR_NO_MVP;

    // Vertex inputs every program reads (the renderer's Vertex layout) and the uniforms the
    // back end feeds by itself.
    static const char* const ATTRIBUTE_NAME_POSITION;   // "a_position"
    static const char* const ATTRIBUTE_NAME_COLOR;      // "a_color"
    static const char* const ATTRIBUTE_NAME_TEX_COORD;  // "a_texCoord"
    static const char* const UNIFORM_NAME_MVP_MATRIX;   // "u_MVPMatrix"
    static const char* const UNIFORM_NAME_P_MATRIX;     // "u_PMatrix"
    static const char* const UNIFORM_NAME_SAMPLER0;     // "u_texture"

    // The standard sources (GLSL ES 1.00), for custom programs that reuse one half. Batched
    // quads are already in world space (design points), so the model-view part is the
    // identity: "with MVP" multiplies by u_MVPMatrix, "no MVP" by the projection u_PMatrix
    // alone, and both put design points on screen.
    static const char* const kPositionTextureColorVert;
    static const char* const kPositionTextureColorNoMVPVert;
    static const char* const kPositionTextureColorFrag;
    static const char* const kPositionColorVert;
    static const char* const kPositionColorNoMVPVert;
    static const char* const kPositionColorFrag;

    // `renderer` null means the director's.
    explicit GLProgram(Renderer* renderer = nullptr) : renderer_(renderer) {}
    ~GLProgram() override;

    // Compiled and linked at once; null (with the log on stderr) when that fails.
    static GLProgram* createWithByteArrays(const char* vertexSource, const char* fragmentSource);
    bool initWithByteArrays(const char* vertexSource, const char* fragmentSource);
    const std::string& getErrorLog() const { return errorLog_; }
    const std::string& getVertexSource() const { return vertexSource_; }
    const std::string& getFragmentSource() const { return fragmentSource_; }

    // The back-end id; 0 until linked.
    uint32_t getHandle() const { return handle_; }
    // The renderer it lives on; null before init and after that renderer went away.
    Renderer* getRenderer() const { return renderer_; }
    // Incremented each time the program is built again; locations from before are stale.
    unsigned getGeneration() const { return generation_; }

    // [SECTION] Uniforms
    // -1 when the program has no active uniform of that name. Cached per name.
    int getUniformLocation(const std::string& name);
    void use();
    void setUniformLocationWith1f(int location, float v);
    void setUniformLocationWith2f(int location, float v1, float v2);
    void setUniformLocationWith3f(int location, float v1, float v2, float v3);
    void setUniformLocationWith4f(int location, float v1, float v2, float v3, float v4);
    void setUniformLocationWith1i(int location, int v);
    void setUniformLocationWithMatrix3fv(int location, const float* matrices, int count);
    void setUniformLocationWithMatrix4fv(int location, const float* matrices, int count);
    void setUniform(int location, UniformType type, const float* values, int count);

    // [SECTION] Rebuilding (called by the renderer)
    void recreate();
    void detachFromRenderer();

private:
    bool build();

    Renderer* renderer_;
    uint32_t handle_ = 0;
    unsigned generation_ = 0;
    std::string vertexSource_;
    std::string fragmentSource_;
    std::string errorLog_;
    std::unordered_map<std::string, int> uniformLocations_;
};

}  // namespace engine
