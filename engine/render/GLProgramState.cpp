/*
 * Keeps named uniform values beside a retained program and uploads them when the state is applied
 * for drawing. The setters only store: each goes through slot(), which finds or adds the entry for
 * its name, and nothing reaches the back end until apply(). Locations are looked up there too, and
 * again after the program has been rebuilt. init() has to succeed first, since it ties the state
 * to the program's renderer and obtains the handle.
 */
#include "engine/render/GLProgramState.h"

#include <cstring>

#include "engine/director/Director.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

GLProgramState* GLProgramState::create(GLProgram* program) {
    GLProgramState* state = new GLProgramState();
    return autoreleaseIfInitialised(state, state->init(program));
}

GLProgramState* GLProgramState::getOrCreateWithGLProgram(GLProgram* program) {
    if (!program || !program->getRenderer()) {
        return nullptr;
    }
    return program->getRenderer()->getProgramCache().getSharedState(program);
}

GLProgramState* GLProgramState::getOrCreateWithGLProgramName(const std::string& key) {
    GLProgramCache& cache = Director::getInstance().getRenderer().getProgramCache();
    return getOrCreateWithGLProgram(cache.getGLProgram(key));
}

GLProgramState::~GLProgramState() {
    // detachFromRenderer() clears both, so a state that outlives its renderer makes no call into
    // it here.
    if (renderer_ && handle_ != 0) {
        renderer_->removeProgramStateResource(handle_);
    }
    for (Value& value : uniforms_) {
        releaseAndNull(value.texture);
    }
    releaseAndNull(program_);
}

bool GLProgramState::init(GLProgram* program) {
    // An unlinked program has handle 0 and is refused. A non-zero handle_ means this state is
    // already registered, and a second init would register it twice.
    if (!program || !program->getRenderer() || program->getHandle() == 0 || handle_ != 0) {
        return false;
    }
    assignRetained(program_, program);
    renderer_ = program->getRenderer();
    handle_ = renderer_->addProgramStateResource(this);
    return true;
}

void GLProgramState::detachFromRenderer() {
    renderer_ = nullptr;
    handle_ = 0;
}

// [SECTION] Uniform values

GLProgramState::Value& GLProgramState::slot(const std::string& name, UniformType type) {
    for (Value& value : uniforms_) {
        if (value.uniform.name == name) {
            value.uniform.type = type;
            // The entry keeps its place and its location but forgets its former kind: a leftover
            // callback would win over the new value in apply().
            value.callback = nullptr;
            value.isTexture = false;
            releaseAndNull(value.texture);
            return value;
        }
    }
    uniforms_.emplace_back();
    // Callers write through this reference at once, because adding another name may move the
    // entries and leave it dangling.
    Value& value = uniforms_.back();
    value.uniform.name = name;
    value.uniform.type = type;
    resolvedGeneration_ = 0;  // the new name has no location yet
    return value;
}

void GLProgramState::setUniformFloat(const std::string& name, float v) {
    slot(name, UniformType::FLOAT).floats[0] = v;
}

void GLProgramState::setUniformVec2(const std::string& name, const Vec2& v) {
    Value& value = slot(name, UniformType::VEC2);
    value.floats[0] = v.x;
    value.floats[1] = v.y;
}

void GLProgramState::setUniformVec3(const std::string& name, float x, float y, float z) {
    Value& value = slot(name, UniformType::VEC3);
    value.floats[0] = x;
    value.floats[1] = y;
    value.floats[2] = z;
}

void GLProgramState::setUniformVec4(const std::string& name, const Color4F& v) {
    Value& value = slot(name, UniformType::VEC4);
    value.floats[0] = v.r;
    value.floats[1] = v.g;
    value.floats[2] = v.b;
    value.floats[3] = v.a;
}

void GLProgramState::setUniformInt(const std::string& name, int v) {
    slot(name, UniformType::INT).intValue = v;
}

void GLProgramState::setUniformMat3(const std::string& name, const float (&v)[9]) {
    // v is a reference to an array, so sizeof v covers all nine floats rather than a pointer.
    std::memcpy(slot(name, UniformType::MAT3).floats, v, sizeof v);
}

void GLProgramState::setUniformMat4(const std::string& name, const float (&v)[16]) {
    std::memcpy(slot(name, UniformType::MAT4).floats, v, sizeof v);
}

void GLProgramState::setUniformTexture(const std::string& name, Texture2D* texture) {
    Value& value = slot(name, UniformType::INT);
    value.isTexture = true;
    assignRetained(value.texture, texture);
}

void GLProgramState::setUniformCallback(const std::string& name, UniformCallback callback) {
    // FLOAT is a placeholder here; the callback is told this type whatever it uploads.
    slot(name, UniformType::FLOAT).callback = std::move(callback);
}

// [SECTION] Drawing

void GLProgramState::resolveLocations() {
    for (Value& value : uniforms_) {
        value.uniform.location = program_->getUniformLocation(value.uniform.name);
    }
    resolvedGeneration_ = program_->getGeneration();
}

bool GLProgramState::appendUniformValues(std::vector<float>& out) const {
    for (const Value& value : uniforms_) {
        if (value.callback) {
            // Values of the uniforms before this one are already in out, so on false its contents
            // are incomplete.
            return false;
        }
        if (value.isTexture) {
            out.push_back(static_cast<float>(value.texture ? value.texture->getName() : 0));
        } else if (value.uniform.type == UniformType::INT) {
            out.push_back(static_cast<float>(value.intValue));
        } else {
            // All 16 floats go in whatever the type: a vec2 adds as many numbers as a mat4.
            out.insert(out.end(), value.floats, value.floats + 16);
        }
    }
    return true;
}

void GLProgramState::apply() {
    if (!program_ || !renderer_) {
        return;
    }
    program_->use();
    // A rebuilt program may place its uniforms elsewhere, so locations from another generation are
    // not reused.
    if (resolvedGeneration_ != program_->getGeneration()) {
        resolveLocations();
    }
    RenderBackend& backend = renderer_->getBackend();
    int unit = 1;
    for (Value& value : uniforms_) {
        if (value.callback) {
            // Called even without a location, so callbacks that keep derived state still run.
            value.callback(program_, &value.uniform);
            continue;
        }
        if (value.uniform.location < 0) {
            continue;
        }
        // Tested before the type, because setUniformTexture() stores its entries as INT too. Only
        // textures with a location use up a unit: with locations 3, -1 and 5, the first gets unit
        // 1 and the third unit 2. A null texture still takes one, with 0 bound to it.
        if (value.isTexture) {
            backend.bindTexture(unit, value.texture ? value.texture->getName() : 0);
            backend.setUniformInt(value.uniform.location, unit);
            ++unit;
        } else if (value.uniform.type == UniformType::INT) {
            backend.setUniformInt(value.uniform.location, value.intValue);
        } else {
            backend.setUniform(value.uniform.location, value.uniform.type, value.floats, 1);
        }
    }
}

}  // namespace engine
