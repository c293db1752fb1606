/*
 * Checks PlistReader against two sources. Generated files are compared with a text listing,
 * expected.txt: loadExpected() picks the block for one file, navigate() follows each listed path
 * through the parsed tree, and checkEntry() compares type and value. Documents written in the code
 * cover malformed input, which must give an empty result and an error text, and unusual but
 * accepted forms, a UTF-16 copy and the nesting limit.
 */
#include "engine/base/PlistReader.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace engine {
namespace {

// [SECTION] Files written by Python's plistlib (tests/engine/data/gen_plists.py)

const std::string kPlistDir = std::string(ZORBLIX_TEST_DATA_DIR) + "/plist/";

// Opened in binary mode so that no line ending is changed on the way. A file that can't be opened
// gives an empty string, which the tests catch with their own assertions.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Turns two hex digits into one byte, so "6162" gives "ab". The listing stores keys and texts this
// way because its lines are split at white space and its paths at dots.
std::string fromHex(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// One line of the listing. A path such as $.k61.i2 means the value under key "a", then item 2 of
// that array.
struct Expectation {
    std::string path;
    std::vector<std::string> fields;  // type, then its values
};

struct ExpectedFile {
    std::string rootType;
    std::vector<Expectation> entries;
};

// The block of expected.txt for one file; empty rootType when the file is not listed.
ExpectedFile loadExpected(const std::string& fileName) {
    ExpectedFile result;
    std::istringstream in(readFile(kPlistDir + "expected.txt"));
    std::string line;
    bool inBlock = false;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "file") {
            std::string name;
            words >> name;
            // Each "file" line decides anew, so a block ends where the next one begins.
            inBlock = name == fileName;
            if (inBlock) {
                words >> result.rootType;
            }
            continue;
        }
        if (!inBlock) {
            continue;
        }
        Expectation e{first, {}};
        for (std::string word; words >> word;) {
            e.fields.push_back(word);
        }
        result.entries.push_back(e);
    }
    return result;
}

// Follows "$.kHEX.iN..." from the root; null when a step is missing.
const Value* navigate(const Value& root, const std::string& path) {
    // Only pointers into root are moved along and nothing is copied, so the result is valid just
    // as long as root is.
    const Value* at = &root;
    std::istringstream steps(path);
    std::string step;
    std::getline(steps, step, '.');  // "$"
    while (std::getline(steps, step, '.')) {
        if (step[0] == 'k') {
            const ValueMap& map = at->asValueMap();
            auto it = map.find(fromHex(step.substr(1)));
            // The type is tested along with the lookup, so a step by key into something that is
            // not a dict counts as missing.
            if (at->getType() != Value::Type::MAP || it == map.end()) {
                return nullptr;
            }
            at = &it->second;
        } else {
            const ValueVector& items = at->asValueVector();
            size_t index = std::stoul(step.substr(1));
            // Guards the access below: an index equal to the size is already out of range.
            if (at->getType() != Value::Type::VECTOR || index >= items.size()) {
                return nullptr;
            }
            at = &items[index];
        }
    }
    return at;
}

// Exact on purpose, with no tolerance. NaN differs even from itself and needs its own branch, and
// 0.0 == -0.0 holds, so the sign is compared separately.
void expectSameDouble(double actual, double expected) {
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << actual;
        return;
    }
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(std::signbit(actual), std::signbit(expected));
}

void checkEntry(const Value& root, const Expectation& e) {
    SCOPED_TRACE(e.path + " " + e.fields[0]);
    const Value* v = navigate(root, e.path);
    // A fatal assertion leaves only this function, so the caller's loop still checks the remaining
    // entries.
    ASSERT_NE(v, nullptr) << "missing";
    const std::string& type = e.fields[0];
    if (type == "dict") {
        ASSERT_EQ(v->getType(), Value::Type::MAP);
        EXPECT_EQ(v->asValueMap().size(), std::stoul(e.fields[1]));
    } else if (type == "array") {
        ASSERT_EQ(v->getType(), Value::Type::VECTOR);
        EXPECT_EQ(v->asValueVector().size(), std::stoul(e.fields[1]));
    } else if (type == "string" || type == "data" || type == "date") {
        ASSERT_EQ(v->getType(), Value::Type::STRING);
        // An empty text leaves no word on the line to read, so a missing second field stands for
        // the empty string. Data and dates are expected as plain strings too.
        EXPECT_EQ(v->asString(), e.fields.size() > 1 ? fromHex(e.fields[1]) : std::string());
    } else if (type == "bool") {
        ASSERT_EQ(v->getType(), Value::Type::BOOLEAN);
        EXPECT_EQ(v->asBool(), e.fields[1] == "1");
    } else if (type == "real") {
        ASSERT_EQ(v->getType(), Value::Type::DOUBLE);
        expectSameDouble(v->asDouble(), std::strtod(e.fields[1].c_str(), nullptr));
    } else if (type == "int") {
        // 32-bit integers stay INTEGER; wider ones become the double nearest to them, as
        // Python's float() rounds.
        const std::string& text = e.fields[1];
        // The length test has to come first: std::stoll throws on numbers beyond 64 bits. Eleven
        // characters are enough for the longest 32-bit value, -2147483648.
        bool fits = text.size() < 12 && std::stoll(text) >= INT_MIN && std::stoll(text) <= INT_MAX;
        if (fits) {
            ASSERT_EQ(v->getType(), Value::Type::INTEGER);
            EXPECT_EQ(v->asInt(), std::stoll(text));
        } else {
            ASSERT_EQ(v->getType(), Value::Type::DOUBLE);
            // For integers the listing holds a second value, the rounded double, which is used
            // only when the number does not fit 32 bits.
            expectSameDouble(v->asDouble(), std::strtod(e.fields[2].c_str(), nullptr));
        }
    } else {
        FAIL() << "unknown type in expected.txt";
    }
}

class PlistlibFile : public ::testing::TestWithParam<const char*> {};

TEST_P(PlistlibFile, ParsesAsPlistlibReadsIt) {
    const std::string name = GetParam();
    ExpectedFile expected = loadExpected(name);
    // Without these checks a misspelt name or a missing listing would leave nothing to compare,
    // and the test would pass.
    ASSERT_FALSE(expected.rootType.empty()) << name << " is not in expected.txt";
    ASSERT_FALSE(expected.entries.empty());
    std::string bytes = readFile(kPlistDir + name);
    ASSERT_FALSE(bytes.empty());

    // Starts non-empty, so a successful read has to clear the text and not just leave it alone.
    std::string error = "stale";
    Value root;
    // The root type picks the reader, since a dict root read as a vector is an error, and an array
    // root read as a map likewise.
    if (expected.rootType == "dict") {
        root = Value(PlistReader::readMap(bytes, &error));
    } else {
        root = Value(PlistReader::readVector(bytes, &error));
    }
    EXPECT_EQ(error, "");
    // Every container's count is listed too, so extra entries would be caught.
    for (const Expectation& e : expected.entries) {
        checkEntry(root, e);
    }
}

INSTANTIATE_TEST_SUITE_P(Generated, PlistlibFile,
                         ::testing::Values("nested.plist", "unicode.plist", "numbers.plist",
                                           "data.plist", "root_array.plist", "sheet.plist",
                                           "particle.plist", "dates.plist"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // gtest allows only letters, digits and underscores in a test name,
                             // so the part from the first dot on is cut: "root_array.plist"
                             // becomes "root_array".
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

TEST(PlistReader, RefusesBinaryPropertyList) {
    std::string bytes = readFile(kPlistDir + "binary.plist");
    // Makes sure the sample really is a binary list. A missing file would also be refused by the
    // reader, but for the wrong reason.
    ASSERT_EQ(bytes.compare(0, 6, "bplist"), 0);
    std::string error;
    EXPECT_TRUE(PlistReader::readMap(bytes, &error).empty());
    EXPECT_FALSE(error.empty());
}

// [SECTION] Hand-written documents

std::string inDict(const std::string& valueXml) {
    // Puts a valid pair before the value under test, so a reader that returned what it had parsed
    // before the fault would be caught. An empty valueXml leaves the key "v" without a value.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>good</key><integer>1</integer><key>v</key>" +
           valueXml + "</dict></plist>";
}

// The count must not exceed the length. The "</dict></plist>" that inDict() appends has 15
// characters, so dropping 12 leaves "</d", a cut inside a closing tag.
std::string dropTail(const std::string& text, size_t count) {
    return text.substr(0, text.size() - count);
}

// The depth includes the root array: 1 gives a single empty array, 2 an array holding an empty
// one.
std::string nestedArrays(int depth) {
    std::string xml = "<plist>";
    for (int i = 0; i < depth; ++i) {
        xml += "<array>";
    }
    for (int i = 0; i < depth; ++i) {
        xml += "</array>";
    }
    return xml + "</plist>";
}

// One faulty document. Those with an array at the root set asVector, so that they fail for the
// named fault and not for the wrong root type; the dict root read as a vector sets it to cause
// that very mismatch.
struct MalformedCase {
    const char* name;
    std::string xml;
    bool asVector;  // read with readVector instead of readMap
};

// gtest prints a parameter through this operator, so a failure shows the short name of the case.
std::ostream& operator<<(std::ostream& os, const MalformedCase& c) {
    return os << c.name;
}

class PlistMalformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(PlistMalformed, GivesEmptyResultAndError) {
    const MalformedCase& c = GetParam();
    std::string error;
    if (c.asVector) {
        EXPECT_TRUE(PlistReader::readVector(c.xml, &error).empty());
    } else {
        // All or nothing: the good key before the fault must not come through either.
        EXPECT_TRUE(PlistReader::readMap(c.xml, &error).empty());
    }
    EXPECT_FALSE(error.empty());
}

// Several rows sit just beyond a limit: 18446744073709551616 is 2^64, and the array depth is
// kMaxDepth + 1. In "QUJDR" the first four digits decode to "ABC", and the R left over carries 6
// bits, too few for a byte.
INSTANTIATE_TEST_SUITE_P(
    Table, PlistMalformed,
    ::testing::Values(
        MalformedCase{"empty input", "", false}, MalformedCase{"not xml", "just some text", false},
        MalformedCase{"truncated in a closing tag", dropTail(inDict("<true/>"), 12), false},
        MalformedCase{"truncated in an opening tag", dropTail(inDict("<string>x</string>"), 29),
                      false},
        MalformedCase{"truncated after a key", "<plist><dict><key>a</key>", false},
        MalformedCase{"truncated without closing tags",
                      "<plist><dict><key>a</key><integer>1</integer>", false},
        MalformedCase{"mismatched closing tag", "<plist><dict></array></plist>", false},
        MalformedCase{"root element is not plist", "<dict><key>a</key><true/></dict>", false},
        MalformedCase{"plist without value", "<plist version=\"1.0\"></plist>", false},
        MalformedCase{"plist with two values", "<plist><dict/><dict/></plist>", false},
        MalformedCase{"two top-level elements", "<plist><dict/></plist><plist><dict/></plist>",
                      false},
        MalformedCase{"array root read as map", "<plist><array><true/></array></plist>", false},
        MalformedCase{"string root read as map", "<plist><string>x</string></plist>", false},
        MalformedCase{"dict root read as vector", "<plist><dict/></plist>", true},
        MalformedCase{"key without value at the end", inDict(""), false},
        MalformedCase{"key followed by a key", inDict("<key>w</key><true/>"), false},
        MalformedCase{"nested key without value", inDict("<dict><key>inner</key></dict>"), false},
        MalformedCase{"value without key", "<plist><dict><string>x</string></dict></plist>", false},
        MalformedCase{"key inside array", "<plist><array><key>a</key></array></plist>", true},
        MalformedCase{"bad base64 character", inDict("<data>QU*D</data>"), false},
        MalformedCase{"base64 with one digit over", inDict("<data>QUJDR</data>"), false},
        MalformedCase{"base64 data after padding", inDict("<data>QQ==QQ==</data>"), false},
        MalformedCase{"base64 short padding", inDict("<data>QQ=</data>"), false},
        MalformedCase{"integer with garbage", inDict("<integer>12a</integer>"), false},
        MalformedCase{"empty integer", inDict("<integer></integer>"), false},
        MalformedCase{"integer with two signs", inDict("<integer>--1</integer>"), false},
        MalformedCase{"integer above 2^64-1", inDict("<integer>18446744073709551616</integer>"),
                      false},
        MalformedCase{"integer below -2^63", inDict("<integer>-9223372036854775809</integer>"),
                      false},
        MalformedCase{"real with two points", inDict("<real>1.5.2</real>"), false},
        MalformedCase{"empty real", inDict("<real/>"), false},
        MalformedCase{"unknown element", inDict("<float>1</float>"), false},
        MalformedCase{"element inside string", inDict("<string>a<b/>c</string>"), false},
        MalformedCase{"stray text in dict", "<plist><dict>oops<key>a</key><true/></dict></plist>",
                      false},
        MalformedCase{"nested deeper than the limit", nestedArrays(PlistReader::kMaxDepth + 1),
                      true},
        MalformedCase{"very deep nesting", nestedArrays(100000), true}));

TEST(PlistReader, NullBufferIsAnError) {
    std::string error;
    // The length is not zero, so the reader has to notice the null pointer itself and may not take
    // the call for empty input.
    EXPECT_TRUE(PlistReader::readMap(nullptr, 10, &error).empty());
    EXPECT_FALSE(error.empty());
}

TEST(PlistReader, NestingUpToTheLimitIsRead) {
    std::string error;
    // The counterpart of the table row one level deeper: exactly kMaxDepth arrays must still pass,
    // which pins the limit from both sides.
    ValueVector root = PlistReader::readVector(nestedArrays(PlistReader::kMaxDepth), &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(root.size(), 1u);
}

TEST(PlistReader, AcceptsWhatHandWrittenFilesContain) {
    // Forms plistlib does not write but other tools do; expected values worked out by hand.
    const std::string xml =
        "<?xml version=\"1.0\"?>\n<!-- written by hand -->\n<plist version=\"1.0\">\n<dict>\n"
        "  <key>cdata</key><string><![CDATA[a<b]]>&amp;c&#x4E00;</string>\n"
        "  <key>comment</key><!-- between key and value --><integer>7</integer>\n"
        "  <key>hex</key><integer>0x1F</integer>\n"
        "  <key>padded int</key><integer>\n 42 \n</integer>\n"
        "  <key>plus real</key><real>+1.5</real>\n"
        "  <key>int real</key><real>3</real>\n"
        "  <key>huge real</key><real>1e400</real>\n"
        "  <key>tiny real</key><real>-1e-400</real>\n"
        "  <key>unpadded</key><data>QUI</data>\n"
        "  <key>spread base64</key><data>\n\tQU\n JD\r\n</data>\n"
        "  <key>dup</key><string>first</string>\n"
        "  <key>dup</key><string>second</string>\n"
        "  <key>empty string</key><string/>\n"
        "  <key>date</key><date> 2020-02-29T00:00:00Z </date>\n"
        "</dict>\n</plist>\n";
    std::string error;
    ValueMap map = PlistReader::readMap(xml, &error);
    ASSERT_EQ(error, "");
    // Fourteen keys are written, but "dup" appears twice and takes one place.
    EXPECT_EQ(map.size(), 13u);
    // The CDATA section, the entity and the character reference are joined into one string; U+4E00
    // is E4 B8 80 in UTF-8.
    EXPECT_EQ(map["cdata"].asString(), "a<b&c\xE4\xB8\x80");
    EXPECT_EQ(map["comment"], Value(7));
    EXPECT_EQ(map["hex"], Value(31));
    EXPECT_EQ(map["padded int"], Value(42));
    EXPECT_EQ(map["plus real"], Value(1.5));
    EXPECT_EQ(map["int real"], Value(3.0));
    // A real too large for a double becomes infinity and is not an error.
    EXPECT_EQ(map["huge real"], Value(HUGE_VAL));
    EXPECT_EQ(map["tiny real"].getType(), Value::Type::DOUBLE);
    // Too small for a double, so it becomes zero but keeps its minus sign. Since -0.0 == 0.0, the
    // sign needs the check below.
    EXPECT_EQ(map["tiny real"].asDouble(), 0.0);
    EXPECT_TRUE(std::signbit(map["tiny real"].asDouble()));
    // Three digits carry 18 bits: two whole bytes, with the last two bits dropped. Leaving the
    // padding out altogether is accepted, while the short padding "QQ=" in the table above is not.
    EXPECT_EQ(map["unpadded"], Value("AB"));
    EXPECT_EQ(map["spread base64"], Value("ABC"));
    // The later of two equal keys wins.
    EXPECT_EQ(map["dup"], Value("second"));
    EXPECT_EQ(map["empty string"], Value(""));
    // The spaces around the date are trimmed, and the text itself is kept unparsed.
    EXPECT_EQ(map["date"], Value("2020-02-29T00:00:00Z"));
}

TEST(PlistReader, ReadsUtf16WithByteOrderMark) {
    // pugixml converts other encodings to UTF-8; a UTF-16LE file with its BOM must read the same.
    const std::string utf8 =
        "<plist><dict><key>k</key><string>\xE4\xBD\xA0</string></dict></plist>";
    // FF FE is the byte order mark of little-endian UTF-16, so each unit below is written low byte
    // first.
    std::string utf16 = "\xFF\xFE";
    for (size_t i = 0; i < utf8.size(); ++i) {
        if (utf8.compare(i, 3, "\xE4\xBD\xA0") == 0) {
            utf16 += std::string("\x60\x4F", 2);  // U+4F60
            // The character takes three bytes in UTF-8; the loop's own increment skips the third.
            i += 2;
        } else {
            // The rest of the document is ASCII, where the UTF-16 unit is the same byte followed
            // by a zero.
            utf16 += utf8[i];
            utf16 += '\0';
        }
    }
    std::string error;
    ValueMap map = PlistReader::readMap(utf16, &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(map["k"].asString(), "\xE4\xBD\xA0");
}

}  // namespace
}  // namespace engine
