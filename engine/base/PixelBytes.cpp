#include "engine/base/PixelBytes.h"

#include <sys/mman.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {
namespace {

size_t pageSize() {
    static const size_t size = [] {
        const long page = sysconf(_SC_PAGESIZE);
        return page > 0 ? static_cast<size_t>(page) : size_t{4096};
    }();
    return size;
}

// Blocks of pages with a small cache of freed ones. A fresh mapping costs a page fault per
// page on its first write, and unmapping costs the kernel a zap of every page plus a flush of
// the translations cached on each core running one of our threads: a frame that takes a
// screenshot and drops a few pictures would spend milliseconds there. Freed blocks are kept
// for the next picture of about their size, up to kCachedBytes; the oldest beyond that are
// unmapped by a thread of their own.
class PagePool {
public:
    static constexpr size_t kCachedBytes = 32u << 20;

    // A block of at least `bytes`, its mapped size in *capacity.
    void* take(size_t bytes, size_t* capacity) {
        const size_t want = (bytes + pageSize() - 1) / pageSize() * pageSize();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // The smallest cached block that fits without wasting more than half again.
            auto best = cached_.end();
            for (auto it = cached_.begin(); it != cached_.end(); ++it) {
                if (it->second >= want && it->second <= want + want / 2 &&
                    (best == cached_.end() || it->second < best->second)) {
                    best = it;
                }
            }
            if (best != cached_.end()) {
                void* block = best->first;
                live_[block] = best->second;
                *capacity = best->second;
                cachedBytes_ -= best->second;
                cached_.erase(best);
                return block;
            }
        }
        void* block = mmap(nullptr, want, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED) {
            throw std::bad_alloc();
        }
        std::lock_guard<std::mutex> lock(mutex_);
        live_[block] = want;
        *capacity = want;
        return block;
    }

    void give(void* block) {
        bool wake = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            auto it = live_.find(block);
            if (it == live_.end()) {
                return;  // not ours: nothing sane to do with it
            }
            cached_.emplace_back(block, it->second);
            cachedBytes_ += it->second;
            live_.erase(it);
            while (cachedBytes_ > kCachedBytes) {
                doomed_.push_back(cached_.front());
                cachedBytes_ -= cached_.front().second;
                cached_.pop_front();
                wake = true;
            }
            if (wake && !unmapperStarted_) {
                unmapperStarted_ = true;
                std::thread([this] { unmapForever(); }).detach();
            }
        }
        if (wake) {
            wakeUnmapper_.notify_one();
        }
    }

private:
    void unmapForever() {
        std::vector<std::pair<void*, size_t>> batch;
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wakeUnmapper_.wait(lock, [this] { return !doomed_.empty(); });
                batch.swap(doomed_);
            }
            for (const auto& [block, bytes] : batch) {
                munmap(block, bytes);
            }
            batch.clear();
        }
    }

    std::mutex mutex_;
    std::unordered_map<void*, size_t> live_;        // handed out: block -> mapped bytes
    std::deque<std::pair<void*, size_t>> cached_;   // freed, oldest first
    size_t cachedBytes_ = 0;
    std::vector<std::pair<void*, size_t>> doomed_;  // waiting for the unmapping thread
    std::condition_variable wakeUnmapper_;
    bool unmapperStarted_ = false;
};

// Never destroyed: its thread may still be unmapping while the process exits.
PagePool& pool() {
    static PagePool* instance = new PagePool;
    return *instance;
}

// Blocks under this come from the ordinary heap: a page of its own would waste more than the
// heap could hold back.
constexpr size_t kOwnPagesFrom = 256 * 1024;

void* allocateBlock(size_t bytes, size_t* capacity) {
    if (bytes >= kOwnPagesFrom) {
        return pool().take(bytes, capacity);
    }
    void* block = std::malloc(bytes);
    if (!block) {
        throw std::bad_alloc();
    }
    *capacity = bytes;
    return block;
}

void freeBlock(void* block, size_t capacity) noexcept {
    if (!block) {
        return;
    }
    if (capacity < kOwnPagesFrom) {
        std::free(block);
        return;
    }
    try {
        pool().give(block);
    } catch (...) {
        // No memory for the bookkeeping: the block stays mapped rather than risk a wrong size.
    }
}

}  // namespace

PixelBytes PixelBytes::uninitialized(size_t size) {
    PixelBytes bytes;
    if (size > 0) {
        bytes.data_ = static_cast<unsigned char*>(allocateBlock(size, &bytes.capacity_));
        bytes.size_ = size;
    }
    return bytes;
}

PixelBytes::PixelBytes(PixelBytes&& other) noexcept
    : data_(other.data_), size_(other.size_), capacity_(other.capacity_) {
    other.data_ = nullptr;
    other.size_ = other.capacity_ = 0;
}

PixelBytes& PixelBytes::operator=(const PixelBytes& other) {
    if (this != &other) {
        assign(other.data(), other.data() + other.size());
    }
    return *this;
}

PixelBytes& PixelBytes::operator=(PixelBytes&& other) noexcept {
    if (this != &other) {
        clear();
        data_ = other.data_;
        size_ = other.size_;
        capacity_ = other.capacity_;
        other.data_ = nullptr;
        other.size_ = other.capacity_ = 0;
    }
    return *this;
}

bool PixelBytes::operator==(const PixelBytes& other) const {
    return size_ == other.size_ && (size_ == 0 || std::memcmp(data_, other.data_, size_) == 0);
}

void PixelBytes::resize(size_t size) {
    if (size <= capacity_) {  // also size 0 with no block: nothing to allocate
        if (size > size_) {
            std::memset(data_ + size_, 0, size - size_);
        }
        size_ = size;
        return;
    }
    size_t capacity = 0;
    auto* block = static_cast<unsigned char*>(allocateBlock(size, &capacity));
    if (size_ > 0) {
        std::memcpy(block, data_, size_);
    }
    std::memset(block + size_, 0, size - size_);
    freeBlock(data_, capacity_);
    data_ = block;
    size_ = size;
    capacity_ = capacity;
}

void PixelBytes::assign(size_t size, unsigned char value) {
    if (size > capacity_) {
        clear();
        size_t capacity = 0;
        data_ = static_cast<unsigned char*>(allocateBlock(size, &capacity));
        capacity_ = capacity;
    }
    size_ = size;
    if (size > 0) {
        std::memset(data_, value, size);
    }
}

void PixelBytes::assign(const unsigned char* first, const unsigned char* last) {
    const size_t size = static_cast<size_t>(last - first);
    if (size == 0) {
        clear();
        return;
    }
    if (size > capacity_) {
        clear();
        size_t capacity = 0;
        data_ = static_cast<unsigned char*>(allocateBlock(size, &capacity));
        capacity_ = capacity;
    }
    std::memcpy(data_, first, size);
    size_ = size;
}

void PixelBytes::clear() {
    freeBlock(data_, capacity_);
    data_ = nullptr;
    size_ = capacity_ = 0;
}

}  // namespace engine
