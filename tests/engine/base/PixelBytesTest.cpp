#include "engine/base/PixelBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <utility>

using engine::PixelBytes;

namespace {

bool allZero(const PixelBytes& bytes, size_t from) {
    for (size_t i = from; i < bytes.size(); ++i) {
        if (bytes[i] != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Small buffers live in the heap, picture-sized ones in pages of their own: the same rules
// must hold on both sides of that line.
TEST(PixelBytes, BehavesAsAnOwningByteBufferWhateverItsSize) {
    for (size_t size : {size_t{16}, size_t{3} << 20}) {
        SCOPED_TRACE(size);
        PixelBytes bytes(size);
        ASSERT_EQ(bytes.size(), size);
        EXPECT_TRUE(allZero(bytes, 0));
        std::memset(bytes.data(), 0xab, size);

        PixelBytes copy = bytes;  // deep
        copy[0] = 1;
        EXPECT_EQ(bytes[0], 0xab);
        EXPECT_NE(copy, bytes);
        copy[0] = 0xab;
        EXPECT_EQ(copy, bytes);

        bytes.resize(size * 2);  // the old bytes stay, the new read as zero
        EXPECT_EQ(bytes[size - 1], 0xab);
        EXPECT_TRUE(allZero(bytes, size));
        bytes.resize(size / 2);
        EXPECT_EQ(bytes.size(), size / 2);

        PixelBytes moved = std::move(bytes);
        EXPECT_TRUE(bytes.empty());
        EXPECT_EQ(bytes.data(), nullptr);
        EXPECT_EQ(moved.size(), size / 2);

        moved.assign(size, 7);
        EXPECT_EQ(moved.size(), size);
        EXPECT_EQ(moved[size - 1], 7);
        const unsigned char three[3] = {1, 2, 3};
        moved.assign(three, three + 3);
        EXPECT_EQ(moved, (PixelBytes{1, 2, 3}));
        moved.clear();
        EXPECT_TRUE(moved.empty());
    }
}

// A picture decoded on a worker and dropped on the main thread gives its pages back for the
// next picture of that size, instead of leaving them in the worker's heap.
TEST(PixelBytes, APictureFreedOnAnotherThreadIsReusedForTheNextOfItsSize) {
    const size_t size = (5u << 20) + 123;  // a size no other test in this process asks for
    PixelBytes decoded;
    std::thread worker([&] {
        decoded.resize(size);
        decoded[size - 1] = 9;
    });
    worker.join();
    const unsigned char* block = decoded.data();
    decoded.clear();

    PixelBytes next(size);
    EXPECT_EQ(next.data(), block);
    EXPECT_TRUE(allZero(next, 0)) << "a reused block must read as zero like a fresh one";
}
