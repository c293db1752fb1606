/*
 * Implements a variant value as a tagged union: type_ tells which member of field_ is in use, with
 * scalars stored inline and strings and containers held as heap objects owned by the Value. Copies
 * are deep and go through copyFrom, while moves hand the pointer over in moveFrom; both expect a
 * NONE target, so assignment calls clear() first. Numeric getters convert between types, with text
 * parsed by parseLeadingNumber and floating values saturated before they become integers.
 * Container getters do not convert: the const ones fall back to shared empty objects, the others
 * replace the content with a new container.
 */
#include "engine/base/Value.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/base/from_chars_double.h"

namespace engine {

namespace {

// The const container getters return references to these when the type does not match, so such a
// reference stays valid after the call and even after the Value is gone.
const std::string kEmptyString;
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;
const ValueMapIntKey kEmptyIntKeyMap;

// Truncates toward zero into [lo, hi]; NaN gives 0. A plain cast is undefined for values
// outside the target range, and file data can hold anything.
template <typename Int>
Int saturate(double v) {
    // Has to come first: NaN fails both comparisons below and would reach the cast.
    if (std::isnan(v)) {
        return 0;
    }
    constexpr Int lo = std::numeric_limits<Int>::min();
    constexpr Int hi = std::numeric_limits<Int>::max();
    // For unsigned targets lo is 0, so every negative value ends here as 0.
    if (v <= static_cast<double>(lo)) {
        return lo;
    }
    // hi + 1 is a power of two and exact as a double; hi itself may not be.
    if (v >= static_cast<double>(hi) + 1.0) {
        // For a byte the limit is 256: 300.0 gives 255 here, while 255.9 passes on and is
        // truncated to 255 by the cast.
        return hi;
    }
    return static_cast<Int>(v);
}

// The power of ten of the leading digit of a decimal number text (digits, optional point and
// fraction, optional exponent), used only to tell overflow from underflow.
long decimalOrder(const char* p, const char* end) {
    // "250" has three integer digits and gives order 2. "0.004" has none and two zeros after the
    // point, so it gives -(2 + 1) = -3.
    long intDigits = 0;
    long fracZeros = 0;
    bool seenNonZero = false;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        // Leading zeros do not count, so "007" has the same order as "7".
        if (*p != '0' || seenNonZero) {
            seenNonZero = true;
            ++intDigits;
        }
    }
    if (p < end && *p == '.') {
        for (++p; p < end && *p >= '0' && *p <= '9'; ++p) {
            // Only zeros ahead of the first nonzero digit shift the order; later fraction digits
            // have no effect on it.
            if (!seenNonZero && *p == '0') {
                ++fracZeros;
            } else {
                seenNonZero = true;
            }
        }
    }
    long exponent = 0;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negative = p < end && *p == '-';
        if (p < end && (*p == '-' || *p == '+')) {
            ++p;
        }
        for (; p < end && *p >= '0' && *p <= '9'; ++p) {
            // The exponent stops growing once it reaches a million, which keeps it below ten
            // million and within a long however many digits the text has. The remaining digits are
            // still consumed.
            if (exponent < 1000000) {
                exponent = exponent * 10 + (*p - '0');
            }
        }
        exponent = negative ? -exponent : exponent;
    }
    // The mantissa's order and the exponent add up: "0.001e-400" gives -3 - 400 = -403, an
    // underflow.
    return (intDigits > 0 ? intDigits - 1 : -(fracZeros + 1)) + exponent;
}

// The leading decimal number of a text, after leading blanks and an optional '+'; 0 when
// there is none. from_chars is used because strtod depends on the process locale.
double parseLeadingNumber(const std::string& text) {
    // Text after the number is ignored, so "12px" reads as 12.
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end &&
           (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v')) {
        ++p;
    }
    // from_chars accepts a minus sign but not a plus.
    if (p < end && *p == '+') {
        ++p;
    }
    double value = 0.0;
    auto result = fromCharsDouble(p, end, value);
    // The range error alone does not tell the direction, so the order of the text decides:
    // "-1e999" has order 999 and gives negative infinity, "1e-999" has order -999 and gives 0. The
    // minus is skipped first because decimalOrder expects a digit or point.
    if (result.ec == std::errc::result_out_of_range) {
        // Too large reads as infinity, too small as zero, as strtod would give.
        double inf = std::numeric_limits<double>::infinity();
        bool negative = *p == '-';
        return decimalOrder(negative ? p + 1 : p, result.ptr) > 0 ? (negative ? -inf : inf)
                                                                  : (negative ? -0.0 : 0.0);
    }
    // No number at the start, as in "abc" or empty text.
    if (result.ec != std::errc()) {
        return 0.0;
    }
    return value;
}

// Without a precision, to_chars writes the shortest text that reads back as the same value of that
// type. A template keeps floats as floats: 0.1f gives "0.1", whereas widened to double it would
// show digits of its rounding error. The buffer is not zero-terminated, so the string ends at
// result.ptr.
template <typename Float>
std::string formatShortest(Float v) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

}  // namespace

const Value Value::Null;

// Each constructor sets the tag and the matching member together, and the argument's static type
// picks the tag: Value(1) is INTEGER, Value(1.0) is DOUBLE.
Value::Value(unsigned char v) : type_(Type::BYTE) {
    field_.byteVal = v;
}
Value::Value(int v) : type_(Type::INTEGER) {
    field_.intVal = v;
}
Value::Value(unsigned int v) : type_(Type::UNSIGNED) {
    field_.unsignedVal = v;
}
Value::Value(float v) : type_(Type::FLOAT) {
    field_.floatVal = v;
}
Value::Value(double v) : type_(Type::DOUBLE) {
    field_.doubleVal = v;
}
Value::Value(bool v) : type_(Type::BOOLEAN) {
    field_.boolVal = v;
}

// Without this overload a string literal would convert to bool rather than to std::string, since a
// built-in conversion is preferred over a class one. A null pointer gives an empty string.
Value::Value(const char* v) : type_(Type::STRING) {
    field_.strVal = v ? new std::string(v) : new std::string();
}

Value::Value(const std::string& v) : type_(Type::STRING) {
    field_.strVal = new std::string(v);
}
// The new string takes over the buffer of the argument instead of copying its characters.
Value::Value(std::string&& v) : type_(Type::STRING) {
    field_.strVal = new std::string(std::move(v));
}
Value::Value(const ValueVector& v) : type_(Type::VECTOR) {
    field_.vectorVal = new ValueVector(v);
}
// Takes over the elements; the const overload above copies each of them deeply.
Value::Value(ValueVector&& v) : type_(Type::VECTOR) {
    field_.vectorVal = new ValueVector(std::move(v));
}
Value::Value(const ValueMap& v) : type_(Type::MAP) {
    field_.mapVal = new ValueMap(v);
}
Value::Value(ValueMap&& v) : type_(Type::MAP) {
    field_.mapVal = new ValueMap(std::move(v));
}
Value::Value(const ValueMapIntKey& v) : type_(Type::INT_KEY_MAP) {
    field_.intKeyMapVal = new ValueMapIntKey(v);
}
Value::Value(ValueMapIntKey&& v) : type_(Type::INT_KEY_MAP) {
    field_.intKeyMapVal = new ValueMapIntKey(std::move(v));
}

Value::Value(const Value& other) {
    copyFrom(other);
}

// Being noexcept matters to std::vector, which otherwise copies its elements when it grows, and
// here each copy would be deep.
Value::Value(Value&& other) noexcept {
    moveFrom(other);
}

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // Copy first: other may live inside this value's own container.
        Value copy(other);
        // Nothing from here on throws, so if the copy above ran out of memory the old content is
        // still intact.
        clear();
        moveFrom(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        // Take other's content before releasing ours, since other may be one of our elements.
        Value taken;
        taken.moveFrom(other);
        // This may destroy other itself, as in v = std::move(v.asValueVector()[0]), so other is
        // not touched again afterwards.
        clear();
        moveFrom(taken);
    }
    return *this;
}

Value::~Value() {
    clear();
}

// Deleting a container destroys its elements, which run clear() in turn, so the recursion goes as
// deep as the nesting.
void Value::clear() {
    switch (type_) {
        case Type::STRING:
            delete field_.strVal;
            break;
        case Type::VECTOR:
            delete field_.vectorVal;
            break;
        case Type::MAP:
            delete field_.mapVal;
            break;
        case Type::INT_KEY_MAP:
            delete field_.intKeyMapVal;
            break;
        default:
            break;
    }
    // The reset makes a repeated clear() harmless, such as the destructor's after an explicit one,
    // and leaves the value in the state that moveFrom expects.
    type_ = Type::NONE;
    field_ = Field{};
}

// Copying a container copies its elements through Value's copy constructor, so the whole tree is
// duplicated and nothing is shared.
void Value::copyFrom(const Value& other) {
    // Called on a NONE value only.
    switch (other.type_) {
        case Type::STRING:
            field_.strVal = new std::string(*other.field_.strVal);
            break;
        case Type::VECTOR:
            field_.vectorVal = new ValueVector(*other.field_.vectorVal);
            break;
        case Type::MAP:
            field_.mapVal = new ValueMap(*other.field_.mapVal);
            break;
        case Type::INT_KEY_MAP:
            field_.intKeyMapVal = new ValueMapIntKey(*other.field_.intKeyMapVal);
            break;
        default:
            field_ = other.field_;
            break;
    }
    // With the tag set last, a throwing allocation above cannot leave it announcing an object that
    // was never created.
    type_ = other.type_;
}

void Value::moveFrom(Value& other) noexcept {
    // Called on a NONE value only; the pointers change hands.
    field_ = other.field_;
    type_ = other.type_;
    // The source must stop owning the object, or both destructors would delete it.
    other.type_ = Type::NONE;
    other.field_ = Field{};
}

// Integer types are cast directly and wrap, whereas floating values and text saturate: INTEGER 300
// read as a byte is 300 - 256 = 44, but DOUBLE 300.0 and the text "300" both give 255. NONE and
// containers give 0.
template <typename Int>
Int Value::asInteger() const {
    switch (type_) {
        case Type::BYTE:
            return static_cast<Int>(field_.byteVal);
        case Type::INTEGER:
            return static_cast<Int>(field_.intVal);
        case Type::UNSIGNED:
            return static_cast<Int>(field_.unsignedVal);
        case Type::BOOLEAN:
            return field_.boolVal ? 1 : 0;
        case Type::FLOAT:
        case Type::DOUBLE:
        case Type::STRING:
            return saturate<Int>(asDouble());
        default:
            return 0;
    }
}

unsigned char Value::asByte() const {
    return asInteger<unsigned char>();
}

int Value::asInt() const {
    return asInteger<int>();
}

unsigned int Value::asUnsignedInt() const {
    return asInteger<unsigned int>();
}

float Value::asFloat() const {
    // Returned directly, since no conversion is needed.
    if (type_ == Type::FLOAT) {
        return field_.floatVal;
    }
    // Narrowing a finite double beyond the float range is undefined in C++, so it is mapped
    // to infinity explicitly.
    double d = asDouble();
    // Infinity and NaN are left to the cast, which preserves them; only finite values such as 1e39
    // need the mapping.
    if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) {
        return d > 0 ? std::numeric_limits<float>::infinity()
                     : -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(d);
}

// The number types all widen to double without loss, which lets asFloat and the floating and text
// cases of asInteger build on this getter.
double Value::asDouble() const {
    switch (type_) {
        case Type::BYTE:
            return field_.byteVal;
        case Type::INTEGER:
            return field_.intVal;
        case Type::UNSIGNED:
            return field_.unsignedVal;
        case Type::FLOAT:
            return field_.floatVal;
        case Type::DOUBLE:
            return field_.doubleVal;
        case Type::BOOLEAN:
            return field_.boolVal ? 1.0 : 0.0;
        case Type::STRING:
            return parseLeadingNumber(*field_.strVal);
        default:
            return 0.0;
    }
}

// Compares with zero in the stored type instead of going through asInt, so 0.5 is true here
// although asInt gives 0. NaN also counts as true.
bool Value::asBool() const {
    switch (type_) {
        case Type::BYTE:
            return field_.byteVal != 0;
        case Type::INTEGER:
            return field_.intVal != 0;
        case Type::UNSIGNED:
            return field_.unsignedVal != 0;
        case Type::FLOAT:
            return field_.floatVal != 0.f;
        case Type::DOUBLE:
            return field_.doubleVal != 0.0;
        case Type::BOOLEAN:
            return field_.boolVal;
        case Type::STRING:
            // Only these exact lowercase words are recognised. Other text goes by its leading
            // number: "1" is true, while "True" has no number and is false.
            if (*field_.strVal == "true") {
                return true;
            }
            if (*field_.strVal == "false") {
                return false;
            }
            return parseLeadingNumber(*field_.strVal) != 0.0;
        default:
            return false;
    }
}

std::string Value::asString() const {
    switch (type_) {
        case Type::BYTE:
            // to_string promotes the byte to int, so 65 gives "65" and not the letter "A".
            return std::to_string(field_.byteVal);
        case Type::INTEGER:
            return std::to_string(field_.intVal);
        case Type::UNSIGNED:
            return std::to_string(field_.unsignedVal);
        case Type::FLOAT:
            // Formatted as a float, not through asDouble, to keep the short form.
            return formatShortest(field_.floatVal);
        case Type::DOUBLE:
            return formatShortest(field_.doubleVal);
        case Type::BOOLEAN:
            return field_.boolVal ? "true" : "false";
        case Type::STRING:
            return *field_.strVal;
        default:
            return kEmptyString;
    }
}

// The reference points into this Value and is valid only until its content is replaced or cleared.
const ValueVector& Value::asValueVector() const {
    return type_ == Type::VECTOR ? *field_.vectorVal : kEmptyVector;
}

const ValueMap& Value::asValueMap() const {
    return type_ == Type::MAP ? *field_.mapVal : kEmptyMap;
}

const ValueMapIntKey& Value::asIntKeyMap() const {
    return type_ == Type::INT_KEY_MAP ? *field_.intKeyMapVal : kEmptyIntKeyMap;
}

// Unlike the const overload, this changes the value: any other content is discarded for an empty
// vector, so the caller can fill the result directly. Calling it merely to look inside would erase
// a scalar.
ValueVector& Value::asValueVector() {
    if (type_ != Type::VECTOR) {
        *this = Value(ValueVector());
    }
    return *field_.vectorVal;
}

// Replaces other content in the same way; PlistReader relies on this to get an empty map from a
// NONE root.
ValueMap& Value::asValueMap() {
    if (type_ != Type::MAP) {
        *this = Value(ValueMap());
    }
    return *field_.mapVal;
}

ValueMapIntKey& Value::asIntKeyMap() {
    if (type_ != Type::INT_KEY_MAP) {
        *this = Value(ValueMapIntKey());
    }
    return *field_.intKeyMapVal;
}

// There is no conversion between types, so INTEGER 1 and DOUBLE 1.0 differ. Floating values use
// plain ==, which means a Value holding NaN is not equal even to itself.
bool Value::operator==(const Value& other) const {
    if (type_ != other.type_) {
        return false;
    }
    switch (type_) {
        case Type::NONE:
            return true;
        case Type::BYTE:
            return field_.byteVal == other.field_.byteVal;
        case Type::INTEGER:
            return field_.intVal == other.field_.intVal;
        case Type::UNSIGNED:
            return field_.unsignedVal == other.field_.unsignedVal;
        case Type::FLOAT:
            return field_.floatVal == other.field_.floatVal;
        case Type::DOUBLE:
            return field_.doubleVal == other.field_.doubleVal;
        case Type::BOOLEAN:
            return field_.boolVal == other.field_.boolVal;
        case Type::STRING:
            return *field_.strVal == *other.field_.strVal;
        case Type::VECTOR:
            // Containers compare their elements with this same operator, so the comparison is deep
            // and just as strict about types.
            return *field_.vectorVal == *other.field_.vectorVal;
        case Type::MAP:
            return *field_.mapVal == *other.field_.mapVal;
        case Type::INT_KEY_MAP:
            return *field_.intKeyMapVal == *other.field_.intKeyMapVal;
    }
    // The switch has no default label, which lets compilers warn when a Type is added without a
    // case here.
    return false;
}

}  // namespace engine
