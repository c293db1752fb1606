#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

// The contents of an AngelCode bitmap-font description in its text form (".fnt"): font
// metrics, the page pictures (full paths, resolved against the .fnt's folder), every glyph's
// rectangle and placement, and kerning pairs. Parsing is strict about what it uses (numbers,
// quotes, page references, rectangles inside the page) and ignores what it does not know, so
// a damaged file fails as a whole with one clear message instead of drawing garbage.
class BMFontConfiguration : public Ref {
public:
    struct Char {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        int xoffset = 0;
        int yoffset = 0;
        int xadvance = 0;
        int page = 0;
        int chnl = 0;
    };

    // The configuration of a file found through FileUtils, parsed on first request and cached
    // under its full path (also across director resets: it holds no GPU resource). Null, with
    // a line on stderr, when the file is missing or malformed.
    static BMFontConfiguration* getOrLoad(const std::string& fntFile);
    // Drops every cached configuration (labels keep the ones they hold).
    static void purgeCache();

    // Parses text in memory; page files are resolved against `folder` (empty or ending in
    // '/'). Null on malformed input, with the reason in `error` (line number included).
    static BMFontConfiguration* createWithString(const std::string& contents,
                                                 const std::string& folder, std::string* error);

    // [SECTION] info
    const std::string& getFace() const { return face_; }
    int getFontSize() const { return fontSize_; }
    // up, right, down, left
    const int* getPadding() const { return padding_; }
    // horizontal, vertical
    const int* getSpacing() const { return spacing_; }

    // [SECTION] common
    int getLineHeight() const { return lineHeight_; }
    int getBase() const { return base_; }
    int getScaleW() const { return scaleW_; }
    int getScaleH() const { return scaleH_; }

    // [SECTION] pages, glyphs, kerning
    // Page i's picture, full path as resolved.
    const std::vector<std::string>& getPageFiles() const { return pageFiles_; }
    const std::unordered_map<char32_t, Char>& getChars() const { return chars_; }
    // Null when the font has no such glyph.
    const Char* getChar(char32_t code) const;
    // 0 for pairs without an entry.
    int getKerning(char32_t first, char32_t second) const;
    size_t getKerningCount() const { return kernings_.size(); }

protected:
    BMFontConfiguration() = default;

private:
    bool parse(const std::string& contents, const std::string& folder, std::string* error);

    std::string face_;
    int fontSize_ = 0;
    int padding_[4] = {0, 0, 0, 0};
    int spacing_[2] = {0, 0};
    int lineHeight_ = 0;
    int base_ = 0;
    int scaleW_ = 0;
    int scaleH_ = 0;
    std::vector<std::string> pageFiles_;
    std::unordered_map<char32_t, Char> chars_;
    std::unordered_map<uint64_t, int> kernings_;
};

}  // namespace engine
