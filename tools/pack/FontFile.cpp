#include "FontFile.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>

namespace pack {

std::string findFontFile(const std::string& pattern) {
    std::string path;
    static const bool initialised = [] {
        if (!FcInit())
            return false;
        // fontconfig keeps its configuration until told to let go; release it at exit so leak
        // checkers see a clean run.
        std::atexit([] { FcFini(); });
        return true;
    }();
    if (!initialised)
        return path;
    FcPattern* query = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!query)
        return path;
    FcConfigSubstitute(nullptr, query, FcMatchPattern);
    FcDefaultSubstitute(query);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, query, &result);
    if (match) {
        FcChar8* file = nullptr;
        FcChar8* family = nullptr;
        // fontconfig answers with its best substitute; only the asked-for family is acceptable,
        // or the pack would change with whatever fonts a machine has.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
            pattern.compare(0, pattern.find(':'), reinterpret_cast<const char*>(family)) == 0) {
            path = reinterpret_cast<const char*>(file);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(query);
    return path;
}

}  // namespace pack
