#pragma once
// Reads a host's command line against a table of options. Each option names the form of its
// value (none, a whole number in a range, a frame size WxH, a text, or a reader of its own),
// so every host and mode reads "--frames" or "--size" the same way, and a bad line is refused
// with a message that names the option and says what it expected. A new option is one more
// line in the table of the program that offers it.

#include <functional>
#include <string>
#include <vector>

#include "qvos/core/qv_safe_area.h"

// Whole decimal number from low to high, nothing before or after it.
bool parseWholeNumber(const std::string& text, long low, long high, long* value);
// "WxH" with both sides from 1 to kMaxFrameSide.
bool parseFrameSize(const std::string& text, int* width, int* height);
constexpr int kMaxFrameSide = 8192;
// The most frames a host's --frames takes (about 19 days at 60 frames a second).
constexpr long kMaxFrames = 100000000;

class OptionParser {
public:
    // Reads an option's value; false, with `error` saying what was expected, when it is not
    // one. Must leave its output alone on failure.
    using Reader = std::function<bool(const std::string& value, std::string* error)>;

    // An option without a value, which sets `*given` to true.
    OptionParser& flag(const std::string& name, bool* given, const std::string& help);
    OptionParser& number(const std::string& name, int* value, long low, long high,
                         const std::string& meta, const std::string& help);
    OptionParser& size(const std::string& name, int* width, int* height, const std::string& help);
    // Any text that is not empty.
    OptionParser& text(const std::string& name, std::string* value, const std::string& meta,
                       const std::string& help);
    // A cut-out along the frame's edges, "L,T,R,B" in frame pixels, as both hosts take it.
    OptionParser& safeInset(const std::string& name, QvSafeInset* inset);
    // An empty `meta` makes it an option without a value: `read` is then called with "".
    OptionParser& custom(const std::string& name, const std::string& meta, Reader read,
                         const std::string& help);

    // Reads argv[first] to argv[argc - 1]. False at the first word that is not a known option,
    // an option without its value, a value of the wrong form or an option given twice, with
    // `error` set to a line for the user.
    bool parse(int argc, const char* const* argv, int first, std::string* error);
    // The options the last parse met, in the order given.
    const std::vector<std::string>& given() const { return given_; }
    bool wasGiven(const std::string& name) const;
    bool knows(const std::string& name) const;

    // "--name META" of one option, and one help line per option ("  --size WxH  frame size").
    std::string spelling(const std::string& name) const;
    std::string helpLines() const;

private:
    struct Option {
        std::string name;
        std::string meta;  // empty for a flag
        std::string help;
        Reader read;  // for a flag: called with an empty value
    };
    const Option* find(const std::string& name) const;
    OptionParser& add(Option option);

    std::vector<Option> options_;
    std::vector<std::string> given_;
};
