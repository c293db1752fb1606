#include "engine/render/font/SystemFontResolver.h"

#ifndef __ANDROID__
#include <fontconfig/fontconfig.h>
#endif

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "engine/platform/FileUtils.h"
#include "engine/render/font/FontFolder.h"

namespace engine {

namespace {

std::unordered_map<std::string, std::string>& cache() {
    static std::unordered_map<std::string, std::string> paths;
    return paths;
}

bool hasFontFileExtension(const std::string& name) {
    if (name.size() < 4) {
        return false;
    }
    std::string ext = name.substr(name.size() - 4);
    for (char& c : ext) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return ext == ".ttf" || ext == ".otf" || ext == ".ttc";
}

#ifdef __ANDROID__
// Android has no fontconfig: its fonts are files in one folder with well-known names.
std::string matchFamily(const std::string& family) {
    return FontFolder::match(FontFolder::kAndroidSystemFonts, family);
}
#else
// fontconfig's best match for a family; it substitutes its defaults for a family it does not
// have, so this finds a file whenever the machine has any scalable font at all.
std::string matchFamily(const std::string& family) {
    static bool initialised = false;
    if (!initialised) {
        if (!FcInit()) {
            return {};
        }
        initialised = true;
        // fontconfig keeps its configuration until told to let go; without this every process
        // that resolved a font would end with what leak checkers see as lost memory.
        std::atexit([] { FcFini(); });
    }
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) {
        return {};
    }
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string path;
    if (match) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            path = reinterpret_cast<const char*>(file);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return path;
}
#endif

}  // namespace

std::string SystemFontResolver::resolve(const std::string& fontName) {
    auto it = cache().find(fontName);
    if (it != cache().end()) {
        return it->second;
    }
    std::string path;
    if (hasFontFileExtension(fontName)) {
        path = FileUtils::getInstance()->fullPathForFilename(fontName);
        if (path.empty()) {
            std::fprintf(stderr, "Label: font file not found: %s; using a sans font\n",
                         fontName.c_str());
        }
    } else if (!fontName.empty()) {
        path = matchFamily(fontName);
    }
    if (path.empty()) {
        path = matchFamily("sans-serif");
    }
    if (path.empty()) {
        std::fprintf(stderr, "Label: no font found for \"%s\"\n", fontName.c_str());
    }
    cache()[fontName] = path;
    return path;
}

void SystemFontResolver::purgeCache() {
    cache().clear();
}

}  // namespace engine
