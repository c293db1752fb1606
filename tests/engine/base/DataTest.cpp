/*
 * Checks how Data owns a block of bytes: copying in, taking over a malloc'd block, handing it
 * back, copying, moving and comparing. Contents are checked through holds() and expectEmpty(),
 * which look at pointer and size together. The samples contain zero bytes, so code that treated
 * the buffer as a C string would fail.
 */
#include "engine/base/Data.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <utility>

namespace engine {
namespace {

// Uses malloc because Data takes the block over and the test later releases a returned one with
// std::free; new[] would not match that.
unsigned char* mallocCopy(const char* bytes, size_t size) {
    auto* block = static_cast<unsigned char*>(std::malloc(size));
    std::memcpy(block, bytes, size);
    return block;
}

// The size is compared first, so memcmp never reads past a shorter buffer.
bool holds(const Data& data, const char* bytes, size_t size) {
    return data.getSize() == static_cast<ssize_t>(size) && data.getBytes() != nullptr &&
           std::memcmp(data.getBytes(), bytes, size) == 0;
}

void expectEmpty(const Data& data) {
    EXPECT_TRUE(data.isNull());
    EXPECT_EQ(data.getBytes(), nullptr);
    EXPECT_EQ(data.getSize(), 0);
}

TEST(Data, EmptyBufferHasNoBytesAndSizeZero) {
    Data data;
    expectEmpty(data);
    expectEmpty(Data::Null);
}

TEST(Data, CopyKeepsEmbeddedZerosAndOwnsItsBytes) {
    unsigned char source[] = {'a', 0, 'b', 0, 0, 0xff};
    Data data;
    data.copy(source, sizeof source);
    source[0] = 'z';  // the buffer must not alias the source
    EXPECT_TRUE(holds(data, "a\0b\0\0\xff", 6));
}

TEST(Data, CopyOfNothingLeavesItEmpty) {
    const unsigned char bytes[] = {1, 2, 3};
    struct Case {
        const char* name;
        const unsigned char* bytes;
        ssize_t size;
    } cases[] = {{"null pointer", nullptr, 5}, {"zero size", bytes, 0}, {"negative", bytes, -3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Data data;
        // Filled beforehand, so a copy of nothing has to drop the old bytes and not merely leave a
        // new object empty.
        data.copy(bytes, 3);
        data.copy(c.bytes, c.size);
        expectEmpty(data);
    }
}

TEST(Data, FastSetTakesOwnershipAndTakeBufferGivesItBack) {
    Data data;
    data.fastSet(mallocCopy("hello", 5), 5);
    EXPECT_TRUE(holds(data, "hello", 5));
    // Replacing frees the old block (ASan reports a leak otherwise).
    data.fastSet(mallocCopy("bye", 3), 3);
    EXPECT_TRUE(holds(data, "bye", 3));

    ssize_t size = 0;
    // The block now belongs to the caller, who must free it, and its size comes back through the
    // pointer.
    unsigned char* block = data.takeBuffer(&size);
    expectEmpty(data);
    ASSERT_EQ(size, 3);
    EXPECT_EQ(std::memcmp(block, "bye", 3), 0);
    std::free(block);

    // A block handed over with size 0 is still released.
    data.fastSet(mallocCopy("x", 1), 0);
    expectEmpty(data);
}

TEST(Data, CopiesAreIndependentAndMovesEmptyTheSource) {
    Data original;
    original.copy(reinterpret_cast<const unsigned char*>("abc\0def"), 7);

    Data copied(original);
    copied.getBytes()[0] = 'X';
    EXPECT_TRUE(holds(original, "abc\0def", 7));
    EXPECT_TRUE(holds(copied, "Xbc\0def", 7));

    Data assigned;
    assigned = original;
    EXPECT_EQ(assigned, original);
    // Equal content at different addresses shows a deep copy.
    EXPECT_NE(assigned.getBytes(), original.getBytes());
    assigned = *&assigned;  // self-assignment keeps the content
    EXPECT_TRUE(holds(assigned, "abc\0def", 7));

    Data moved(std::move(copied));
    EXPECT_TRUE(holds(moved, "Xbc\0def", 7));
    expectEmpty(copied);  // NOLINT(bugprone-use-after-move): moved-from state is specified

    moved = std::move(original);
    EXPECT_TRUE(holds(moved, "abc\0def", 7));
    expectEmpty(original);  // NOLINT(bugprone-use-after-move)

    moved.clear();
    expectEmpty(moved);
}

TEST(Data, EqualityComparesSizeAndEveryByte) {
    Data a, b;
    a.copy(reinterpret_cast<const unsigned char*>("ab\0c"), 4);
    // Differs from a only after the zero byte, so a string comparison would call the two equal.
    b.copy(reinterpret_cast<const unsigned char*>("ab\0d"), 4);
    EXPECT_NE(a, b);
    // A prefix of a: the common bytes match, and only the size tells them apart.
    b.copy(reinterpret_cast<const unsigned char*>("ab\0"), 3);
    EXPECT_NE(a, b);
    b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(Data(), Data::Null);
}

}  // namespace
}  // namespace engine
