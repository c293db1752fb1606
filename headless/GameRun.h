#pragma once

// One game run of the headless host, from the GL context to the last frame: an EGL context of
// the frame's size (or, for a null run, the null renderer with a software preview of the
// frames read back), the
// player's store in a folder of the run's own (IsolatedRun.h), the desktop host services
// installed for the framework (their files in that folder too), and the director drawing from
// the resource folder.
//
// close() (or the destructor) ends it in the one order that frees everything: the game's
// state, then the director with every scene and texture while the GL context is still
// current, then the host services, then the context, and last the store. Whatever else the
// game still uses at teardown (an application) must outlive close().

#include <memory>
#include <string>

#include "IsolatedRun.h"
#include "hosts/common/QvDesktopHost.h"

struct HeadlessOptions;

namespace engine {
class Director;
class GLView;
class HeadlessEGLContext;
}  // namespace engine

class GameRun {
public:
    struct Settings {
        std::string name;  // tells the run's store folder from those of other runs
        int width = 1280;
        int height = 720;
        std::string resources;
        // No GPU: the null back end, which paints a frame in software only when it is read.
        bool nullRenderer = false;
        // Whether frames will be read back (screenshots): a null run then keeps each frame's
        // draw calls to paint them; otherwise it reads back only the clear colour.
        bool readsFrames = true;
    };

    // Null when there is no EGL context for a GPU run; `error` says why.
    static std::unique_ptr<GameRun> open(const Settings& settings, std::string* error);
    // The run of a headless mode named `name`, with the frame, resources and renderer its
    // options ask for; null, after saying why on the error output, when there is none.
    static std::unique_ptr<GameRun> openFor(const std::string& name, const HeadlessOptions& options,
                                            bool readsFrames);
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
    // What draws the frames: the EGL context's description, or the null renderer.
    std::string description() const;
    // Reads back the last frame drawn and saves it as a PNG, saying so on the output; false
    // (with the reason on the error output) when it cannot be read or written.
    bool saveLastFrame(const std::string& path);

private:
    GameRun(const std::string& name, std::unique_ptr<engine::HeadlessEGLContext> egl);

    std::unique_ptr<engine::HeadlessEGLContext> egl_;
    IsolatedRun isolated_;
    QvDesktopHost host_;
    engine::GLView* view_ = nullptr;
    bool open_ = true;
};
