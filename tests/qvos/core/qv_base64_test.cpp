// Standard base64 against vectors from Python's base64 module (tests/qvos/data/gen_base64.py),
// the decoder's stopping and whitespace rules, and the two scrambled variants against a literal
// model of their byte arithmetic.

#include "qvos/core/qv_base64.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// One record of the vector file: the input bytes, and the expected base64 text without and with
// line breaks.
struct Vector {
    Bytes data;
    std::string plain;
    std::string broken;
};

// Turns pairs of hex digits into bytes, so "4142" gives 0x41 and 0x42. A single "-" stands for no
// bytes, because the stream extraction that reads the fields cannot deliver an empty one.
Bytes fromHex(const std::string& hex) {
    Bytes bytes;
    if (hex == "-") {
        return bytes;
    }
    // Writing the bound as i + 1 < size keeps it valid for an empty string, where size() - 1 would
    // wrap around, and leaves out an unpaired last digit.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<unsigned char>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

std::vector<Vector> pythonVectors() {
    std::ifstream in(std::string(ZORBLIX_TEST_DATA_DIR) + "/base64_vectors.txt");
    // ASSERT_ macros need a function returning void, so this only records the failure. The loop
    // then reads nothing and the size check below fails as well.
    EXPECT_TRUE(in.good()) << "base64_vectors.txt missing: build the qvos_core_test_data target";
    std::vector<Vector> vectors;
    std::string data, plain, broken;
    while (in >> data >> plain >> broken) {
        // The expected texts are stored as hex too: the CR LF pairs in the broken form would
        // otherwise split the field when read with >>.
        Bytes p = fromHex(plain), b = fromHex(broken);
        vectors.push_back(
            {fromHex(data), std::string(p.begin(), p.end()), std::string(b.begin(), b.end())});
    }
    // Without a minimum count, an empty or shortened file would let the loops over the vectors
    // pass without testing much.
    EXPECT_GT(vectors.size(), 300u);
    return vectors;
}

// Encodes into a buffer of exactly qv_base64_encode_len bytes followed by guard bytes.
std::string encode(const Bytes& data, bool lineBreaks, size_t* returned = nullptr) {
    size_t size = qv_base64_encode_len(data.size());
    std::vector<char> buffer(size + 16, '#');
    size_t n = qv_base64_encode(buffer.data(), data.data(), data.size(), lineBreaks);
    EXPECT_LE(n, size) << "length " << data.size();
    for (size_t i = size; i < buffer.size(); ++i) {
        EXPECT_EQ(buffer[i], '#') << "write past the documented size, length " << data.size();
    }
    // The returned length includes the closing zero, so it is at least 1 even for empty input and
    // n - 1 is a valid index.
    EXPECT_EQ(buffer[n - 1], '\0');
    if (returned != nullptr) {
        *returned = n;
    }
    return std::string(buffer.data());
}

// Decodes into a buffer of the size qv_base64_decode_len gives plus 16 guard bytes, checks that
// the guards are unchanged, then cuts the result to the length actually returned. The announced
// size is an upper limit; whitespace or early stops make the result shorter.
Bytes decode(const std::string& text) {
    size_t size = qv_base64_decode_len(text.c_str());
    Bytes buffer(size + 16, 0xEE);
    size_t n = qv_base64_decode(buffer.data(), text.c_str());
    EXPECT_LE(n, size) << text;
    for (size_t i = size; i < buffer.size(); ++i) {
        EXPECT_EQ(buffer[i], 0xEE) << "write past the documented size: " << text;
    }
    buffer.resize(n);
    return buffer;
}

Bytes asBytes(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

TEST(QvBase64, EncodesLikePython) {
    for (const Vector& v : pythonVectors()) {
        size_t n = 0;
        EXPECT_EQ(encode(v.data, false, &n), v.plain) << "length " << v.data.size();
        EXPECT_EQ(n, v.plain.size() + 1);
        EXPECT_EQ(encode(v.data, true, &n), v.broken) << "length " << v.data.size();
        EXPECT_EQ(n, v.broken.size() + 1);
    }
}

TEST(QvBase64, DecodesBothFormsLikePython) {
    for (const Vector& v : pythonVectors()) {
        EXPECT_EQ(decode(v.plain), v.data) << v.plain;
        EXPECT_EQ(decode(v.broken), v.data) << v.broken;
    }
}

TEST(QvBase64, BufferSizeFormula) {
    struct Case {
        size_t length;
        size_t size;
    };
    // (length + 2) / 3 * 4 + length / 57 * 2 + 8
    const Case cases[] = {{0, 8},   {1, 12},    {3, 12},
                          {4, 16},  {56, 84},   {57, 86},
                          {58, 90}, {114, 164}, {2512, 3352 + 88 + 8}};
    // For 58 bytes: 60 / 3 * 4 = 80 digits, 58 / 57 * 2 = 2 for one line break, plus 8 gives 90.
    // For 2512 bytes: 838 * 4 = 3352 digits and 44 breaks, which take 88.
    for (const Case& c : cases) {
        EXPECT_EQ(qv_base64_encode_len(c.length), c.size) << "length " << c.length;
    }
}

TEST(QvBase64, LineBreakRule) {
    // 57 bytes fill one line of 76 digits, and the break follows even though no data comes after
    // it: 76 + 2 = 78 characters. The 58th byte adds a padded group of four after the break: 78 +
    // 4 = 82.
    Bytes b57(57, 'x'), b58(58, 'y');
    std::string t57 = encode(b57, true);
    ASSERT_EQ(t57.size(), 78u);
    EXPECT_EQ(t57.substr(76), "\r\n");
    EXPECT_EQ(decode(t57), b57);
    std::string t58 = encode(b58, true);
    EXPECT_EQ(t58.substr(76, 2), "\r\n");
    EXPECT_EQ(t58.size(), 82u);
    EXPECT_EQ(decode(t58), b58);
}

TEST(QvBase64, DecoderStopsAndSkips) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"", ""},
        {"QUJD", "ABC"},
        {"QUI=", "AB"},
        {"QQ==", "A"},
        {"QUI", "AB"},  // padding may be missing
        {"QQ", "A"},
        {"Q", ""},  // a lone leftover digit gives nothing
        {"QUJDR", "ABC"},
        {"QUJD!QUJD", "ABC"},  // stops at the first character outside the alphabet
        {"QUJD=QUJD", "ABC"},  // "=" ends the text
        {"QU-JD", "A"},
        {" \t\r\nQUJD\r\nREVG", "ABCDEF"},
        {"QUJD  \n", "ABC"},
        {"QU JD", "ABC"},  // whitespace inside a group is skipped as well
        {"\xC3QUJD", ""},
    };
    // A group that is cut short still gives its whole bytes: in "QU-JD" two digits come before the
    // "-", 12 bits in all, which hold the one byte "A".
    for (const Case& c : cases) {
        EXPECT_EQ(decode(c.text), asBytes(c.expected)) << '"' << c.text << '"';
    }
}

// The byte arithmetic written out literally, loops and all.
unsigned char modelScramble(unsigned char b, size_t i, int modulus) {
    // The sum is built in long long so that neither the product nor the additions wrap before the
    // modulus is applied.
    long long s = b + static_cast<long long>(QV_BASE64_SCRAMBLE_A) * static_cast<long long>(i) +
                  QV_BASE64_SCRAMBLE_B;
    // The comparison is strict, so a sum equal to the modulus stays. With 255 a sum of 255 remains
    // 255 and 256 becomes 1; with 256 a sum of 256 leaves the loop unchanged and the cast below
    // makes it 0, which is ordinary byte wrap-around.
    while (s > modulus) {
        s -= modulus;
    }
    return static_cast<unsigned char>(s);
}

// 512 bytes: the values 0 to 255 rising, then falling. Each value thus occurs at two different
// positions and meets two position offsets; 0, for instance, is at index 0 and index 511.
Bytes allBytesTwice() {
    Bytes data;
    for (int round = 0; round < 2; ++round) {
        for (int b = 0; b < 256; ++b) {
            data.push_back(static_cast<unsigned char>(round == 0 ? b : 255 - b));
        }
    }
    return data;
}

// A positive A makes the offset depend on the position, and a positive B changes the byte at index
// 0 as well.
TEST(QvBase64Scrambled, ConstantsAreSmallAndPositive) {
    EXPECT_GT(QV_BASE64_SCRAMBLE_A, 0u);
    EXPECT_GT(QV_BASE64_SCRAMBLE_B, 0u);
    EXPECT_LT(QV_BASE64_SCRAMBLE_A, 255u);
    EXPECT_LT(QV_BASE64_SCRAMBLE_B, 255u);
}

TEST(QvBase64Scrambled, EncodersApplyTheOffsetThenStandardBase64) {
    struct Variant {
        const char* name;
        std::string (*encode)(const unsigned char*, size_t);
        int modulus;
    };
    const Variant variants[] = {{"first", qv_base64Encode, 255},
                                {"second", qv_base64EncodeV2, 256}};
    Bytes data = allBytesTwice();
    for (const Variant& v : variants) {
        std::string text = v.encode(data.data(), data.size());
        // 512 bytes give 684 digits, far more than one 76-digit line, so a line break would show
        // up here.
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << v.name;
        Bytes coded = decode(text);
        // Fatal on purpose: the loop below indexes coded up to the size of data.
        ASSERT_EQ(coded.size(), data.size()) << v.name;
        for (size_t i = 0; i < data.size(); ++i) {
            ASSERT_EQ(coded[i], modelScramble(data[i], i, v.modulus)) << v.name << " byte " << i;
        }
    }
}

TEST(QvBase64Scrambled, FirstVariantLosesOnly255) {
    Bytes data = allBytesTwice();
    Bytes back = qv_base64Decode(qv_base64Encode(data.data(), data.size()));
    ASSERT_EQ(back.size(), data.size());
    for (size_t i = 0; i < data.size(); ++i) {
        // 0 and 255 differ by exactly the modulus, so at the same position both scramble to one
        // value. The decoder can return only one of them and gives 0.
        EXPECT_EQ(back[i], data[i] == 255 ? 0 : data[i]) << "byte " << i;
    }
}

TEST(QvBase64Scrambled, SecondVariantKeepsEveryByte) {
    Bytes data = allBytesTwice();
    // Adding an offset modulo 256 maps the 256 byte values one to one, so here 255 survives too.
    EXPECT_EQ(qv_base64DecodeV2(qv_base64EncodeV2(data.data(), data.size())), data);
}

TEST(QvBase64Scrambled, StringForms) {
    // The explicit length 3 keeps the zero byte inside the string; built from the literal alone it
    // would end after "a".
    const std::string texts[] = {"", "a", "http://127.0.0.1:8080/hb", std::string("a\0b", 3),
                                 std::string(1000, 'z')};
    for (const std::string& t : texts) {
        EXPECT_EQ(qv_base64DecodeV2String(qv_base64EncodeV2String(t)), t);
        EXPECT_EQ(qv_base64DecodeString(qv_base64EncodeString(t)), t);
        EXPECT_EQ(qv_base64EncodeString(t),
                  qv_base64Encode(reinterpret_cast<const unsigned char*>(t.data()), t.size()));
    }
    // Decoders stop at the first foreign character like the standard one.
    std::string coded = qv_base64EncodeV2String("abcdef");
    // Six bytes encode to eight digits without padding, so it is the "!" that ends the text here
    // and not an earlier "=".
    EXPECT_EQ(qv_base64DecodeV2String(coded + "!garbage"), "abcdef");
    EXPECT_EQ(qv_base64DecodeV2String(""), "");
}

}  // namespace
