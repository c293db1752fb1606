/*
 * Parses the text form of a bitmap-font description line by line and caches the results by full
 * path. getOrLoad finds and reads the file, createWithString builds the object, and parse splits
 * each line into a tag and fields, then fills the members according to the tag. Checks that need
 * the whole file, such as page references, wait until all lines are read. The first error ends the
 * parse, and the partly filled object is discarded.
 */
#include "engine/render/font/BMFontConfiguration.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "engine/platform/DamagedFile.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

// Page ids above this are refused, so a forged id cannot make the page table huge.
constexpr int kMaxPages = 256;
// The highest Unicode code point.
constexpr long long kMaxCodePoint = 0x10FFFF;

// Each entry owns one reference, taken in getOrLoad and given back in purgeCache.
std::unordered_map<std::string, BMFontConfiguration*>& cache() {
    static std::unordered_map<std::string, BMFontConfiguration*> configurations;  // retained
    return configurations;
}

struct Field {
    std::string key;
    std::string value;
};

bool isSpace(char c) {
    // '\n' is absent because parse already splits on it. '\r' counts as space, so files with CRLF
    // line ends leave no stray character in the last value.
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// Splits one line into its tag and key=value fields. Values may be quoted (and then hold
// spaces); a word without '=' is skipped. False only for an unterminated quote.
bool tokenizeLine(const std::string& line, std::string& tag, std::vector<Field>& fields) {
    tag.clear();
    fields.clear();
    size_t i = 0;
    const size_t n = line.size();
    while (i < n && isSpace(line[i]))
        ++i;
    while (i < n && !isSpace(line[i]))
        tag.push_back(line[i++]);
    // For `char id=65 bold face="My Font"` the tag is `char` and the fields are id=65 and face=My
    // Font, while `bold` is dropped. No space may stand around '=': `id = 5` yields a field with
    // an empty key and an empty value, which no caller matches.
    while (i < n) {
        while (i < n && isSpace(line[i]))
            ++i;
        if (i >= n)
            break;
        Field field;
        while (i < n && !isSpace(line[i]) && line[i] != '=')
            field.key.push_back(line[i++]);
        if (i >= n || line[i] != '=') {
            continue;  // a bare word
        }
        ++i;  // '='
        if (i < n && line[i] == '"') {
            // There is no escape character: the next quote ends the value, and whatever follows it
            // directly starts a new key.
            const size_t close = line.find('"', i + 1);
            if (close == std::string::npos) {
                return false;
            }
            field.value = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            while (i < n && !isSpace(line[i]))
                field.value.push_back(line[i++]);
        }
        fields.push_back(std::move(field));
    }
    return true;
}

// A whole decimal token (optional sign) within the 32-bit range.
bool parseInt(const std::string& text, long long& out) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size()) {
        return false;
    }
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        value = value * 10 + (text[i] - '0');
        // Testing after each digit keeps `value` small enough that the next multiplication cannot
        // overflow, however long the token is. The limit is one above the largest int so that
        // -2147483648 gets through; the check after the sign is applied refuses +2147483648.
        if (value > 2147483648LL) {
            return false;
        }
    }
    value = negative ? -value : value;
    if (value > 2147483647LL || value < -2147483648LL) {
        return false;
    }
    out = value;
    return true;
}

// A comma-separated list of exactly `count` numbers.
bool parseIntList(const std::string& text, int* out, size_t count) {
    size_t start = 0;
    for (size_t k = 0; k < count; ++k) {
        size_t comma = text.find(',', start);
        const bool last = k + 1 == count;
        // A comma must follow every number but the last. With a count of 4, "1,2,3" fails at the
        // third number, which has no comma, and "1,2,3,4,5" fails at the fourth, which has one.
        // `out` may be partly written by then.
        if (last != (comma == std::string::npos)) {
            return false;
        }
        long long value = 0;
        if (!parseInt(text.substr(start, last ? std::string::npos : comma - start), value)) {
            return false;
        }
        out[k] = static_cast<int>(value);
        start = comma + 1;
    }
    return true;
}

uint64_t kerningKey(char32_t first, char32_t second) {
    // The first code fills the upper 32 bits, so the order of the pair matters: 65 then 86 gives
    // 279172874326, a different key from 86 then 65.
    return (static_cast<uint64_t>(first) << 32) | second;
}

class LineError {
public:
    LineError(std::string* out, size_t line) : out_(out), line_(line) {}
    bool operator()(const std::string& message) const {
        if (out_) {
            *out_ = (line_ == 0 ? std::string("at the end: ")
                                : "line " + std::to_string(line_) + ": ") +
                    message;
        }
        return false;
    }

private:
    std::string* out_;
    size_t line_;
};

}  // namespace

BMFontConfiguration* BMFontConfiguration::getOrLoad(const std::string& fntFile) {
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(fntFile);
    if (fullPath.empty()) {
        reportDamagedFile(fntFile, "bitmap font file not found");
        return nullptr;
    }
    // Keyed by the resolved path, so different names for the same file share one object. Failures
    // are not stored, and a later request reads the file again.
    auto it = cache().find(fullPath);
    if (it != cache().end()) {
        return it->second;
    }
    const size_t slash = fullPath.rfind('/');
    // The slash is kept because page names are appended directly: "fonts/a.fnt" gives "fonts/". A
    // path without a slash gives an empty folder.
    const std::string folder = slash == std::string::npos ? "" : fullPath.substr(0, slash + 1);
    std::string error;
    BMFontConfiguration* config =
        createWithString(files->getStringFromFile(fullPath), folder, &error);
    if (!config) {
        reportDamagedFile(fullPath, "bitmap font: " + error);
        return nullptr;
    }
    // The cache needs its own reference, since createWithString returns an autoreleased object.
    config->retain();
    cache().emplace(fullPath, config);
    return config;
}

void BMFontConfiguration::purgeCache() {
    // The entries are moved out first, so the cache is already empty when the releases run and
    // cannot hand out a released pointer. The clear() is needed because a moved-from map has no
    // guaranteed contents.
    auto entries = std::move(cache());
    cache().clear();
    for (auto& entry : entries) {
        entry.second->release();
    }
}

BMFontConfiguration* BMFontConfiguration::createWithString(const std::string& contents,
                                                           const std::string& folder,
                                                           std::string* error) {
    BMFontConfiguration* config = new BMFontConfiguration();
    if (!config->parse(contents, folder, error)) {
        // Nothing else refers to the failed object yet, so it is dropped at once rather than left
        // to the autorelease pool.
        config->release();
        return nullptr;
    }
    config->autorelease();
    return config;
}

const BMFontConfiguration::Char* BMFontConfiguration::getChar(char32_t code) const {
    auto it = chars_.find(code);
    return it == chars_.end() ? nullptr : &it->second;
}

int BMFontConfiguration::getKerning(char32_t first, char32_t second) const {
    auto it = kernings_.find(kerningKey(first, second));
    return it == kernings_.end() ? 0 : it->second;
}

bool BMFontConfiguration::parse(const std::string& contents, const std::string& folder,
                                std::string* error) {
    if (contents.compare(0, 3, "BMF") == 0) {
        return LineError(error, 1)("binary font descriptions are not supported (text format only)");
    }
    size_t firstText = 0;
    while (firstText < contents.size() && isSpace(contents[firstText]))
        ++firstText;
    if (firstText < contents.size() && contents[firstText] == '<') {
        return LineError(error, 1)("XML font descriptions are not supported (text format only)");
    }

    bool haveCommon = false;
    int declaredPages = 0;
    std::unordered_map<int, std::string> pages;
    // A char line may come before the page lines, so its page can only be checked at the end; the
    // line number is kept for the message.
    std::vector<std::pair<char32_t, size_t>> charLines;  // code and line, checked at the end
    std::string tag;
    std::vector<Field> fields;
    size_t lineStart = 0;
    // With `<=`, text that ends in '\n' yields one more, empty line, whose empty tag matches no
    // branch. Empty contents also pass through once and then fail for lack of a common line.
    for (size_t lineNumber = 1; lineStart <= contents.size(); ++lineNumber) {
        size_t lineEnd = contents.find('\n', lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = contents.size();
        const std::string line = contents.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        const LineError fail(error, lineNumber);
        if (!tokenizeLine(line, tag, fields)) {
            return fail("unterminated quoted value");
        }
        // Reads a known numeric key; unknown keys are left alone.
        auto number = [&](const Field& field, const char* key, long long& out, bool& bad) {
            if (field.key != key)
                return false;
            // The result is true when the key matched, even if its value was bad, so callers must
            // test `bad` as well. The message has already been written by then, which is why they
            // return a plain false.
            if (!parseInt(field.value, out)) {
                bad = true;
                fail("bad number for " + tag + " " + key + ": \"" + field.value + "\"");
            }
            return true;
        };
        bool bad = false;
        long long v = 0;
        if (tag == "info") {
            for (const Field& f : fields) {
                if (f.key == "face") {
                    face_ = f.value;
                } else if (number(f, "size", v, bad)) {
                    fontSize_ = static_cast<int>(v);
                } else if (f.key == "padding") {
                    if (!parseIntList(f.value, padding_, 4))
                        return fail("bad padding: \"" + f.value + "\"");
                } else if (f.key == "spacing") {
                    if (!parseIntList(f.value, spacing_, 2))
                        return fail("bad spacing: \"" + f.value + "\"");
                }
                if (bad)
                    return false;
            }
        } else if (tag == "common") {
            haveCommon = true;
            for (const Field& f : fields) {
                if (number(f, "lineHeight", v, bad))
                    lineHeight_ = static_cast<int>(v);
                else if (number(f, "base", v, bad))
                    base_ = static_cast<int>(v);
                else if (number(f, "scaleW", v, bad))
                    scaleW_ = static_cast<int>(v);
                else if (number(f, "scaleH", v, bad))
                    scaleH_ = static_cast<int>(v);
                else if (number(f, "pages", v, bad))
                    declaredPages = static_cast<int>(v);
                if (bad)
                    return false;
            }
            // A common line without lineHeight fails here too, because the member starts at 0.
            if (lineHeight_ <= 0)
                return fail("lineHeight must be positive");
            if (scaleW_ < 0 || scaleH_ < 0)
                return fail("negative scaleW or scaleH");
            // A count of 0, given or left out, is accepted here and worked out from the page ids
            // after the last line.
            if (declaredPages < 0 || declaredPages > kMaxPages)
                return fail("bad page count");
        } else if (tag == "page") {
            // Starting at -1 makes a missing id fail the same range check as a bad one. Valid ids
            // run from 0 to 255.
            long long id = -1;
            const Field* file = nullptr;
            for (const Field& f : fields) {
                if (f.key == "file")
                    file = &f;
                else
                    number(f, "id", id, bad);
                if (bad)
                    return false;
            }
            if (id < 0 || id >= kMaxPages)
                return fail("page without a valid id");
            if (!file || file->value.empty())
                return fail("page without a file");
            if (pages.count(static_cast<int>(id)))
                return fail("page " + std::to_string(id) + " given twice");
            // A name starting with '/' is kept as it is; any other is put behind the folder, so
            // "fonts/" and "a_0.png" give "fonts/a_0.png".
            pages[static_cast<int>(id)] =
                file->value[0] == '/' ? file->value : folder + file->value;
        } else if (tag == "char") {
            long long id = -1;
            // The order of `values`, of kKeys and of the assignments to `c` below must agree,
            // because they are tied together only by index. Keys missing from the line stay 0, so
            // a char without a page refers to page 0.
            long long values[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
            static const char* const kKeys[9] = {
                "x", "y", "width", "height", "xoffset", "yoffset", "xadvance", "page", "chnl"};
            for (const Field& f : fields) {
                if (number(f, "id", id, bad)) {
                    if (bad)
                        return false;
                    continue;
                }
                for (int k = 0; k < 9 && !bad; ++k) {
                    if (number(f, kKeys[k], values[k], bad))
                        break;
                }
                if (bad)
                    return false;
            }
            if (id < 0 || id > kMaxCodePoint)
                return fail("char without a valid id");
            Char c;
            c.x = static_cast<int>(values[0]);
            c.y = static_cast<int>(values[1]);
            c.width = static_cast<int>(values[2]);
            c.height = static_cast<int>(values[3]);
            c.xoffset = static_cast<int>(values[4]);
            c.yoffset = static_cast<int>(values[5]);
            c.xadvance = static_cast<int>(values[6]);
            c.page = static_cast<int>(values[7]);
            c.chnl = static_cast<int>(values[8]);
            // Only the rectangle must not be negative; the offsets and the advance may be.
            if (c.x < 0 || c.y < 0 || c.width < 0 || c.height < 0) {
                return fail("char " + std::to_string(id) + " has a negative rectangle");
            }
            // 64-bit sums: x + width cannot overflow.
            if ((scaleW_ > 0 && static_cast<long long>(c.x) + c.width > scaleW_) ||
                (scaleH_ > 0 && static_cast<long long>(c.y) + c.height > scaleH_)) {
                // Touching the edge is allowed: with scaleW 256 and x 250, a width of 6 ends at
                // 256 and passes, while 7 ends at 257 and fails. A scale of 0 turns off the check
                // for that axis.
                return fail("char " + std::to_string(id) + " lies outside the page");
            }
            // If a code appears twice, the later line replaces the earlier one.
            chars_[static_cast<char32_t>(id)] = c;
            charLines.emplace_back(static_cast<char32_t>(id), lineNumber);
        } else if (tag == "kerning") {
            long long first = -1;
            long long second = -1;
            long long amount = 0;
            // A flag is needed because every int, including 0 and negative values, is a valid
            // amount, so no start value could mean "missing".
            bool haveAmount = false;
            for (const Field& f : fields) {
                // The chain stops at the first key that matches, so `amount` is tried only when
                // the field is neither `first` nor `second`.
                if (!number(f, "first", first, bad) && !number(f, "second", second, bad) &&
                    number(f, "amount", amount, bad)) {
                    haveAmount = true;
                }
                if (bad)
                    return false;
            }
            if (first < 0 || first > kMaxCodePoint || second < 0 || second > kMaxCodePoint ||
                !haveAmount) {
                return fail("kerning needs first, second and amount");
            }
            kernings_[kerningKey(static_cast<char32_t>(first), static_cast<char32_t>(second))] =
                static_cast<int>(amount);
        } else if (tag == "chars" || tag == "kernings") {
            // The counts are only hints; a bad number still marks a damaged file.
            for (const Field& f : fields) {
                if (number(f, "count", v, bad) && bad)
                    return false;
            }
        }
    }

    const LineError atEnd(error, 0);
    if (!haveCommon)
        return atEnd("no common line");
    if (pages.empty())
        return atEnd("no page");
    int pageCount = declaredPages;
    if (pageCount == 0) {
        // Without a declared count, the highest id plus one is used: ids 0 and 2 give 3, and the
        // search below then reports page 1 as missing.
        for (const auto& page : pages)
            pageCount = std::max(pageCount, page.first + 1);
    }
    // This check and the search for missing ids together ensure that the ids are exactly 0 to
    // pageCount - 1, so pageFiles_ has no empty entry and can be indexed by page id.
    for (const auto& page : pages) {
        if (page.first >= pageCount) {
            return atEnd("page " + std::to_string(page.first) + " beyond the declared " +
                         std::to_string(pageCount) + " pages");
        }
    }
    pageFiles_.resize(static_cast<size_t>(pageCount));
    for (int id = 0; id < pageCount; ++id) {
        auto it = pages.find(id);
        if (it == pages.end())
            return atEnd("page " + std::to_string(id) + " is missing");
        pageFiles_[static_cast<size_t>(id)] = it->second;
    }
    for (const auto& entry : charLines) {
        // The lookup adds nothing, since each code in charLines was stored in chars_ on the same
        // line. Once this loop passes, every glyph's page is a valid index into pageFiles_, which
        // BMFontAtlas relies on when it copies the page number.
        const Char& c = chars_[entry.first];
        if (c.page < 0 || c.page >= pageCount) {
            return LineError(error, entry.second)("char " + std::to_string(entry.first) +
                                                  " refers to page " + std::to_string(c.page) +
                                                  ", which is not declared");
        }
    }
    return true;
}

}  // namespace engine
