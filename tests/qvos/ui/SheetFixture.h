#pragma once
// Writes small sprite sheets for the packed-image tests: a property list in format 0, 1 or 2
// (or an unknown one) and its PNG page, into a temporary resource folder that becomes the
// first search path.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"

namespace sheet_fixture {

// One frame as a packer would describe it.
struct Frame {
    std::string key;
    float x, y, w, h;  // trimmed rectangle in the page
    float ox, oy;      // trimmed centre minus canvas centre
    float sw, sh;      // canvas size
    bool rotated = false;
};

inline std::string real(float v) {
    std::string text = std::to_string(v);
    return "<real>" + text + "</real>";
}

inline std::string integer(float v) {
    return "<integer>" + std::to_string(static_cast<int>(v)) + "</integer>";
}

inline std::string text(const std::string& s) {
    return "<string>" + s + "</string>";
}

inline std::string num(float v) {
    std::string s = std::to_string(v);
    // "{12.000000,3.500000}" reads fine, but keep the texts short like a packer's.
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') {
        s.pop_back();
    }
    return s;
}

// The property list text. format < 0 leaves out the metadata (which means format 0).
inline std::string plistText(const std::vector<Frame>& frames, int format,
                             const std::string& textureFileName = "") {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\"><dict><key>frames</key><dict>\n";
    const int frameFormat = format < 0 ? 0 : format;
    for (const Frame& f : frames) {
        out += "<key>" + f.key + "</key><dict>";
        if (frameFormat == 0) {
            out += "<key>x</key>" + real(f.x) + "<key>y</key>" + real(f.y) + "<key>width</key>" +
                   real(f.w) + "<key>height</key>" + real(f.h) + "<key>offsetX</key>" + real(f.ox) +
                   "<key>offsetY</key>" + real(f.oy) + "<key>originalWidth</key>" + integer(f.sw) +
                   "<key>originalHeight</key>" +
                   integer(-f.sh);  // packers of this format may write a negative height
        } else {
            out +=
                "<key>frame</key>" +
                text("{{" + num(f.x) + "," + num(f.y) + "},{" + num(f.w) + "," + num(f.h) + "}}") +
                "<key>offset</key>" + text("{" + num(f.ox) + "," + num(f.oy) + "}") +
                "<key>sourceSize</key>" + text("{" + num(f.sw) + "," + num(f.sh) + "}");
            if (frameFormat == 2) {
                out += std::string("<key>rotated</key>") + (f.rotated ? "<true/>" : "<false/>");
            }
        }
        out += "</dict>\n";
    }
    out += "</dict>";
    if (format >= 0) {
        out += "<key>metadata</key><dict><key>format</key>" + integer(static_cast<float>(format));
        if (!textureFileName.empty()) {
            out += "<key>textureFileName</key>" + text(textureFileName);
        }
        out += "</dict>";
    }
    out += "</dict></plist>\n";
    return out;
}

// A temporary resource root, first in the search paths, removed again on destruction.
class ResourceDir {
public:
    ResourceDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qvgate-XXXXXX").string();
        if (mkdtemp(pattern.data())) {
            root_ = pattern;
        }
        engine::FileUtils::getInstance()->setSearchPaths({root_.string()});
    }
    ~ResourceDir() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    ResourceDir(const ResourceDir&) = delete;
    ResourceDir& operator=(const ResourceDir&) = delete;

    bool valid() const { return !root_.empty(); }
    std::filesystem::path path(const std::string& relative) const { return root_ / relative; }

    void writeText(const std::string& relative, const std::string& content) const {
        std::filesystem::create_directories(path(relative).parent_path());
        std::ofstream(path(relative), std::ios::binary) << content;
    }

    // An opaque-or-not RGBA page of the given size; alpha kept so the texture gets the
    // default alpha format.
    bool writePng(const std::string& relative, int width, int height) const {
        std::filesystem::create_directories(path(relative).parent_path());
        std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4, 0x80);
        engine::Image* image = new engine::Image();
        bool ok = image->initWithRawData(rgba.data(), width, height) &&
                  image->saveToFile(path(relative).string(), false);
        image->release();
        return ok;
    }

    void writeSheet(const std::string& plist, const std::vector<Frame>& frames, int format,
                    const std::string& page, int pageW, int pageH,
                    const std::string& textureFileName = "") const {
        writeText(plist, plistText(frames, format, textureFileName));
        writePng(page, pageW, pageH);
    }

private:
    std::filesystem::path root_;
};

}  // namespace sheet_fixture
