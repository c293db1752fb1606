/*
 * Turns picture bytes into texture-ready texels on one worker thread per batch and keeps the
 * results until they are taken. A path moves from inFlight_ to staged_ through deliver, which runs
 * from a message the worker queued or, when a caller has to wait, from finishDecoding after a
 * join. The maps belong to the main thread, and a result slot belongs to the worker until its
 * message is posted, so no lock is needed. batches_ keeps each batch alive until finishBatch has
 * joined its thread.
 */
#include "engine/render/TexturePrefetcher.h"

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/platform/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {

// One worker's list. The worker writes results[i] and only then posts the message for i; the
// main thread reads results[i] when that message runs, or after joining the thread.
struct TexturePrefetcher::Batch {
    std::vector<std::pair<std::string, Data>> files;
    PixelFormat alphaFormat = PixelFormat::RGBA8888;
    bool uploadAhead = true;
    std::vector<Staged> results;
    std::vector<bool> delivered;  // main thread only
    size_t deliveredCount = 0;    // main thread only
    std::atomic<bool> cancel{false};
    Scheduler* scheduler = nullptr;  // retained and released on the main thread
    std::thread thread;
};

namespace {

// Worker thread: touches only the file's bytes and its own result.
void decode(const std::string& fullPath, const Data& bytes, PixelFormat alphaFormat,
            TexturePrefetcher::Staged* out) {
    out->fullPath = fullPath;
    Image image;
    // On failure `decoded` stays false, but the worker still posts the message, so the batch's
    // delivery count can reach its total.
    if (bytes.isNull() || !image.initWithImageData(bytes.getBytes(), bytes.getSize())) {
        return;
    }
    out->width = image.getWidth();
    out->height = image.getHeight();
    out->texels = Texture2D::texelsForImage(image, alphaFormat, &out->format, &out->premultiplied);
    out->decoded = true;
}

}  // namespace

TexturePrefetcher::TexturePrefetcher() : lifeline_(std::make_shared<Lifeline>()) {
    lifeline_->owner = this;
}

TexturePrefetcher::~TexturePrefetcher() {
    clear();
    // A message still queued holds only a weak reference and tests `owner`, so it does nothing
    // once this object is gone.
    lifeline_->owner = nullptr;
}

void TexturePrefetcher::prefetch(std::vector<std::pair<std::string, Data>> files,
                                 PixelFormat alphaFormat, bool uploadAhead) {
    // Only paths from earlier calls are dropped here. A path given twice in `files` is decoded
    // twice but has one inFlight_ entry: the first delivery stages it and the second is discarded.
    files.erase(std::remove_if(files.begin(), files.end(),
                               [this](const auto& file) { return isPending(file.first); }),
                files.end());
    if (files.empty()) {
        return;
    }
    auto batch = std::make_shared<Batch>();
    batch->files = std::move(files);
    batch->alphaFormat = alphaFormat;
    batch->uploadAhead = uploadAhead;
    // Sized before the thread starts and not resized afterwards, so the worker can write one
    // element while the main thread reads another.
    batch->results.resize(batch->files.size());
    batch->delivered.assign(batch->files.size(), false);
    batch->scheduler = Director::getInstance().getScheduler();
    batch->scheduler->retain();
    for (const auto& file : batch->files) {
        inFlight_[file.first] = batch;
    }
    batches_.push_back(batch);
    std::weak_ptr<Lifeline> lifeline = lifeline_;
    Batch* raw = batch.get();
    // The thread gets no owning pointer: if it held the last one, the batch would destroy its own
    // still joinable std::thread, which terminates the program.
    std::weak_ptr<Batch> weakBatch = batch;
    batch->thread = std::thread([raw, lifeline, weakBatch] {
        for (size_t i = 0; i < raw->files.size(); ++i) {
            if (raw->cancel.load()) {
                return;
            }
            decode(raw->files[i].first, raw->files[i].second, raw->alphaFormat, &raw->results[i]);
            raw->scheduler->runOnMainThread([lifeline, weakBatch, i] {
                auto alive = lifeline.lock();
                auto batch = weakBatch.lock();
                if (alive && alive->owner && batch) {
                    alive->owner->deliver(batch, i);
                }
            });
        }
    });
}

void TexturePrefetcher::uploadAheadAfterAll(const std::string& fullPath) {
    auto staged = staged_.find(fullPath);
    if (staged != staged_.end()) {
        staged->second.uploadAhead = true;
    } else if (inFlight_.count(fullPath)) {
        promoted_.insert(fullPath);
    }
}

bool TexturePrefetcher::isPending(const std::string& fullPath) const {
    return inFlight_.count(fullPath) > 0 || staged_.count(fullPath) > 0;
}

void TexturePrefetcher::deliver(const std::shared_ptr<Batch>& batch, size_t index) {
    // finishDecoding offers every index, including those whose messages have already run; these
    // are skipped here.
    if (index >= batch->delivered.size() || batch->delivered[index]) {
        return;
    }
    batch->delivered[index] = true;
    ++batch->deliveredCount;
    const std::string& path = batch->files[index].first;
    auto it = inFlight_.find(path);
    // The entry is gone after forgetPending, or names a newer batch if the path was requested
    // again. In both cases this result is dropped but still counted.
    if (it != inFlight_.end() && it->second == batch) {
        inFlight_.erase(it);
        batch->results[index].uploadAhead = batch->uploadAhead || promoted_.erase(path) > 0;
        stage(std::move(batch->results[index]));
    }
    if (batch->deliveredCount == batch->files.size()) {
        finishBatch(batch);
    }
}

void TexturePrefetcher::stage(Staged staged) {
    if (!staged.decoded) {
        return;  // the texture cache reports the file itself when it is asked for
    }
    const std::string path = staged.fullPath;
    // staged_ and stagedOrder_ must hold the same paths, once each: oldestForUpload looks up with
    // at(), which throws on a missing key, and take erases from both.
    stagedOrder_.push_back(path);
    staged_[path] = std::move(staged);
}

void TexturePrefetcher::finishBatch(const std::shared_ptr<Batch>& batch) {
    // Joining comes first because the worker uses the scheduler through a plain pointer until it
    // ends.
    if (batch->thread.joinable()) {
        batch->thread.join();
    }
    if (batch->scheduler) {
        batch->scheduler->release();
        batch->scheduler = nullptr;
    }
    batches_.erase(std::remove(batches_.begin(), batches_.end(), batch), batches_.end());
}

bool TexturePrefetcher::take(const std::string& fullPath, Staged* out) {
    auto flying = inFlight_.find(fullPath);
    if (flying != inFlight_.end()) {
        // Needed now: wait for the workers, then take everything they made at once.
        finishDecoding();
    }
    auto it = staged_.find(fullPath);
    if (it == staged_.end()) {
        return false;
    }
    *out = std::move(it->second);
    staged_.erase(it);
    stagedOrder_.erase(std::find(stagedOrder_.begin(), stagedOrder_.end(), fullPath));
    return true;
}

const TexturePrefetcher::Staged* TexturePrefetcher::oldestForUpload() const {
    for (const std::string& path : stagedOrder_) {
        const Staged& staged = staged_.at(path);
        if (staged.uploadAhead) {
            return &staged;
        }
    }
    return nullptr;
}

bool TexturePrefetcher::takeOldestForUpload(Staged* out) {
    const Staged* oldest = oldestForUpload();
    // The path is copied because take moves from and erases the very entry that `oldest` points
    // to.
    return oldest && take(std::string(oldest->fullPath), out);
}

size_t TexturePrefetcher::oldestForUploadBytes() const {
    const Staged* oldest = oldestForUpload();
    return oldest ? oldest->texels.size() : 0;
}

void TexturePrefetcher::finishDecoding() {
    // A copy is walked because delivering a batch's last result removes it from batches_.
    std::vector<std::shared_ptr<Batch>> batches = batches_;
    for (const auto& batch : batches) {
        if (batch->thread.joinable()) {
            batch->thread.join();
        }
        for (size_t i = 0; i < batch->files.size(); ++i) {
            deliver(batch, i);
        }
    }
}

void TexturePrefetcher::joinAll() {
    // All flags are set before the first join, so the workers wind down together instead of one
    // after another.
    for (const auto& batch : batches_) {
        batch->cancel.store(true);
    }
    std::vector<std::shared_ptr<Batch>> batches = batches_;
    for (const auto& batch : batches) {
        finishBatch(batch);
    }
    batches_.clear();
}

void TexturePrefetcher::forgetPending() {
    promoted_.clear();
    inFlight_.clear();
    staged_.clear();
    stagedOrder_.clear();
}

void TexturePrefetcher::clear() {
    joinAll();
    promoted_.clear();
    inFlight_.clear();
    staged_.clear();
    stagedOrder_.clear();
}

}  // namespace engine
