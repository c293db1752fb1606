/*
 * Pins down how Value converts between its kinds, what its container accessors return or build,
 * and how copying, moving and equality behave. A table of cases feeds one parameterised test,
 * which reads each stored value through the scalar accessors and compares the results with the
 * row. The remaining tests are for behaviour that does not fit one row per value, such as nested
 * containers, embedded zero bytes and assignment from a value's own element. The tests share a few
 * constants and no mutable state.
 */
#include "engine/base/Value.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace engine {
namespace {

// One stored value and the result expected from each accessor. The row holds a ready Value, so the
// constructor overload chosen for the argument is tested too, through type.
struct ConversionCase {
    const char* name;
    Value value;
    Value::Type type;
    // An unsigned above INT_MAX wraps: 4000000000 - 4294967296 = -294967296. The double 1e20 and
    // the string "4294967295" stop at INT_MAX instead. Fractions are cut toward zero, so
    // 2147483647.9 gives 2147483647, and NaN gives 0.
    int asInt;
    // Negative integers wrap modulo 2^32: -7 gives 4294967296 - 7 = 4294967289. Doubles and
    // numeric strings are clamped to the range, so -2.75 gives 0 and 4294967296.0 gives UINT_MAX.
    unsigned int asUnsigned;
    double asDouble;  // asFloat is checked against (float)asDouble
    // Not the same as a non-zero asInt: 0.1f is 0 as an int yet true here, and so is NaN. The
    // string "true" is true although its number is 0, while "-1e-400" underflows to zero and is
    // false.
    bool asBool;
    // Not owned: it points to a literal or into kLongNines, which has static storage and outlives
    // the cases. As a C string it cannot express a zero byte inside the text, so that case has a
    // test of its own.
    const char* asString;
};

// GoogleTest finds this overload through the argument's namespace and uses it to print the
// parameter; without it a failing case would be shown as raw bytes.
std::ostream& operator<<(std::ostream& os, const ConversionCase& c) {
    return os << c.name;
}

class ValueConversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ValueConversion, ScalarAccessors) {
    const ConversionCase& c = GetParam();
    EXPECT_EQ(c.value.getType(), c.type);
    // NONE is the one kind that counts as null. The empty string and the null char pointer are
    // stored as STRING and must not report null.
    EXPECT_EQ(c.value.isNull(), c.type == Value::Type::NONE);
    EXPECT_EQ(c.value.asInt(), c.asInt);
    EXPECT_EQ(c.value.asUnsignedInt(), c.asUnsigned);
    double d = c.value.asDouble();
    // NaN is unequal to itself, so EXPECT_EQ would fail even on a correct result.
    if (std::isnan(c.asDouble)) {
        EXPECT_TRUE(std::isnan(d));
        EXPECT_TRUE(std::isnan(c.value.asFloat()));
    } else {
        // The comparison treats -0.0 and 0.0 as equal, so the underflow row passes with either
        // sign.
        EXPECT_EQ(d, c.asDouble);
        EXPECT_EQ(c.value.asFloat(), static_cast<float>(c.asDouble));
    }
    EXPECT_EQ(c.value.asBool(), c.asBool);
    EXPECT_EQ(c.value.asString(), c.asString);
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
// Four hundred digits stand for a number near 1e400, above the double maximum of about 1.8e308, so
// overflow has to be detected in a text without an exponent.
const std::string kLongNines(400, '9');

using T = Value::Type;
// The string rows expect lenient parsing: leading blanks, a plus sign, a fraction and an exponent
// are accepted, and trailing text is ignored, so "12px" is 12 and "abc" is 0. asString still
// returns the stored text unchanged, blanks included. Numbers print in short form: 100.0 gives
// "100", and 0.1f gives "0.1" rather than the longer digits of its double value. Containers give
// zero, false and an empty string.
INSTANTIATE_TEST_SUITE_P(
    Table, ValueConversion,
    ::testing::Values(
        ConversionCase{"none", Value(), T::NONE, 0, 0u, 0.0, false, ""},
        ConversionCase{"int", Value(42), T::INTEGER, 42, 42u, 42.0, true, "42"},
        ConversionCase{"int zero", Value(0), T::INTEGER, 0, 0u, 0.0, false, "0"},
        ConversionCase{"negative int wraps as unsigned", Value(-7), T::INTEGER, -7, 4294967289u,
                       -7.0, true, "-7"},
        ConversionCase{"int min", Value(INT_MIN), T::INTEGER, INT_MIN, 2147483648u, -2147483648.0,
                       true, "-2147483648"},
        ConversionCase{"unsigned above int max", Value(4000000000u), T::UNSIGNED, -294967296,
                       4000000000u, 4e9, true, "4000000000"},
        ConversionCase{"byte", Value(static_cast<unsigned char>(200)), T::BYTE, 200, 200u, 200.0,
                       true, "200"},
        ConversionCase{"true", Value(true), T::BOOLEAN, 1, 1u, 1.0, true, "true"},
        ConversionCase{"false", Value(false), T::BOOLEAN, 0, 0u, 0.0, false, "false"},
        ConversionCase{"double truncates", Value(2.75), T::DOUBLE, 2, 2u, 2.75, true, "2.75"},
        ConversionCase{"negative double truncates toward zero", Value(-2.75), T::DOUBLE, -2, 0u,
                       -2.75, true, "-2.75"},
        ConversionCase{"double above int range saturates", Value(1e20), T::DOUBLE, INT_MAX,
                       UINT_MAX, 1e20, true, "1e+20"},
        ConversionCase{"double below int range saturates", Value(-1e20), T::DOUBLE, INT_MIN, 0u,
                       -1e20, true, "-1e+20"},
        ConversionCase{"just below 2^31", Value(2147483647.9), T::DOUBLE, INT_MAX, 2147483647u,
                       2147483647.9, true, "2147483647.9"},
        ConversionCase{"2^32 saturates unsigned", Value(4294967296.0), T::DOUBLE, INT_MAX, UINT_MAX,
                       4294967296.0, true, "4294967296"},
        ConversionCase{"infinity", Value(kInf), T::DOUBLE, INT_MAX, UINT_MAX, kInf, true, "inf"},
        ConversionCase{"nan", Value(kNaN), T::DOUBLE, 0, 0u, kNaN, true, "nan"},
        ConversionCase{"whole double prints without point", Value(100.0), T::DOUBLE, 100, 100u,
                       100.0, true, "100"},
        ConversionCase{"float prints shortest", Value(0.1f), T::FLOAT, 0, 0u,
                       static_cast<double>(0.1f), true, "0.1"},
        ConversionCase{"float", Value(-3.5f), T::FLOAT, -3, 0u, -3.5, true, "-3.5"},
        ConversionCase{"numeric string", Value("123"), T::STRING, 123, 123u, 123.0, true, "123"},
        ConversionCase{"string with blanks and fraction", Value("  -12.75"), T::STRING, -12, 0u,
                       -12.75, true, "  -12.75"},
        ConversionCase{"string with trailing text", Value("12px"), T::STRING, 12, 12u, 12.0, true,
                       "12px"},
        ConversionCase{"string exponent", Value("1e3"), T::STRING, 1000, 1000u, 1000.0, true,
                       "1e3"},
        ConversionCase{"string plus sign", Value("+8"), T::STRING, 8, 8u, 8.0, true, "+8"},
        ConversionCase{"string uint max", Value("4294967295"), T::STRING, INT_MAX, UINT_MAX,
                       4294967295.0, true, "4294967295"},
        ConversionCase{"string overflow", Value("1e400"), T::STRING, INT_MAX, UINT_MAX, kInf, true,
                       "1e400"},
        ConversionCase{"string long mantissa overflow", Value(kLongNines), T::STRING, INT_MAX,
                       UINT_MAX, kInf, true, kLongNines.c_str()},
        ConversionCase{"string underflow", Value("-1e-400"), T::STRING, 0, 0u, -0.0, false,
                       "-1e-400"},
        ConversionCase{"string true", Value("true"), T::STRING, 0, 0u, 0.0, true, "true"},
        ConversionCase{"string false", Value("false"), T::STRING, 0, 0u, 0.0, false, "false"},
        ConversionCase{"string zero", Value("0"), T::STRING, 0, 0u, 0.0, false, "0"},
        ConversionCase{"string not a number", Value("abc"), T::STRING, 0, 0u, 0.0, false, "abc"},
        ConversionCase{"empty string", Value(""), T::STRING, 0, 0u, 0.0, false, ""},
        ConversionCase{"null char pointer", Value(static_cast<const char*>(nullptr)), T::STRING, 0,
                       0u, 0.0, false, ""},
        ConversionCase{"vector", Value(ValueVector{Value(1)}), T::VECTOR, 0, 0u, 0.0, false, ""},
        ConversionCase{"map", Value(ValueMap{{"a", Value(1)}}), T::MAP, 0, 0u, 0.0, false, ""}));

// The float maximum is about 3.4e38, so 1e39 and 1e300 exceed it while still being finite doubles.
// 3.0e38 fits and shows that the limit is not applied too early.
TEST(Value, FloatOfDoubleBeyondFloatRangeIsInfinity) {
    EXPECT_EQ(Value(1e300).asFloat(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(Value(-1e300).asFloat(), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(Value("1e39").asFloat(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(Value(3.0e38).asFloat(), 3.0e38f);
}

TEST(Value, StringKeepsBinaryBytes) {
    // The explicit length is needed: built from the literal alone, the string would end at the
    // first zero byte and hold just "a".
    std::string bytes("a\0b\0", 4);
    Value v(bytes);
    EXPECT_EQ(v.asString().size(), 4u);
    EXPECT_EQ(v.asString(), bytes);
    // The texts differ only behind the first zero byte, so a comparison that stopped there would
    // call them equal.
    EXPECT_NE(v, Value(std::string("a\0c\0", 4)));
}

TEST(Value, ConstContainerAccessorsGiveEmptyForOtherKinds) {
    // const selects the read-only accessors. On a non-const Value the same calls would replace the
    // number with a container.
    const Value number(5);
    EXPECT_TRUE(number.asValueVector().empty());
    EXPECT_TRUE(number.asValueMap().empty());
    EXPECT_TRUE(number.asIntKeyMap().empty());
    EXPECT_EQ(number.getType(), Value::Type::INTEGER);  // unchanged
}

TEST(Value, MutableAccessorsBuildNestedContainersInPlace) {
    Value root;
    // operator[] inserts a NONE value for a missing key, and the accessor called on it turns it
    // into a map, so one expression builds three levels from an empty root.
    root.asValueMap()["frames"].asValueMap()["a.png"].asValueMap()["rotated"] = Value(true);
    root.asValueMap()["list"].asValueVector().push_back(Value("x"));
    root.asValueMap()["ids"].asIntKeyMap()[7] = Value(1.5);

    ASSERT_EQ(root.getType(), Value::Type::MAP);
    // Through a const reference the accessors cannot convert anything, and at() throws on a
    // missing key where [] would insert one and hide the mistake.
    const Value& frames = root.asValueMap().at("frames");
    EXPECT_TRUE(frames.asValueMap().at("a.png").asValueMap().at("rotated").asBool());
    EXPECT_EQ(root.asValueMap().at("list").asValueVector().size(), 1u);
    EXPECT_EQ(root.asValueMap().at("ids").asIntKeyMap().at(7).asDouble(), 1.5);

    // A non-const accessor on another kind replaces it with an empty container.
    Value text("abc");
    EXPECT_TRUE(text.asValueVector().empty());
    EXPECT_EQ(text.getType(), Value::Type::VECTOR);
}

TEST(Value, CopiesAreDeepAndMovesLeaveNone) {
    Value original(ValueMap{{"list", Value(ValueVector{Value(1), Value("two")})}});
    Value copy = original;
    // Growing the inner list tests the depth of the copy: with shared nested storage, original
    // would show three elements as well.
    copy.asValueMap()["list"].asValueVector().push_back(Value(3));
    EXPECT_EQ(original.asValueMap().at("list").asValueVector().size(), 2u);
    EXPECT_EQ(copy.asValueMap().at("list").asValueVector().size(), 3u);

    Value moved = std::move(copy);
    EXPECT_TRUE(copy.isNull());  // NOLINT(bugprone-use-after-move): specified state
    EXPECT_EQ(moved.asValueMap().at("list").asValueVector().size(), 3u);

    // Assigning a value its own element must not read freed memory (ASan checks this).
    Value nested(ValueVector{Value(ValueVector{Value("inner")})});
    nested = nested.asValueVector()[0];
    ASSERT_EQ(nested.getType(), Value::Type::VECTOR);
    EXPECT_EQ(nested.asValueVector().at(0).asString(), "inner");

    Value nestedMove(ValueVector{Value(ValueVector{Value("inner")})});
    // The source lies inside the vector that the assignment replaces, so its content has to be
    // taken over before the old vector is released.
    nestedMove = std::move(nestedMove.asValueVector()[0]);
    EXPECT_EQ(nestedMove.asValueVector().at(0).asString(), "inner");

    Value self("same");
    // Writing *&self avoids the compiler warning for plain self-assignment. An operator that
    // cleared its target before copying would lose the text here.
    self = *&self;
    EXPECT_EQ(self.asString(), "same");
}

// Equality does not convert: 1, 1u and 1.0 differ by kind alone, as do 0.5f and 0.5, which both
// types hold exactly. NaN stays unequal within its own kind, and the order in which map entries
// are listed does not matter.
TEST(Value, EqualityNeedsSameTypeAndContent) {
    struct Case {
        const char* name;
        Value a;
        Value b;
        bool equal;
    } cases[] = {
        {"none", Value(), Value(), true},
        {"int", Value(3), Value(3), true},
        {"int vs other int", Value(3), Value(4), false},
        {"int vs double", Value(1), Value(1.0), false},
        {"int vs unsigned", Value(1), Value(1u), false},
        {"float vs double", Value(0.5f), Value(0.5), false},
        {"string", Value("a"), Value(std::string("a")), true},
        {"string vs number text", Value("1"), Value(1), false},
        {"nan", Value(std::nan("")), Value(std::nan("")), false},
        {"vectors", Value(ValueVector{Value(1), Value("x")}),
         Value(ValueVector{Value(1), Value("x")}), true},
        {"vector order", Value(ValueVector{Value(1), Value(2)}),
         Value(ValueVector{Value(2), Value(1)}), false},
        {"maps", Value(ValueMap{{"a", Value(1)}, {"b", Value(ValueMap{})}}),
         Value(ValueMap{{"b", Value(ValueMap{})}, {"a", Value(1)}}), true},
        {"maps differ deep", Value(ValueMap{{"a", Value(ValueVector{Value(1)})}}),
         Value(ValueMap{{"a", Value(ValueVector{Value(2)})}}), false},
        {"int key maps", Value(ValueMapIntKey{{1, Value(true)}}),
         Value(ValueMapIntKey{{1, Value(true)}}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a == c.b, c.equal);
        // Checked separately because != is an operator of its own; for NaN it has to be true.
        EXPECT_EQ(c.a != c.b, !c.equal);
    }
}

}  // namespace
}  // namespace engine
