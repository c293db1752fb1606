#pragma once

#include <string>

namespace engine {

// Turns the font name a label asks for into a font file: a name ending in ".ttf", ".otf" or
// ".ttc" is a file (found through FileUtils, or used as given); any other name is a family
// matched by fontconfig (on Android: picked from the system fonts folder, FontFolder), so
// families the machine lacks ("Arial" on most Linux systems) get the nearest sans font.
// Results are cached per name. Main thread only.
class SystemFontResolver {
public:
    // Full path of the font file, or empty when nothing usable exists.
    static std::string resolve(const std::string& fontName);
    static void purgeCache();
};

}  // namespace engine
