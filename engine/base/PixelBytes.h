#pragma once

#include <cstddef>
#include <initializer_list>

namespace engine {

// The bytes of a picture (decoded pixels, converted texels, a screen read back), in pages of
// their own rather than in the C library's heap. The heap would keep a picture's block in the
// arena of the thread that made it (a decoding worker), holding its pages after the picture
// is gone and handing them back in bulk at unpredictable times; pages of their own go back to
// a small shared pool when freed, whichever thread frees them (PixelBytes.cpp).
//
// A plain owning buffer: moves are free, copies are deep, new bytes read as zero.
class PixelBytes {
public:
    PixelBytes() = default;
    explicit PixelBytes(size_t size) { resize(size); }
    PixelBytes(const unsigned char* first, const unsigned char* last) { assign(first, last); }
    PixelBytes(std::initializer_list<unsigned char> bytes) {
        assign(bytes.begin(), bytes.end());
    }
    PixelBytes(const PixelBytes& other) { assign(other.data(), other.data() + other.size()); }
    PixelBytes(PixelBytes&& other) noexcept;
    PixelBytes& operator=(const PixelBytes& other);
    PixelBytes& operator=(PixelBytes&& other) noexcept;
    ~PixelBytes() { clear(); }
    // `size` bytes left as the block holds them, for a buffer written whole before it is read
    // (a frame read back, a halving): zeroing a screenful first costs a pass over it.
    static PixelBytes uninitialized(size_t size);

    unsigned char* data() { return data_; }
    const unsigned char* data() const { return data_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    unsigned char& operator[](size_t i) { return data_[i]; }
    unsigned char operator[](size_t i) const { return data_[i]; }
    bool operator==(const PixelBytes& other) const;
    bool operator!=(const PixelBytes& other) const { return !(*this == other); }

    // Keeps the first min(size, size()) bytes; the rest read as zero.
    void resize(size_t size);
    void assign(size_t size, unsigned char value);
    void assign(const unsigned char* first, const unsigned char* last);
    // Frees the block.
    void clear();

private:
    unsigned char* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

}  // namespace engine
