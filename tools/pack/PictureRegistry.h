#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pack {

// One picture of the resource pack: what the game calls it, which sheet it goes into, the
// canvas it is drawn on and the code that draws it.
struct Picture {
    // The name as the game uses it. A name ending in ".png1" ("p7-01.png1", "1.png1") is the
    // trimmed frame of the sheet key without the final "1" ("p7-01.png"); the game finds the
    // picture's design position from it. A name ending in ".png" ("p10-03.png") is the sheet key
    // itself. Either way one sheet frame is written, and the game may use both names.
    std::string name;
    // Stem of the sheet file: "p7" writes "p7.plist" with its page "p7.png"; use "p7-2" etc. for a
    // second sheet of the same screen group. Pictures of one sheet are loaded together, so keep
    // a screen's pictures in its own sheets. Empty: the picture is written as a file of its own,
    // untrimmed, at `name` in the resource folder (for the few the code loads as a plain file).
    std::string sheet;
    // Canvas size in pixels: 1280 x 720 for a picture laid out on the screen canvas (its visible
    // pixels then give its design position), otherwise the picture's own size.
    int width = 0;
    int height = 0;
    // Paints the picture on a transparent canvas of width x height, Cairo coordinates (origin top
    // left, y down). Must be deterministic: no clocks, no unseeded randomness.
    std::function<void(cairo_t*)> draw;
};

// The table of every picture the pack tool draws; the art modules fill it, the packer reads it.
class PictureRegistry {
public:
    // Adds a picture. A name registered twice, an empty name, a size of 0 or above 2048 on a
    // sheet, or a missing draw function is an authoring error: reported by `errors()` and the
    // tool fails.
    void registerPicture(Picture picture);

    // Convenience for the common cases.
    void addScreenPicture(const std::string& name, const std::string& sheet,
                          std::function<void(cairo_t*)> draw) {
        registerPicture(Picture{name, sheet, 1280, 720, std::move(draw)});
    }
    void addFreePicture(const std::string& name, const std::string& sheet, int width, int height,
                        std::function<void(cairo_t*)> draw) {
        registerPicture(Picture{name, sheet, width, height, std::move(draw)});
    }

    // Pictures sorted by (sheet, name), so that the output never depends on registration order.
    std::vector<const Picture*> sorted() const;
    const std::vector<std::string>& errors() const { return errors_; }

    // The sheet frame key of a picture name: "p7-01.png1" -> "p7-01.png"; other names unchanged.
    static std::string frameKey(const std::string& name);

private:
    std::vector<Picture> pictures_;
    std::vector<std::string> errors_;
};

}  // namespace pack
