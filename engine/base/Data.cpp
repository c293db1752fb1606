/*
 * Manages one malloc block and its size. Copies allocate a fresh block, while moves and takeBuffer
 * pass the pointer on and leave the source empty. A null pointer stays paired with size 0, which
 * the comparison relies on.
 */
#include "engine/base/Data.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace engine {

const Data Data::Null;

Data::Data(const Data& other) {
    // The members start as null and 0 through their default initialisers, so copy finds no old
    // block to free.
    copy(other.bytes_, other.size_);
}

Data::Data(Data&& other) noexcept : bytes_(other.bytes_), size_(other.size_) {
    other.bytes_ = nullptr;
    other.size_ = 0;
}

Data& Data::operator=(const Data& other) {
    if (this != &other) {
        copy(other.bytes_, other.size_);
    }
    return *this;
}

Data& Data::operator=(Data&& other) noexcept {
    // Without this check a self-move would free the block and leave the object empty, losing its
    // content.
    if (this != &other) {
        std::free(bytes_);
        bytes_ = other.bytes_;
        size_ = other.size_;
        other.bytes_ = nullptr;
        other.size_ = 0;
    }
    return *this;
}

Data::~Data() {
    std::free(bytes_);
}

void Data::copy(const unsigned char* bytes, ssize_t size) {
    if (bytes == nullptr || size <= 0) {
        clear();
        return;
    }
    // Allocate before freeing so that copying from a block inside our own buffer stays valid.
    auto* block = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(size)));
    if (block == nullptr) {
        // Thrown before the old block is touched, so a failed copy leaves the content unchanged.
        throw std::bad_alloc();
    }
    std::memcpy(block, bytes, static_cast<size_t>(size));
    std::free(bytes_);
    bytes_ = block;
    size_ = size;
}

void Data::fastSet(unsigned char* bytes, ssize_t size) {
    if (bytes == bytes_) {
        // Re-setting our own block only changes the recorded size.
        if (bytes == nullptr || size <= 0) {
            clear();
        } else {
            size_ = size;
        }
        return;
    }
    std::free(bytes_);
    if (bytes == nullptr || size <= 0) {
        // free accepts null, so one call covers both a null block and a real one with an unusable
        // size.
        std::free(bytes);
        bytes_ = nullptr;
        size_ = 0;
        return;
    }
    bytes_ = bytes;
    size_ = size;
}

void Data::clear() {
    std::free(bytes_);
    bytes_ = nullptr;
    size_ = 0;
}

unsigned char* Data::takeBuffer(ssize_t* size) {
    unsigned char* block = bytes_;
    if (size != nullptr) {
        *size = size_;
    }
    bytes_ = nullptr;
    size_ = 0;
    return block;
}

bool Data::operator==(const Data& other) const {
    if (size_ != other.size_) {
        return false;
    }
    // Two empty buffers hold null pointers, so the size test keeps those away from memcmp.
    return size_ == 0 || std::memcmp(bytes_, other.bytes_, static_cast<size_t>(size_)) == 0;
}

}  // namespace engine
