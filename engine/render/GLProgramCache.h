#pragma once

#include <map>
#include <string>

namespace engine {

class GLProgram;
class GLProgramState;
class Renderer;

// The renderer's programs by key: the engine's standard ones (loaded on first use) and any
// custom program added under its own key, plus the one shared state per program that nodes
// without uniforms of their own draw with. Owned by the renderer; main thread only.
class GLProgramCache {
public:
    explicit GLProgramCache(Renderer& renderer);
    ~GLProgramCache();
    GLProgramCache(const GLProgramCache&) = delete;
    GLProgramCache& operator=(const GLProgramCache&) = delete;

    // The cache of the director's renderer.
    static GLProgramCache* getInstance();

    // Builds the standard position-texture-colour and position-colour programs, each with and
    // without the model-view-projection transform. Called by the renderer; idempotent.
    void loadDefaultGLPrograms();
    // Retains the program; replaces (and releases) one already under the key.
    void addGLProgram(GLProgram* program, const std::string& key);
    // Null when nothing is under the key.
    GLProgram* getGLProgram(const std::string& key) const;
    size_t getProgramCount() const { return programs_.size(); }
    // The shared state of a program (created and kept on first request).
    GLProgramState* getSharedState(GLProgram* program);

private:
    Renderer& renderer_;
    std::map<std::string, GLProgram*> programs_;          // retained
    std::map<GLProgram*, GLProgramState*> sharedStates_;  // both retained
};

}  // namespace engine
