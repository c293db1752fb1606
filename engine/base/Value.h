#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Value;

using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;
using ValueMapIntKey = std::unordered_map<int, Value>;

// A tagged variant for loosely typed data: what the property-list reader produces and what
// particle templates, sprite sheets and settings are read from. Holds nothing, a number, a
// boolean, a string or a container of further values; the as...() accessors convert between
// the scalar kinds so readers need not care how a file spelled a number.
//
// Conversion rules:
// - integer to integer (BYTE, INTEGER, UNSIGNED) is the C++ conversion (modulo 2^32);
// - FLOAT or DOUBLE to an integer truncates toward zero and saturates at the target's limits;
//   NaN gives 0 (a plain cast would be undefined behaviour for out-of-range values);
// - asFloat of a value beyond the float range gives infinity of its sign;
// - a STRING converts to a number through its leading decimal number text ("  -12.5px" reads
//   as -12.5, "1e3" as 1000), then by the rules above; text that is no number reads as 0;
// - asBool: numbers are true when not zero; a STRING is true for "true", false for "false",
//   otherwise true when its leading number is not zero;
// - asString: integers in decimal, FLOAT and DOUBLE in the shortest text that reads back as
//   the same value ("0.1", "1e+20", "inf", "nan"), booleans as "true"/"false";
// - NONE and the containers read as 0, false and "".
//
// Binary data (a property list's <data> element) is held as a STRING whose bytes are the raw
// decoded bytes; std::string keeps embedded zero bytes, and asString() returns them unchanged.
class Value {
public:
    enum class Type {
        NONE,
        BYTE,
        INTEGER,
        UNSIGNED,
        FLOAT,
        DOUBLE,
        BOOLEAN,
        STRING,
        VECTOR,
        MAP,
        INT_KEY_MAP,
    };

    // A NONE value, for functions that return a reference.
    static const Value Null;

    Value() = default;
    Value(unsigned char v);
    Value(int v);
    Value(unsigned int v);
    Value(float v);
    Value(double v);
    Value(bool v);
    Value(const char* v);  // a null pointer gives an empty STRING
    Value(const std::string& v);
    Value(std::string&& v);
    Value(const ValueVector& v);
    Value(ValueVector&& v);
    Value(const ValueMap& v);
    Value(ValueMap&& v);
    Value(const ValueMapIntKey& v);
    Value(ValueMapIntKey&& v);

    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    // Leaves other as NONE.
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Type getType() const { return type_; }
    bool isNull() const { return type_ == Type::NONE; }

    unsigned char asByte() const;
    int asInt() const;
    unsigned int asUnsignedInt() const;
    float asFloat() const;
    double asDouble() const;
    bool asBool() const;
    std::string asString() const;

    // The const accessors return an empty container when the value holds another kind.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    const ValueMapIntKey& asIntKeyMap() const;
    // The non-const accessors make the value an empty container of that kind first when it
    // holds another kind, so that `map["frames"].asValueMap()["a"] = ...` builds in place.
    ValueVector& asValueVector();
    ValueMap& asValueMap();
    ValueMapIntKey& asIntKeyMap();

    // Equal when of the same type and content: Value(1) differs from Value(1.0) and from
    // Value(1u). Containers compare element by element; NaN equals nothing.
    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    void clear();

private:
    // The integer conversions of the rules above, for each integer width.
    template <typename Int>
    Int asInteger() const;
    void copyFrom(const Value& other);
    void moveFrom(Value& other) noexcept;

    Type type_ = Type::NONE;
    union Field {
        unsigned char byteVal;
        int intVal;
        unsigned int unsignedVal;
        float floatVal;
        double doubleVal;
        bool boolVal;
        std::string* strVal;
        ValueVector* vectorVal;
        ValueMap* mapVal;
        ValueMapIntKey* intKeyMapVal;
    } field_{};
};

}  // namespace engine
