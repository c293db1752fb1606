/*
 * Keeps programs by key and one state per program, holding its own reference on everything in both
 * maps. The standard programs enter through the same addGLProgram as custom ones, while states are
 * made only when getSharedState is first asked for them. The two maps are independent: putting
 * another program under a key leaves the state entry of the earlier one in place, and that entry
 * keeps the earlier program alive until the cache is destroyed.
 */
#include "engine/render/GLProgramCache.h"

#include "engine/director/Director.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Renderer.h"

namespace engine {

GLProgramCache::GLProgramCache(Renderer& renderer) : renderer_(renderer) {}

GLProgramCache::~GLProgramCache() {
    // Destroying a state may call back into its renderer to give up the handle, so the renderer
    // must still accept that call here or have detached the state before.
    for (auto& entry : sharedStates_) {
        entry.second->release();
        entry.first->release();
    }
    for (auto& entry : programs_) {
        entry.second->release();
    }
}

GLProgramCache* GLProgramCache::getInstance() {
    return &Director::getInstance().getRenderer().getProgramCache();
}

void GLProgramCache::loadDefaultGLPrograms() {
    struct Standard {
        const char* key;
        const char* vertex;
        const char* fragment;
    };
    static const Standard kStandard[] = {
        {GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, GLProgram::kPositionTextureColorVert,
         GLProgram::kPositionTextureColorFrag},
        {GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP,
         GLProgram::kPositionTextureColorNoMVPVert, GLProgram::kPositionTextureColorFrag},
        {GLProgram::SHADER_NAME_POSITION_COLOR, GLProgram::kPositionColorVert,
         GLProgram::kPositionColorFrag},
        {GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP, GLProgram::kPositionColorNoMVPVert,
         GLProgram::kPositionColorFrag},
    };
    for (const Standard& standard : kStandard) {
        // A taken key is skipped, so a custom program added earlier under a standard name stays. A
        // program that failed to build was never stored and is tried again on the next call.
        if (programs_.count(standard.key)) {
            continue;
        }
        GLProgram* program = new GLProgram(&renderer_);
        if (program->initWithByteArrays(standard.vertex, standard.fragment)) {
            addGLProgram(program, standard.key);
        }
        // Drops the reference from new. After a success the cache's own reference remains; after a
        // failure nothing else holds the program.
        program->release();
    }
}

void GLProgramCache::addGLProgram(GLProgram* program, const std::string& key) {
    if (!program) {
        return;
    }
    // operator[] inserts a null pointer for a new key, which is how a first insertion is told from
    // a replacement.
    GLProgram*& slot = programs_[key];
    if (slot == nullptr) {
        program->retain();
        slot = program;
        return;
    }
    assignRetained(slot, program);
}

GLProgram* GLProgramCache::getGLProgram(const std::string& key) const {
    auto it = programs_.find(key);
    return it == programs_.end() ? nullptr : it->second;
}

GLProgramState* GLProgramCache::getSharedState(GLProgram* program) {
    if (!program) {
        return nullptr;
    }
    auto it = sharedStates_.find(program);
    if (it != sharedStates_.end()) {
        return it->second;
    }
    GLProgramState* state = GLProgramState::create(program);
    // Nothing is stored on failure, for example for a program that is not linked yet, so a later
    // request can still succeed.
    if (!state) {
        return nullptr;
    }
    // The new state belongs to the autorelease pool; without this reference the map would be left
    // with a dangling pointer.
    state->retain();
    program->retain();  // keeps the map key alive as long as the entry
    sharedStates_.emplace(program, state);
    return state;
}

}  // namespace engine
