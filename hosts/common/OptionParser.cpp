/*
 * Builds a table of options, each with a reader callback, and walks a command line against it. The
 * typed adders wrap the caller's output pointers in a reader, so those pointers must stay valid
 * for as long as the parser is used to parse. Parsing looks each word up, takes the next word when
 * the option has a value, and lets the reader judge and store it. The help text is made from the
 * same table, so a new option shows up there by itself.
 */
#include "hosts/common/OptionParser.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

bool parseWholeNumber(const std::string& text, long low, long high, long* value) {
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-')) {
        return false;  // strtol would also take blanks and a plus sign
    }
    // strtol reports overflow through errno and does not clear it on success, so a stale error
    // would make a good number fail.
    errno = 0;
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    // A lone "-" passes the first check but converts nothing, which leaves end at the start; "12x"
    // stops at the x instead of the terminator.
    if (errno != 0 || end == text.c_str() || *end != '\0' || number < low || number > high) {
        return false;
    }
    *value = number;
    return true;
}

bool parseFrameSize(const std::string& text, int* width, int* height) {
    const size_t x = text.find('x');
    long w = 0, h = 0;
    // "1280x720" splits at index 4 into 1280 and 720. A second x, as in "1x2x3", lands in the
    // right half and fails there, and "1280x" fails on its empty right half. The outputs are
    // written only once both halves have passed.
    if (x == std::string::npos || !parseWholeNumber(text.substr(0, x), 1, kMaxFrameSide, &w) ||
        !parseWholeNumber(text.substr(x + 1), 1, kMaxFrameSide, &h)) {
        return false;
    }
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

OptionParser& OptionParser::add(Option option) {
    options_.push_back(std::move(option));
    return *this;
}

OptionParser& OptionParser::flag(const std::string& name, bool* given, const std::string& help) {
    return add({name, "", help, [given](const std::string&, std::string*) {
                    *given = true;
                    return true;
                }});
}

OptionParser& OptionParser::number(const std::string& name, int* value, long low, long high,
                                   const std::string& meta, const std::string& help) {
    // The range has to fit in an int, because the accepted long is narrowed when it is stored.
    return add({name, meta, help, [value, low, high](const std::string& text, std::string* error) {
                    long number = 0;
                    if (!parseWholeNumber(text, low, high, &number)) {
                        *error = "a whole number from " + std::to_string(low) + " to " +
                                 std::to_string(high);
                        return false;
                    }
                    *value = static_cast<int>(number);
                    return true;
                }});
}

OptionParser& OptionParser::size(const std::string& name, int* width, int* height,
                                 const std::string& help) {
    return add({name, "WxH", help, [width, height](const std::string& text, std::string* error) {
                    if (!parseFrameSize(text, width, height)) {
                        *error = "a size WxH in pixels, each side from 1 to " +
                                 std::to_string(kMaxFrameSide);
                        return false;
                    }
                    return true;
                }});
}

OptionParser& OptionParser::text(const std::string& name, std::string* value,
                                 const std::string& meta, const std::string& help) {
    return add({name, meta, help, [value](const std::string& text, std::string* error) {
                    // An empty quoted argument does arrive as a value, so it has to be turned down
                    // here.
                    if (text.empty()) {
                        *error = "a text that is not empty";
                        return false;
                    }
                    *value = text;
                    return true;
                }});
}

OptionParser& OptionParser::custom(const std::string& name, const std::string& meta, Reader read,
                                   const std::string& help) {
    return add({name, meta, help, std::move(read)});
}

const OptionParser::Option* OptionParser::find(const std::string& name) const {
    for (const Option& option : options_) {
        if (option.name == name) {
            // The pointer leads into options_ and holds only until another option is added. If two
            // options share a name, the first one wins.
            return &option;
        }
    }
    return nullptr;
}

bool OptionParser::knows(const std::string& name) const {
    return find(name) != nullptr;
}

bool OptionParser::wasGiven(const std::string& name) const {
    return std::find(given_.begin(), given_.end(), name) != given_.end();
}

OptionParser& OptionParser::safeInset(const std::string& name, QvSafeInset* inset) {
    return custom(
        name, "L,T,R,B",
        [inset](const std::string& text, std::string* error) {
            if (!qv_safeInsetParse(text, inset)) {
                *error = "four whole numbers of frame pixels, 0 to 4096";
                return false;
            }
            return true;
        },
        "a cut-out along the left, top, right and bottom edges to keep touchables out of");
}

bool OptionParser::parse(int argc, const char* const* argv, int first, std::string* error) {
    // Forgets the repeats of an earlier parse, but the outputs that parse wrote keep their values.
    given_.clear();
    for (int i = first; i < argc; ++i) {
        const std::string word = argv[i];
        const Option* option = find(word);
        if (!option) {
            *error = "unknown option \"" + word + "\"";
            return false;
        }
        if (wasGiven(word)) {
            *error = word + " is given twice";
            return false;
        }
        std::string value;
        // An empty meta is what marks a flag: no word is consumed and the reader gets the empty
        // value.
        if (!option->meta.empty()) {
            if (i + 1 >= argc) {
                *error = word + " needs a value (" + option->meta + ")";
                return false;
            }
            // The next word is the value whatever it looks like, so "-5" can be a number, and in
            // "--out --size" the second word is the value of the first.
            value = argv[++i];
        }
        // The reader supplies only the end of the sentence, such as "a text that is not empty",
        // and the message below puts the option and the value before it.
        std::string expected;
        if (!option->read(value, &expected)) {
            *error = word + ": \"" + value + "\" is not " + expected;
            return false;
        }
        // Recorded only after the reader has accepted. When a later word fails, the options before
        // it have already written their outputs.
        given_.push_back(word);
    }
    return true;
}

std::string OptionParser::spelling(const std::string& name) const {
    const Option* option = find(name);
    if (!option) {
        return name;
    }
    return option->meta.empty() ? name : name + " " + option->meta;
}

std::string OptionParser::helpLines() const {
    size_t width = 0;
    for (const Option& option : options_) {
        width = std::max(width, spelling(option.name).size());
    }
    std::string lines;
    for (const Option& option : options_) {
        const std::string left = spelling(option.name);
        // width is the longest spelling, so the subtraction cannot go below zero. With "--size
        // WxH" (10) as the longest, "--null" (6) gets 10 - 6 + 2 = 6 spaces.
        lines += "  " + left + std::string(width - left.size() + 2, ' ') + option.help + "\n";
    }
    return lines;
}
