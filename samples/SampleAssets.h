#pragma once

#include <memory>
#include <string>

namespace sample {

// File names of what SampleAssets writes, as the sample scene asks for them through the
// search paths.
inline constexpr const char* kSheetPlist = "sample_sheet.plist";
inline constexpr const char* kFontFile = "sample_font.fnt";
inline constexpr const char* kFlamePlist = "sample_flame.plist";
inline constexpr const char* kSwirlPlist = "sample_swirl.plist";
inline constexpr const char* kTapSound = "sample_tap.wav";

// Draws the sample's resources at run time into a fresh temporary folder (so nothing binary
// lives in the repository) and puts that folder first on FileUtils' search paths: a sprite
// sheet (PNG page plus a format-2 property list, one frame stored rotated), a bitmap font
// (.fnt plus its page, glyphs rasterised from DejaVu Sans Bold with FreeType, outlined and
// shaded), two particle property lists with their texture, and a short WAV blip. The folder
// is removed when the object goes away.
class SampleAssets {
public:
    // Null with the reason in *error when a file cannot be written or no font is found.
    static std::unique_ptr<SampleAssets> create(std::string* error);
    ~SampleAssets();
    SampleAssets(const SampleAssets&) = delete;
    SampleAssets& operator=(const SampleAssets&) = delete;

    // Ends with '/'.
    const std::string& getFolder() const { return folder_; }

private:
    explicit SampleAssets(std::string folder) : folder_(std::move(folder)) {}
    std::string folder_;
};

}  // namespace sample
