#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class GLProgram;
class Renderer;
class Texture2D;

// The program a node draws with plus the values of its own uniforms: fixed values (float,
// vec2, vec3, vec4, int, mat3, mat4, extra textures) and callbacks that upload a value
// themselves each time the program is about to draw. Its handle goes into the node's
// DrawState.program, so quads batch together only when they share the very same state.
class GLProgramState : public Ref {
public:
    // What a uniform callback is told about the uniform it feeds.
    struct Uniform {
        std::string name;
        int location = -1;  // -1 when the program has no such active uniform
        UniformType type = UniformType::FLOAT;
    };
    using UniformCallback = std::function<void(GLProgram*, Uniform*)>;

    // A new state for `program` (retained), in the autorelease pool; null without a program.
    static GLProgramState* create(GLProgram* program);
    // One shared state per program, kept by the program cache: for nodes that use a program
    // without uniforms of their own, so that they batch together.
    static GLProgramState* getOrCreateWithGLProgram(GLProgram* program);
    // The shared state of a program in the director's program cache; null for an unknown key.
    static GLProgramState* getOrCreateWithGLProgramName(const std::string& key);

    GLProgram* getGLProgram() const { return program_; }
    // The value for DrawState.program; 0 when not initialised.
    uint32_t getHandle() const { return handle_; }

    // [SECTION] Uniform values (by name; setting a name again replaces its value)
    void setUniformFloat(const std::string& name, float value);
    void setUniformVec2(const std::string& name, const Vec2& value);
    void setUniformVec3(const std::string& name, float x, float y, float z);
    void setUniformVec4(const std::string& name, const Color4F& value);
    void setUniformInt(const std::string& name, int value);
    // Column-major, not transposed.
    void setUniformMat3(const std::string& name, const float (&value)[9]);
    void setUniformMat4(const std::string& name, const float (&value)[16]);
    // Bound to its own texture unit (1, 2, ...; unit 0 is the batch texture); retained.
    void setUniformTexture(const std::string& name, Texture2D* texture);
    // Called with the program current before each batch drawn with this state; the callback
    // uploads the value itself (for example with setUniformLocationWithMatrix3fv).
    void setUniformCallback(const std::string& name, UniformCallback callback);
    size_t getUniformCount() const { return uniforms_.size(); }

    // Appends every fixed value (and extra texture handle) to `out`; false when a callback
    // feeds a uniform, since what it uploads is not known here.
    bool appendUniformValues(std::vector<float>& out) const;

    // Makes the program current and uploads every value and callback. Called by the renderer.
    void apply();
    // The renderer is going away: forget the handle.
    void detachFromRenderer();

    GLProgramState(const GLProgramState&) = delete;
    GLProgramState& operator=(const GLProgramState&) = delete;

protected:
    GLProgramState() = default;
    ~GLProgramState() override;
    bool init(GLProgram* program);

private:
    struct Value {
        Uniform uniform;
        float floats[16] = {};
        int intValue = 0;
        Texture2D* texture = nullptr;  // retained
        UniformCallback callback;
        bool isTexture = false;
    };
    Value& slot(const std::string& name, UniformType type);
    void resolveLocations();

    Renderer* renderer_ = nullptr;
    GLProgram* program_ = nullptr;  // retained
    uint32_t handle_ = 0;
    unsigned resolvedGeneration_ = 0;
    std::vector<Value> uniforms_;
};

}  // namespace engine
