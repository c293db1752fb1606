#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/Data.h"
#include "engine/base/PixelBytes.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class Scheduler;

// Decodes picture files ahead of their first use, off the main thread: the main thread reads
// the files' bytes, a worker thread decodes them and converts the pixels to their texture
// format, and each result comes back through the scheduler's main-thread queue. What has come
// back waits here, staged, until the texture cache uploads it (a bounded amount per frame) or
// asks for it because it is needed now. One worker thread per batch; nothing is locked here.
//
// Main thread only, like the texture cache that owns it.
class TexturePrefetcher {
public:
    // Decoded texels of one file, ready for Texture2D::initWithData.
    struct Staged {
        std::string fullPath;
        int width = 0;
        int height = 0;
        PixelFormat format = PixelFormat::RGBA8888;
        bool premultiplied = true;
        PixelBytes texels;
        bool decoded = false;      // false: the bytes were no picture
        bool uploadAhead = true;   // uploaded by the per-frame budget, or only when asked for
    };

    TexturePrefetcher();
    // Stops the workers (each finishes the image it is on) and joins them.
    ~TexturePrefetcher();
    TexturePrefetcher(const TexturePrefetcher&) = delete;
    TexturePrefetcher& operator=(const TexturePrefetcher&) = delete;

    // Starts decoding `files` (full path and the file's bytes) into textures of the
    // `alphaFormat` family (see Texture2D::setDefaultAlphaPixelFormat). Paths already staged or
    // on their way are skipped. With `uploadAhead` false the results wait in memory until they
    // are asked for, taking no texture memory before.
    void prefetch(std::vector<std::pair<std::string, Data>> files, PixelFormat alphaFormat,
                  bool uploadAhead);
    // A result kept until asked for (or still on its way to be) goes up with the per-frame
    // budget after all: the screen that shows it is about to come.
    void uploadAheadAfterAll(const std::string& fullPath);
    // Whether `fullPath` is staged or on its way.
    bool isPending(const std::string& fullPath) const;
    size_t stagedCount() const { return stagedOrder_.size(); }
    size_t inFlightCount() const { return inFlight_.size(); }

    // The staged result for `fullPath`, waiting for its worker if it is still being decoded;
    // false when it was never asked for.
    bool take(const std::string& fullPath, Staged* out);
    // The oldest staged result meant to be uploaded ahead, if any.
    bool takeOldestForUpload(Staged* out);
    // Bytes of texels of that result (0 when none).
    size_t oldestForUploadBytes() const;
    // Waits for every worker and stages all they made, at once (tests; a host that wants
    // everything decoded before it goes on).
    void finishDecoding();
    // Forgets the staged results and those still on their way (their workers go on and what
    // they make is dropped), without waiting for anything.
    void forgetPending();
    // Forgets every staged result and stops the workers.
    void clear();

private:
    struct Batch;
    struct Lifeline {
        TexturePrefetcher* owner = nullptr;  // main thread only
    };
    void deliver(const std::shared_ptr<Batch>& batch, size_t index);
    void stage(Staged staged);
    const Staged* oldestForUpload() const;
    void finishBatch(const std::shared_ptr<Batch>& batch);
    void joinAll();

    std::shared_ptr<Lifeline> lifeline_;
    std::vector<std::shared_ptr<Batch>> batches_;
    std::unordered_map<std::string, std::shared_ptr<Batch>> inFlight_;
    std::unordered_map<std::string, Staged> staged_;
    std::deque<std::string> stagedOrder_;
    std::unordered_set<std::string> promoted_;  // on their way, to be uploaded ahead
};

}  // namespace engine
