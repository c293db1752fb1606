/*
 * Maps a family name to one of three lists of known file names, then probes the folder for them in
 * list order. If neither that list nor the sans list yields a regular file, the folder is scanned
 * for font files by extension.
 */
#include "engine/render/font/FontFolder.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace engine {

namespace {

// Android's own file names, newest first; the CJK collection follows the Latin faces so
// that Chinese label texts find their characters when nothing better exists.
const std::vector<const char*> kSans = {"Roboto-Regular.ttf", "NotoSans-Regular.ttf",
                                        "DroidSans.ttf", "NotoSansCJK-Regular.ttc",
                                        "DroidSansFallback.ttf"};
const std::vector<const char*> kSerif = {"NotoSerif-Regular.ttf", "DroidSerif-Regular.ttf"};
const std::vector<const char*> kMono = {"DroidSansMono.ttf", "CutiveMono.ttf"};

std::string lower(std::string text) {
    for (char& c : text) {
        // tolower is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

bool isFontFile(const std::string& name) {
    if (name.size() < 4) {
        return false;
    }
    const std::string ext = lower(name.substr(name.size() - 4));
    return ext == ".ttf" || ext == ".otf" || ext == ".ttc";
}

bool isFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

const std::vector<const char*>& namesFor(const std::string& family) {
    const std::string f = lower(family);
    // Mono is tested first, so "Noto Sans Mono" gets kMono. "DejaVu Serif" gets kSerif, but "Sans
    // Serif" contains both words and falls through to kSans.
    if (f.find("mono") != std::string::npos || f.find("courier") != std::string::npos) {
        return kMono;
    }
    if (f == "serif" || f.find("times") != std::string::npos ||
        (f.find("serif") != std::string::npos && f.find("sans") == std::string::npos)) {
        return kSerif;
    }
    return kSans;
}

}  // namespace

std::string FontFolder::match(const std::string& folder, const std::string& family) {
    const std::string root = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    // For a sans family both passes try the same list; the second then simply finds nothing again.
    for (const auto* names : {&namesFor(family), &kSans}) {
        for (const char* name : *names) {
            if (isFile(root + name)) {
                return root + name;
            }
        }
    }
    std::vector<std::string> files;
    if (DIR* dir = opendir(root.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (isFontFile(name) && isFile(root + name)) {
                files.push_back(name);
            }
        }
        closedir(dir);
    }
    if (files.empty()) {
        return std::string();
    }
    // readdir gives no fixed order, so the smallest name keeps the choice stable between runs.
    return root + *std::min_element(files.begin(), files.end());
}

}  // namespace engine
