// The strtod-based double reading that phone builds use, against the standard library's own
// from_chars on this machine: the same value, stop position and error for every case.
#include "engine/base/from_chars_double.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace engine {
namespace {

// Both readers get the same character range, and the library's answer is the expected value, so no
// result is written out by hand. The list mixes plain numbers with input where the two could part:
// values too large or too small for a double, hexadecimal prefixes, a leading space or plus sign,
// and exponents without digits.
TEST(FromCharsDoubleTest, StrtodReadingAgreesWithTheLibrarysFromChars) {
    const char* const cases[] = {"0",
                                 "-0",
                                 "3.25",
                                 "-17.5e3",
                                 ".5",
                                 "5.",
                                 "1e400",
                                 "-1e400",
                                 "1e-400",
                                 "inf",
                                 "-infinity",
                                 "nan",
                                 "12abc",
                                 "0x1p3",
                                 "-0x10",
                                 " 1",
                                 "+1",
                                 "",
                                 "-",
                                 ".",
                                 "e5",
                                 "1e",
                                 "1e+",
                                 "7.0e-3xyz",
                                 "123456789012345678901234567890",
                                 "2.2250738585072014e-308",
                                 "0.1"};
    for (const char* text : cases) {
        const char* end = text + std::strlen(text);
        // Both outputs start from the same number, and the value is compared only when the library
        // reports success.
        double expected = 42.0;
        double actual = 42.0;
        const auto want = std::from_chars(text, end, expected);
        const auto got = fromCharsDoubleByStrtod(text, end, actual);
        // Offsets from the start are compared, so a failure prints a readable position: for
        // "12abc" both must stop at 2.
        EXPECT_EQ(got.ptr - text, want.ptr - text) << '"' << text << '"';
        EXPECT_EQ(got.ec, want.ec) << '"' << text << '"';
        if (want.ec == std::errc()) {
            // NaN is unequal to itself, so it needs its own check.
            if (std::isnan(expected)) {
                EXPECT_TRUE(std::isnan(actual)) << text;
            } else {
                EXPECT_EQ(actual, expected) << text;
                // -0 equals 0 under ==, so only the sign bit tells them apart.
                EXPECT_EQ(std::signbit(actual), std::signbit(expected)) << text;
            }
        }
    }
}

}  // namespace
}  // namespace engine
