#pragma once

// One game run of the headless host on the null renderer, for runs that need no GPU and as
// many frames a second as the machine gives (replays, the balance report): the director
// draws through the null back end, which paints a frame on the CPU only when asked to
// (PreviewRenderBackend), with the player's store in a folder of the run's own (IsolatedRun).
//
// close() (or the destructor) ends it in the order that frees everything: the game's state,
// the director with every scene and texture, then the store.

#include <string>

#include "IsolatedRun.h"

namespace engine {
class Director;
class GLView;
}  // namespace engine

class PreviewRenderBackend;

class NullGameRun {
public:
    // `name` tells the run's store folder from those of other runs.
    NullGameRun(const std::string& name, int width, int height, const std::string& resources);
    ~NullGameRun();
    NullGameRun(const NullGameRun&) = delete;
    NullGameRun& operator=(const NullGameRun&) = delete;

    void close();

    engine::Director& director() const;
    engine::GLView* view() const { return view_; }
    // Paints the frames from the next one on, so that the last can be read back.
    void captureFrames();
    std::string folder() const { return isolated_.folder(); }

private:
    IsolatedRun isolated_;
    engine::GLView* view_ = nullptr;
    PreviewRenderBackend* preview_ = nullptr;  // owned by the renderer
    bool open_ = true;
};
