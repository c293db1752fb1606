#pragma once

#include <sys/types.h>

namespace engine {

// An owned block of bytes: what a whole-file read returns and what the image, font and plist
// loaders take. Copying copies the bytes; moving hands the block over. An empty Data holds no
// bytes (getBytes() is null) and has size 0.
class Data {
public:
    // The empty buffer, for functions that return a reference.
    static const Data Null;

    Data() = default;
    Data(const Data& other);
    Data(Data&& other) noexcept;
    Data& operator=(const Data& other);
    Data& operator=(Data&& other) noexcept;
    ~Data();

    // Null exactly when the buffer is empty.
    const unsigned char* getBytes() const { return bytes_; }
    unsigned char* getBytes() { return bytes_; }
    ssize_t getSize() const { return size_; }
    bool isNull() const { return bytes_ == nullptr; }

    // Replaces the content with a copy of size bytes. A null pointer or a size of 0 or less
    // leaves the buffer empty.
    void copy(const unsigned char* bytes, ssize_t size);
    // Takes ownership of a block from malloc (it is released with free). A null block or a
    // size of 0 or less leaves the buffer empty; a non-null block is freed in that case.
    void fastSet(unsigned char* bytes, ssize_t size);
    void clear();
    // Hands the block (to be released with free) to the caller and leaves the buffer empty.
    // size, if given, receives the block's size.
    unsigned char* takeBuffer(ssize_t* size);

    // Same size and same bytes.
    bool operator==(const Data& other) const;
    bool operator!=(const Data& other) const { return !(*this == other); }

private:
    unsigned char* bytes_ = nullptr;
    ssize_t size_ = 0;
};

}  // namespace engine
