#pragma once

#include <string>

namespace engine {

// Picks a font file for a family from a folder of font files, the way a system without
// fontconfig keeps its fonts (Android's /system/fonts): known file names per generic family
// first, then any sans file, then the first font file of the folder in name order.
class FontFolder {
public:
    // The folder Android keeps its system fonts in.
    static constexpr const char* kAndroidSystemFonts = "/system/fonts";

    // Full path of the chosen file, or empty when the folder holds no font file at all.
    static std::string match(const std::string& folder, const std::string& family);
};

}  // namespace engine
