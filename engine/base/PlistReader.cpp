/*
 * Turns the bytes of an XML property list into a tree of Values. pugixml first parses the whole
 * buffer into a document, then Reader walks it: readValue picks a conversion by element name, and
 * readDict and readArray call back into it one level deeper. The first failing step stores its
 * message through fail() and returns false, which each caller passes straight up. readRoot turns
 * that outcome into either the finished root or a NONE Value plus message, and the public
 * functions unwrap the root as the container asked for.
 */
#include "engine/base/PlistReader.h"

#include <pugixml.hpp>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/base/from_chars_double.h"

namespace engine {

namespace {

// A fixed ASCII set, so the answer does not depend on the locale and negative char values are
// fine, neither of which holds for std::isspace.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Empty text counts as blank.
bool isAllBlank(const char* text) {
    for (; *text != '\0'; ++text) {
        if (!isBlank(*text)) {
            return false;
        }
    }
    return true;
}

// Both loops stop when begin meets end, so all-blank text gives an empty string. For " 12 " begin
// stops at 1 and end at 3, leaving "12".
std::string trimmed(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && isBlank(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

// The six-bit value of a base64 character, or -1 outside the alphabet: 'A' is 0, 'a' is 26, '0' is
// 52.
int base64Digit(unsigned char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

// Standard base64 with blanks ignored. Padding may be left out, but where present it must
// complete the last group and nothing may follow it.
bool decodeBase64(const std::string& text, std::string& out) {
    // A failed decode can leave some bytes in out; readValue decodes into a local string and drops
    // it in that case.
    out.clear();
    // Four digits make three bytes. This is only an estimate: an unpadded tail can need a little
    // more, and the string then grows.
    out.reserve(text.size() / 4 * 3);
    std::uint32_t bits = 0;
    int digits = 0;  // digits in the current group of four
    int padding = 0;
    for (char ch : text) {
        if (isBlank(ch)) {
            continue;
        }
        if (ch == '=') {
            ++padding;
            continue;
        }
        int value = base64Digit(static_cast<unsigned char>(ch));
        // Once a '=' has been seen, only blanks and further '=' may follow.
        if (value < 0 || padding > 0) {
            return false;
        }
        // Digits are shifted in from the right, so a full group holds 24 bits with the first byte
        // on top. "TWFu" has digits 19, 22, 5 and 46, which give 0x4D616E, the bytes of "Man".
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        if (++digits == 4) {
            out.push_back(static_cast<char>((bits >> 16) & 0xFF));
            out.push_back(static_cast<char>((bits >> 8) & 0xFF));
            out.push_back(static_cast<char>(bits & 0xFF));
            bits = 0;
            digits = 0;
        }
    }
    // A lone digit cannot encode a byte; padding must fill the group exactly.
    if (digits == 1 || (padding > 0 && digits + padding != 4)) {
        return false;
    }
    // A short last group has leftover low bits that belong to no byte. Two digits hold 12 bits and
    // the low 4 are dropped: "TQ" is 19 and 16, so bits is 1232 and 1232 >> 4 is 77, 'M'. Three
    // digits hold 18 bits and the low 2 are dropped.
    if (digits == 2) {
        out.push_back(static_cast<char>((bits >> 4) & 0xFF));
    } else if (digits == 3) {
        out.push_back(static_cast<char>((bits >> 10) & 0xFF));
        out.push_back(static_cast<char>((bits >> 2) & 0xFF));
    }
    return true;
}

// Decimal or 0x-hex integer text with an optional sign, within -2^63 .. 2^64-1.
bool parseInteger(const std::string& text, Value& out) {
    // out is written only on success.
    const char* p = text.c_str();
    const char* end = p + text.size();
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    int base = 10;
    // The prefix needs at least one character after it. A bare "0x" stays decimal and fails below,
    // because parsing stops at the 'x'.
    if (end - p > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
    }
    // Refuses empty text, a second sign as in "--5", and a sign after the prefix as in "0x-5".
    if (p == end || *p == '+' || *p == '-') {
        return false;
    }
    // The sign is handled apart and the magnitude parsed unsigned, so one parse covers both -2^63
    // and 2^64-1.
    std::uint64_t magnitude = 0;
    auto result = std::from_chars(p, end, magnitude, base);
    // The error code catches magnitudes above 2^64-1; the pointer test catches trailing
    // characters, as in "12px".
    if (result.ec != std::errc() || result.ptr != end) {
        return false;
    }
    constexpr std::uint64_t kNegativeLimit = std::uint64_t{1} << 63;
    if (negative && magnitude > kNegativeLimit) {
        return false;
    }
    constexpr auto kIntMax = static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    if (negative) {
        // kIntMax + 1 is the magnitude of the smallest int, which has no positive int counterpart,
        // so the negation is done in 64 bits. "-2147483648" stays INTEGER while "-2147483649"
        // becomes DOUBLE.
        if (magnitude <= kIntMax + 1) {
            out = Value(static_cast<int>(-static_cast<std::int64_t>(magnitude)));
        } else {
            out = Value(-static_cast<double>(magnitude));
        }
    } else if (magnitude <= kIntMax) {
        out = Value(static_cast<int>(magnitude));
    } else {
        // Values that would fit an unsigned int also land here: "4294967295" becomes a DOUBLE, not
        // an UNSIGNED.
        out = Value(static_cast<double>(magnitude));
    }
    return true;
}

// Stricter than Value's own text conversion: the number must reach the end of the text, so
// "1.5abc" is refused here although asDouble would read it as 1.5.
bool parseReal(const std::string& text, Value& out) {
    const char* p = text.c_str();
    const char* end = p + text.size();
    if (p < end && *p == '+') {
        ++p;
    }
    if (p == end || *p == '+') {
        return false;
    }
    double value = 0.0;
    auto result = fromCharsDouble(p, end, value);
    if (result.ptr != end) {
        return false;
    }
    // An out-of-range number is still well-formed text, so it is accepted: "1e999" becomes
    // infinity.
    if (result.ec == std::errc::result_out_of_range) {
        // Infinity or zero of the right sign, by the same rule as Value's text conversion.
        value = Value(text).asDouble();
    } else if (result.ec != std::errc()) {
        return false;
    }
    out = Value(value);
    return true;
}

// Walks a parsed document; the first problem found is kept as the error and stops the walk.
class Reader {
public:
    bool readDocument(const void* bytes, std::size_t size, Value& root) {
        if (bytes == nullptr || size == 0) {
            return fail("empty input");
        }
        // The document owns all nodes and the xml_node handles merely point into it, so the walk
        // has to finish before it goes out of scope. The Values hold copies of the text and
        // outlive it.
        pugi::xml_document doc;
        // By default pugixml drops text made only of blanks. The extra flag keeps it where it is
        // an element's only child, so a string element holding a single space does not come out
        // empty.
        unsigned int options = pugi::parse_default | pugi::parse_ws_pcdata_single;
        pugi::xml_parse_result parsed = doc.load_buffer(bytes, size, options, pugi::encoding_auto);
        if (!parsed) {
            return fail(std::string("malformed XML at byte ") + std::to_string(parsed.offset) +
                        ": " + parsed.description());
        }
        pugi::xml_node plist;
        for (pugi::xml_node child : doc.children()) {
            if (child.type() == pugi::node_element) {
                if (plist) {
                    return fail("more than one top-level element");
                }
                plist = child;
            }
        }
        if (!plist || std::strcmp(plist.name(), "plist") != 0) {
            return fail("the top-level element is not <plist>");
        }
        pugi::xml_node value;
        for (pugi::xml_node child : plist.children()) {
            if (child.type() == pugi::node_element) {
                if (value) {
                    return fail("<plist> holds more than one value");
                }
                value = child;
            } else if (!checkIgnorable(child, "<plist>")) {
                return false;
            }
        }
        if (!value) {
            return fail("<plist> holds no value");
        }
        // The root is level 1, so exactly kMaxDepth nested containers pass and the next one fails.
        return readValue(value, 1, root);
    }

    // Empty as long as nothing has failed.
    const std::string& error() const { return error_; }

private:
    // Returning false lets callers report and leave in one expression, as "return fail(...)" or
    // "parse(...) || fail(...)".
    bool fail(std::string message) {
        error_ = std::move(message);
        return false;
    }

    // Text between container elements must be blank; comments and processing instructions
    // are skipped.
    bool checkIgnorable(const pugi::xml_node& node, const char* where) {
        if ((node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) &&
            !isAllBlank(node.value())) {
            return fail(std::string("stray text in ") + where);
        }
        return true;
    }

    // The character content of a leaf element (text and CDATA sections joined).
    bool textOf(const pugi::xml_node& node, std::string& out) {
        // Clearing first lets readDict reuse one key string for all its entries.
        out.clear();
        for (pugi::xml_node child : node.children()) {
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
                out += child.value();
            } else if (child.type() == pugi::node_element) {
                return fail(std::string("element <") + child.name() + "> inside <" + node.name() +
                            ">");
            }
        }
        return true;
    }

    // out is assigned only on success; on failure the caller's Value stays as it was.
    bool readValue(const pugi::xml_node& node, int depth, Value& out) {
        const char* name = node.name();
        if (std::strcmp(name, "dict") == 0 || std::strcmp(name, "array") == 0) {
            // Checked before descending, and for containers only: a scalar inside the deepest
            // permitted container is still read.
            if (depth > PlistReader::kMaxDepth) {
                return fail("containers nested too deeply");
            }
            return name[0] == 'd' ? readDict(node, depth, out) : readArray(node, depth, out);
        }
        if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
            out = Value(name[0] == 't');
            return true;
        }
        std::string text;
        if (!textOf(node, text)) {
            return false;
        }
        if (std::strcmp(name, "string") == 0) {
            // String text is kept exactly, blanks included; numbers and dates are trimmed.
            out = Value(std::move(text));
            return true;
        }
        if (std::strcmp(name, "integer") == 0) {
            // fail() runs only when parsing was refused, and its false becomes the result. The
            // message quotes the text untrimmed.
            return parseInteger(trimmed(text), out) || fail("bad <integer> \"" + text + "\"");
        }
        if (std::strcmp(name, "real") == 0) {
            return parseReal(trimmed(text), out) || fail("bad <real> \"" + text + "\"");
        }
        if (std::strcmp(name, "data") == 0) {
            std::string bytes;
            if (!decodeBase64(text, bytes)) {
                return fail("bad base64 in <data>");
            }
            // Decoded bytes may include zeros, so their length has to come from the string and not
            // from a terminator.
            out = Value(std::move(bytes));
            return true;
        }
        if (std::strcmp(name, "date") == 0) {
            out = Value(trimmed(text));
            return true;
        }
        // Reached after textOf, so an unknown element that contains other elements is reported for
        // its nested element instead.
        return fail(std::string("unknown element <") + name + ">");
    }

    // Children must alternate between key and value. haveKey is the state: set by a key element,
    // cleared once its value is stored, and any child that arrives in the wrong state ends the
    // read.
    bool readDict(const pugi::xml_node& node, int depth, Value& out) {
        ValueMap map;
        std::string key;
        bool haveKey = false;
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element) {
                if (!checkIgnorable(child, "<dict>")) {
                    return false;
                }
                continue;
            }
            if (std::strcmp(child.name(), "key") == 0) {
                if (haveKey) {
                    return fail("key \"" + key + "\" has no value");
                }
                if (!textOf(child, key)) {
                    return false;
                }
                haveKey = true;
                continue;
            }
            if (!haveKey) {
                return fail(std::string("<") + child.name() + "> in <dict> without a key");
            }
            Value value;
            if (!readValue(child, depth + 1, value)) {
                return false;
            }
            // Indexing and then assigning overwrites an earlier entry with the same key; emplace
            // would keep the first one.
            map[key] = std::move(value);
            haveKey = false;
        }
        // Catches a key that is the last element of the dict, which the loop cannot notice.
        if (haveKey) {
            return fail("key \"" + key + "\" has no value");
        }
        out = Value(std::move(map));
        return true;
    }

    bool readArray(const pugi::xml_node& node, int depth, Value& out) {
        ValueVector items;
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element) {
                if (!checkIgnorable(child, "<array>")) {
                    return false;
                }
                continue;
            }
            if (std::strcmp(child.name(), "key") == 0) {
                return fail("<key> inside <array>");
            }
            // The element is created as NONE and filled in place. The reference from back() stays
            // valid because nested reads build containers of their own and never touch items.
            items.emplace_back();
            if (!readValue(child, depth + 1, items.back())) {
                return false;
            }
        }
        out = Value(std::move(items));
        return true;
    }

    std::string error_;
};

// Shared by the map and vector readers. A well-formed list with the wrong kind of root fails here,
// after it has been read completely.
Value readRoot(const void* bytes, std::size_t size, Value::Type wanted, std::string* error) {
    Reader reader;
    Value root;
    bool ok = reader.readDocument(bytes, size, root);
    std::string message = reader.error();
    if (ok && root.getType() != wanted) {
        ok = false;
        message = wanted == Value::Type::MAP ? "the root value is not a <dict>"
                                             : "the root value is not an <array>";
    }
    // Written on success too, so a message from an earlier call does not linger.
    if (error != nullptr) {
        *error = ok ? std::string() : message;
    }
    // On failure the caller receives a NONE Value, which the non-const container getters turn into
    // an empty container.
    return ok ? std::move(root) : Value();
}

}  // namespace

// root must not be const: the non-const asValueMap replaces a NONE value with an empty map and
// gives a reference that can be moved from. The const overload would force a deep copy here.
ValueMap PlistReader::readMap(const void* bytes, std::size_t size, std::string* error) {
    Value root = readRoot(bytes, size, Value::Type::MAP, error);
    return std::move(root.asValueMap());
}

// The length is passed along, so the text is not cut at an embedded zero byte.
ValueMap PlistReader::readMap(const std::string& text, std::string* error) {
    return readMap(text.data(), text.size(), error);
}

// Works like readMap, with asValueVector supplying the empty vector after a failure.
ValueVector PlistReader::readVector(const void* bytes, std::size_t size, std::string* error) {
    Value root = readRoot(bytes, size, Value::Type::VECTOR, error);
    return std::move(root.asValueVector());
}

ValueVector PlistReader::readVector(const std::string& text, std::string* error) {
    return readVector(text.data(), text.size(), error);
}

}  // namespace engine
