#pragma once

// One game run of the headless host, from the GL context to the last frame: an EGL context of
// the frame's size, the player's store in a folder of the run's own (IsolatedRun.h), the
// desktop host services installed for the framework (their files in that folder too), and
// the director drawing through the GLES2 back end from the resource folder.
//
// close() (or the destructor) ends it in the one order that frees everything: the game's
// state, then the director with every scene and texture while the GL context is still
// current, then the host services, then the context, and last the store. Whatever else the
// game still uses at teardown (an application) must outlive close().

#include <memory>
#include <string>

#include "IsolatedRun.h"
#include "hosts/common/QvDesktopHost.h"

namespace engine {
class Director;
class GLView;
class HeadlessEGLContext;
}  // namespace engine

class GameRun {
public:
    // Null when there is no EGL context; `error` says why. `name` tells the run's store folder
    // from those of other runs.
    static std::unique_ptr<GameRun> open(const std::string& name, int width, int height,
                                         const std::string& resources, std::string* error);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    void close();

    engine::Director& director() const;
    engine::GLView* view() const { return view_; }
    // The folder of the run's store and per-install files.
    std::string folder() const { return isolated_.folder(); }
    // The framework's host for this run, installed until close(): a mode may set its overlay
    // hook and its simulated ads.
    QvDesktopHost& host() { return host_; }
    // What draws the frames, as the EGL context describes it.
    std::string description() const;

private:
    GameRun(const std::string& name, std::unique_ptr<engine::HeadlessEGLContext> egl);

    std::unique_ptr<engine::HeadlessEGLContext> egl_;
    IsolatedRun isolated_;
    QvDesktopHost host_;
    engine::GLView* view_ = nullptr;
    bool open_ = true;
};
