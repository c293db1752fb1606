// Index of this file:
//   A small software canvas
//   Sprite sheet
//   Particles
//   Bitmap font
//   Sound

#include "samples/SampleAssets.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <system_error>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"

namespace sample {
namespace {

// [SECTION] A small software canvas

struct Rgba {
    float r, g, b, a;  // straight alpha, 0..1
};

// Channels are given as 0 to 255 and stored as 0 to 1, but alpha is already 0 to 1 and passes
// through unscaled.
Rgba rgb(int r, int g, int b, float a = 1.f) {
    return Rgba{static_cast<float>(r) / 255.f, static_cast<float>(g) / 255.f,
                static_cast<float>(b) / 255.f, a};
}

// Because t is clamped here, shaders can pass a raw position such as (p.y + 36) / 72 without
// checking that the point lies inside the gradient; beyond either end the end colour holds.
Rgba mix(const Rgba& x, const Rgba& y, float t) {
    t = std::clamp(t, 0.f, 1.f);
    return Rgba{x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
}

Rgba scaled(const Rgba& c, float k) {
    return Rgba{std::min(c.r * k, 1.f), std::min(c.g * k, 1.f), std::min(c.b * k, 1.f), c.a};
}

// The edges may be given in descending order, which turns the ramp round: smoothstep(-10, -24, y)
// is 0 at y = -10 and rises to 1 at y = -24. Equal edges would divide by zero.
float smoothstep(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

struct P {
    float x, y;
};

// RGBA pixels composited source-over; held premultiplied so "over" is one multiply-add.
class Canvas {
public:
    // All zeros is transparent black, so an undrawn pixel stays fully transparent. Widening to
    // size_t before multiplying keeps the count out of int range limits.
    Canvas(int width, int height)
        : width_(width), height_(height), px_(static_cast<size_t>(width) * height * 4, 0.f) {}
    int width() const { return width_; }
    int height() const { return height_; }

    void over(int x, int y, const Rgba& c, float coverage) {
        // Pixels outside the canvas are dropped, so a shape may hang over an edge. at() and set()
        // have no such check and need coordinates in range.
        if (x < 0 || y < 0 || x >= width_ || y >= height_) {
            return;
        }
        // Antialiasing coverage simply scales the colour's alpha: an opaque colour at coverage 0.5
        // over an opaque black pixel leaves half its intensity and an alpha of 0.5 + 1 × 0.5 = 1.
        float a = std::clamp(c.a * coverage, 0.f, 1.f);
        float* p = &px_[(static_cast<size_t>(y) * width_ + x) * 4];
        p[0] = c.r * a + p[0] * (1.f - a);
        p[1] = c.g * a + p[1] * (1.f - a);
        p[2] = c.b * a + p[2] * (1.f - a);
        p[3] = a + p[3] * (1.f - a);
    }
    // Premultiplied texel, for copying between canvases unchanged.
    const float* at(int x, int y) const { return &px_[(static_cast<size_t>(y) * width_ + x) * 4]; }
    // Replaces the pixel instead of blending, so copied antialiased edges keep their exact alpha.
    void set(int x, int y, const float* premultiplied) {
        std::copy(premultiplied, premultiplied + 4,
                  &px_[(static_cast<size_t>(y) * width_ + x) * 4]);
    }

    // Straight-alpha RGBA8 rows, as PNG files hold them.
    std::vector<unsigned char> toRgba8() const {
        std::vector<unsigned char> out(px_.size());
        for (size_t i = 0; i < px_.size(); i += 4) {
            float a = px_[i + 3];
            for (int k = 0; k < 3; ++k) {
                // Undoes the premultiplication; a fully transparent pixel becomes black instead of
                // dividing by zero. For example 0.25 stored with alpha 0.5 is 0.5 straight,
                // written as 128.
                float straight = a > 0.f ? px_[i + k] / a : 0.f;
                out[i + k] =
                    static_cast<unsigned char>(std::lround(std::clamp(straight, 0.f, 1.f) * 255.f));
            }
            out[i + 3] = static_cast<unsigned char>(std::lround(std::clamp(a, 0.f, 1.f) * 255.f));
        }
        return out;
    }

    bool savePng(const std::string& path) const {
        std::vector<unsigned char> rgba = toRgba8();
        engine::Image image;
        return image.initWithRawData(rgba.data(), width_, height_) && image.saveToFile(path, false);
    }

private:
    int width_;
    int height_;
    std::vector<float> px_;
};

// Signed distance (negative inside) from p to a closed polygon.
float polygonDistance(const std::vector<P>& v, P p) {
    // Squared distances are compared throughout and the root is taken once at the end. The first
    // vertex seeds the minimum, so the polygon must not be empty.
    float d = (p.x - v[0].x) * (p.x - v[0].x) + (p.y - v[0].y) * (p.y - v[0].y);
    float sign = 1.f;
    // j trails i by one and starts at the last vertex, so the closing edge is visited too and
    // callers need not repeat the first point.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        P e{v[j].x - v[i].x, v[j].y - v[i].y};
        P w{p.x - v[i].x, p.y - v[i].y};
        // Projects p onto the edge and clamps to its ends, giving the nearest point of the
        // segment. Two equal neighbouring vertices would make this 0/0.
        float t = std::clamp((w.x * e.x + w.y * e.y) / (e.x * e.x + e.y * e.y), 0.f, 1.f);
        P b{w.x - e.x * t, w.y - e.y * t};
        d = std::min(d, b.x * b.x + b.y * b.y);
        bool c1 = p.y >= v[i].y;
        bool c2 = p.y < v[j].y;
        bool c3 = e.x * w.y > e.y * w.x;
        // Each edge crossed on one side of p at its height flips the sign, so an odd number of
        // crossings means inside, whichever way the corners run. Pairing >= with < counts a shared
        // vertex once. For the centre of the green diamond just the edge from (40, 0) to (0, 46)
        // flips it, giving about -30.2.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) {
            sign = -sign;
        }
    }
    return sign * std::sqrt(d);
}

// Measures to a box shrunk by the radius, then subtracts the radius, which rounds the corners; the
// radius must not exceed either half size. With half sizes 40 and radius 14, the point (40, 40)
// gives hypot(14, 14) - 14 = 5.8, outside the rounded corner.
float roundedBoxDistance(P p, float halfW, float halfH, float radius) {
    float qx = std::fabs(p.x) - halfW + radius;
    float qy = std::fabs(p.y) - halfH + radius;
    float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
    return outside + std::min(std::max(qx, qy), 0.f) - radius;
}

// A positive inner radius makes a star by alternating the two radii, so 5 corners give 10 points;
// zero gives a plain polygon. With turn 0 the first corner points straight up, as y grows
// downwards, and the 0.5236 radians (30°) used for the hexagon gives it a flat top.
std::vector<P> regularPolygon(int corners, float outer, float inner, float turn) {
    std::vector<P> points;
    int n = inner > 0.f ? corners * 2 : corners;
    for (int i = 0; i < n; ++i) {
        float r = (inner > 0.f && i % 2 == 1) ? inner : outer;
        float angle = turn + static_cast<float>(i) * 6.2831853f / static_cast<float>(n);
        points.push_back(P{r * std::sin(angle), -r * std::cos(angle)});
    }
    return points;
}

using Distance = std::function<float(P)>;
using Shade = std::function<Rgba(P, float)>;

// Fills the cell (x, y, w, h) with a shape given by its distance function (cell-centred
// coordinates, y down), antialiased over one pixel, coloured by `shade` (point, distance).
void drawShape(Canvas& canvas, int x0, int y0, int w, int h, const Distance& distance,
               const Shade& shade) {
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Sampling at pixel centres keeps the shape symmetric: in a 96-pixel cell the points
            // run from -47.5 to 47.5.
            P p{static_cast<float>(x) + 0.5f - static_cast<float>(w) / 2.f,
                static_cast<float>(y) + 0.5f - static_cast<float>(h) / 2.f};
            float d = distance(p);
            // The edge at distance 0 gets half coverage; it is full from half a pixel inside and
            // gone half a pixel outside. Shapes should therefore end at least half a pixel within
            // the cell or their soft edge is cut off.
            float coverage = std::clamp(0.5f - d, 0.f, 1.f);
            if (coverage > 0.f) {
                canvas.over(x0 + x, y0 + y, shade(p, d), coverage);
            }
        }
    }
}

// A glossy sweet: a dark rim, a body lighter at the top, a soft highlight upper left.
Shade candyShade(const Rgba& base, float size) {
    // The base colour and size are captured by value because the returned function outlives this
    // call.
    return [base, size](P p, float d) {
        // Brightness falls linearly from 1.18 at the top of a shape of this size to 0.73 at the
        // bottom, so size should be the shape's height; the arrow passes 60 for that reason.
        float shade = 1.18f - 0.45f * (p.y / size + 0.5f);
        Rgba body = scaled(base, shade);
        // The two scaled offsets turn an ellipse centred up and left of the middle into a unit
        // circle, so gloss is 1 at its centre and reaches 0 on its outline.
        float gx = (p.x + 0.17f * size) / (0.22f * size);
        float gy = (p.y + 0.22f * size) / (0.12f * size);
        float gloss = std::clamp(1.f - std::sqrt(gx * gx + gy * gy), 0.f, 1.f);
        body = mix(body, rgb(255, 255, 255), gloss * 0.75f);
        // The rim goes on last so the highlight cannot lighten it. It is solid from 2.5 pixels
        // inside the edge outwards and has faded into the body at 4.5 pixels.
        return mix(body, scaled(base, 0.45f), smoothstep(-4.5f, -2.5f, d));
    };
}

// [SECTION] Sprite sheet

struct SheetFrame {
    std::string name;
    int x, y, w, h;  // upright size; a rotated frame covers h × w texels
    bool rotated;
};

// Nothing is trimmed from the frames, so the offset is zero and the source size equals the frame
// size. For a rotated frame the width and height stay those of the upright image.
std::string frameDict(const SheetFrame& f) {
    std::ostringstream s;
    s << "    <key>" << f.name << "</key>\n    <dict>\n"
      << "      <key>frame</key><string>{{" << f.x << "," << f.y << "},{" << f.w << "," << f.h
      << "}}</string>\n"
      << "      <key>offset</key><string>{0,0}</string>\n"
      << "      <key>rotated</key>" << (f.rotated ? "<true/>" : "<false/>") << "\n"
      << "      <key>sourceColorRect</key><string>{{0,0},{" << f.w << "," << f.h << "}}</string>\n"
      << "      <key>sourceSize</key><string>{" << f.w << "," << f.h << "}</string>\n"
      << "    </dict>\n";
    return s.str();
}

const char* kPlistHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";

// The string may hold binary data as well: writeTapSound passes WAV bytes, zeros among them, so
// the length has to come from the string and not from a terminator.
bool writeText(const std::string& text, const std::string& path) {
    return engine::FileUtils::getInstance()->writeStringToFile(text, path);
}

bool writeSheet(const std::string& folder) {
    // The frames are placed by hand with 4 transparent pixels between neighbours, so filtering at
    // a frame's border does not pick up the next one. Candies end at x = 498, the arrow takes 502
    // to 562, the buttons start at 566 and the bars lie below the candies from y = 126. Check
    // these ranges when moving or adding a frame.
    const int kW = 1024;
    const int kH = 256;
    Canvas sheet(kW, kH);
    std::vector<SheetFrame> frames;

    struct Candy {
        const char* name;
        Rgba colour;
        Distance shape;
    };
    const float s = 96.f;
    const Candy candies[] = {
        {"candy_red.png", rgb(232, 62, 74), [](P p) { return std::hypot(p.x, p.y) - 44.f; }},
        {"candy_green.png", rgb(72, 196, 96),
         [](P p) {
             return polygonDistance({{0, -46}, {40, 0}, {0, 46}, {-40, 0}}, p);
         }},
        {"candy_blue.png", rgb(64, 134, 238),
         [](P p) { return polygonDistance(regularPolygon(5, 47.f, 22.f, 0.f), p); }},
        {"candy_yellow.png", rgb(250, 204, 52),
         [](P p) { return roundedBoxDistance(p, 40.f, 40.f, 14.f); }},
        {"candy_purple.png", rgb(172, 92, 222),
         [](P p) { return polygonDistance(regularPolygon(6, 46.f, 0.f, 0.5236f), p); }},
    };
    // The count and the step must follow the table: five cells of 96 pixels every 100, the last
    // one at x = 402.
    for (int i = 0; i < 5; ++i) {
        int x = 2 + i * 100;
        drawShape(sheet, x, 2, 96, 96, candies[i].shape, candyShade(candies[i].colour, s));
        frames.push_back(SheetFrame{candies[i].name, x, 2, 96, 96, false});
    }

    // An arrow pointing right, stored turned 90° clockwise: upright (x, y) lands on
    // (h - 1 - y, x) of the stored block.
    {
        const int w = 120;
        const int h = 60;
        // Drawn upright on its own canvas first, so the shading runs from top to bottom of the
        // arrow as it appears once the sprite is turned back.
        Canvas upright(w, h);
        std::vector<P> arrow{{-56, -12}, {8, -12}, {8, -27}, {57, 0}, {8, 27}, {8, 12}, {-56, 12}};
        drawShape(
            upright, 0, 0, w, h, [arrow](P p) { return polygonDistance(arrow, p); },
            candyShade(rgb(255, 150, 40), 60.f));
        const int sx = 502;
        const int sy = 2;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // The corner (0, 0) lands on (561, 2) and (119, 59) on (502, 121), so the block is
                // 60 wide and 120 high on the sheet.
                sheet.set(sx + (h - 1 - y), sy + x, upright.at(x, y));
            }
        }
        frames.push_back(SheetFrame{"arrow.png", sx, sy, w, h, true});
    }

    // Builds a shade function for a button; the colours are captured by value so it can be kept
    // after this call. The pressed button gets its darker colour at the top, the reverse of the
    // normal one, which makes it look pushed in.
    auto button = [](Rgba top, Rgba bottom, Rgba rim) {
        return [top, bottom, rim](P p, float d) {
            Rgba body = mix(top, bottom, (p.y + 36.f) / 72.f);
            float gloss = smoothstep(-10.f, -24.f, p.y) * 0.25f;
            body = mix(body, rgb(255, 255, 255), gloss);
            return mix(body, rim, smoothstep(-4.f, -2.f, d));
        };
    };
    // Half sizes of 119 × 35 in a 240 × 72 cell leave one pixel free on each side for the
    // antialiased edge.
    Distance buttonShape = [](P p) { return roundedBoxDistance(p, 119.f, 35.f, 22.f); };
    drawShape(sheet, 566, 2, 240, 72, buttonShape,
              button(rgb(104, 214, 132), rgb(38, 146, 82), rgb(20, 84, 48)));
    frames.push_back(SheetFrame{"button_normal.png", 566, 2, 240, 72, false});
    drawShape(sheet, 566, 78, 240, 72, buttonShape,
              button(rgb(38, 140, 78), rgb(70, 180, 106), rgb(14, 66, 36)));
    frames.push_back(SheetFrame{"button_pressed.png", 566, 78, 240, 72, false});

    // A radius equal to the half height makes the ends full half circles. Both bars share this
    // shape, so the fill covers the back exactly.
    Distance barShape = [](P p) { return roundedBoxDistance(p, 159.5f, 15.5f, 15.5f); };
    drawShape(sheet, 2, 126, 320, 32, barShape, [](P, float d) {
        return mix(rgb(18, 20, 36), rgb(120, 128, 176), smoothstep(-3.f, -1.f, d));
    });
    frames.push_back(SheetFrame{"bar_back.png", 2, 126, 320, 32, false});
    drawShape(sheet, 2, 162, 320, 32, barShape, [](P p, float d) {
        Rgba body = mix(rgb(255, 226, 92), rgb(238, 112, 36), (p.y + 16.f) / 32.f);
        body = mix(body, rgb(255, 255, 255), smoothstep(-8.f, -11.f, p.y) * 0.55f);
        return mix(body, rgb(150, 60, 20), smoothstep(-2.5f, -1.f, d));
    });
    frames.push_back(SheetFrame{"bar_fill.png", 2, 162, 320, 32, false});

    // The sheet description refers to this image by name, so it is written only once the image has
    // been saved.
    if (!sheet.savePng(folder + "sample_sheet.png")) {
        return false;
    }
    std::ostringstream plist;
    plist << kPlistHead << "<dict>\n  <key>frames</key>\n  <dict>\n";
    for (const SheetFrame& f : frames) {
        plist << frameDict(f);
    }
    plist << "  </dict>\n  <key>metadata</key>\n  <dict>\n"
          << "    <key>format</key><integer>2</integer>\n"
          << "    <key>size</key><string>{" << kW << "," << kH << "}</string>\n"
          << "    <key>textureFileName</key><string>sample_sheet.png</string>\n"
          << "  </dict>\n</dict>\n</plist>\n";
    return writeText(plist.str(), folder + kSheetPlist);
}

// [SECTION] Particles

bool writeParticles(const std::string& folder) {
    // A soft round spark: white, alpha falling off with the distance from the centre.
    Canvas spark(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // 31.5 is the middle of pixels 0 to 63, so the spark is symmetric.
            float r =
                std::hypot(static_cast<float>(x) - 31.5f, static_cast<float>(y) - 31.5f) / 32.f;
            // In the corners r reaches about 1.39. Clamping before pow matters: a negative base
            // with the exponent 1.6 would give NaN.
            float a = std::pow(std::clamp(1.f - r, 0.f, 1.f), 1.6f);
            spark.over(x, y, rgb(255, 255, 255), a);
        }
    }
    if (!spark.savePng(folder + "sample_spark.png")) {
        return false;
    }

    struct Entry {
        const char* key;
        double value;
    };
    // Writes one emitter's settings, whole numbers included, as real values and adds the shared
    // spark texture to each. A key missing from the list is simply not written.
    auto write = [&folder](const char* file, const std::vector<Entry>& entries) {
        std::ostringstream s;
        s << kPlistHead << "<dict>\n";
        for (const Entry& e : entries) {
            s << "  <key>" << e.key << "</key><real>" << e.value << "</real>\n";
        }
        s << "  <key>textureFileName</key><string>sample_spark.png</string>\n</dict>\n</plist>\n";
        return writeText(s.str(), folder + file);
    };
    // A flame rising from a small base: gravity mode, additive, particles move with the node.
    bool flame = write(kFlamePlist, {
                                        {"maxParticles", 150},
                                        {"duration", -1},
                                        {"emitterType", 0},
                                        {"positionType", 2},
                                        {"angle", 90},
                                        {"angleVariance", 14},
                                        {"speed", 95},
                                        {"speedVariance", 25},
                                        {"gravityx", 0},
                                        {"gravityy", 20},
                                        {"radialAcceleration", 0},
                                        {"tangentialAcceleration", 0},
                                        {"particleLifespan", 1.1},
                                        {"particleLifespanVariance", 0.35},
                                        {"startParticleSize", 40},
                                        {"startParticleSizeVariance", 10},
                                        {"finishParticleSize", 10},
                                        {"finishParticleSizeVariance", 4},
                                        {"sourcePositionVariancex", 26},
                                        {"sourcePositionVariancey", 4},
                                        {"startColorRed", 1.0},
                                        {"startColorGreen", 0.62},
                                        {"startColorBlue", 0.18},
                                        {"startColorAlpha", 0.55},
                                        {"startColorVarianceRed", 0},
                                        {"startColorVarianceGreen", 0.1},
                                        {"startColorVarianceBlue", 0.05},
                                        {"startColorVarianceAlpha", 0.1},
                                        {"finishColorRed", 0.85},
                                        {"finishColorGreen", 0.12},
                                        {"finishColorBlue", 0.32},
                                        {"finishColorAlpha", 0},
                                        {"rotationStart", 0},
                                        {"rotationStartVariance", 180},
                                        {"rotationEnd", 90},
                                        {"rotationEndVariance", 90},
                                        {"blendFuncSource", 770},
                                        {"blendFuncDestination", 1},
                                    });
    // A spiral galaxy: radius mode, particles wind in from the rim while turning.
    bool swirl = write(kSwirlPlist, {
                                        {"maxParticles", 520},
                                        {"duration", -1},
                                        {"emitterType", 1},
                                        {"positionType", 2},
                                        {"angle", 90},
                                        {"angleVariance", 360},
                                        {"maxRadius", 210},
                                        {"maxRadiusVariance", 20},
                                        {"minRadius", 8},
                                        {"rotatePerSecond", 70},
                                        {"rotatePerSecondVariance", 15},
                                        {"particleLifespan", 3.0},
                                        {"particleLifespanVariance", 0.8},
                                        {"startParticleSize", 40},
                                        {"startParticleSizeVariance", 12},
                                        {"finishParticleSize", 10},
                                        {"startColorRed", 0.35},
                                        {"startColorGreen", 0.7},
                                        {"startColorBlue", 1.0},
                                        {"startColorAlpha", 0.9},
                                        {"startColorVarianceRed", 0.2},
                                        {"startColorVarianceGreen", 0.2},
                                        {"finishColorRed", 1.0},
                                        {"finishColorGreen", 0.45},
                                        {"finishColorBlue", 0.9},
                                        {"finishColorAlpha", 0.0},
                                        {"blendFuncSource", 770},
                                        {"blendFuncDestination", 1},
                                    });
    // Both files have been attempted by now, even when the first one failed.
    return flame && swirl;
}

// [SECTION] Bitmap font

std::string findBoldSans() {
    std::string file;
    if (!FcInit()) {
        return file;
    }
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:bold"));
    // Both substitutions must come before the match: they add the configured aliases and fill in
    // what the pattern leaves open.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // This yields the closest font installed, which need not be DejaVu Sans.
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* path = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        // path points into memory owned by match, so it is copied before the pattern is destroyed.
        file = reinterpret_cast<const char*>(path);
    }
    if (match) {
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
}

// Printable ASCII at 44 px, each glyph filled with a gold-to-orange gradient over a dark
// 2.5 px outline; the outline is why every glyph box is padded by kPad.
bool writeBitmapFont(const std::string& folder, std::string* error) {
    // Measures, packs and draws the glyphs in one pass, then writes the page image and its
    // description. error must not be null, as each failure writes to it.
    std::string fontFile = findBoldSans();
    if (fontFile.empty()) {
        *error = "fontconfig found no sans font for the bitmap font";
        return false;
    }
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        *error = "FreeType cannot start";
        return false;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, fontFile.c_str(), 0, &face) != 0 ||
        FT_Set_Pixel_Sizes(face, 0, 44) != 0) {
        // Releasing the library also releases a face that was opened before the size call failed,
        // so this one call covers both failures.
        FT_Done_FreeType(library);
        *error = "cannot load " + fontFile;
        return false;
    }
    const int kPad = 3;
    const float kOutline = 2.5f;
    const int kPageW = 512;
    const int kPageH = 512;
    // FreeType gives these in 1/64 pixel, so shifting by 6 yields whole pixels: 2624 becomes 41.
    const int base = static_cast<int>(face->size->metrics.ascender >> 6);
    const int lineHeight = static_cast<int>(face->size->metrics.height >> 6);
    // Used for the gradient alone, so with another font the colours shift but the layout does not.
    const float capTop = static_cast<float>(base) - 32.f;  // cap height of DejaVu Bold at 44 px

    Canvas page(kPageW, kPageH);
    // Collected apart because the count line that must precede these entries is known only after
    // the loop.
    std::ostringstream chars;
    int count = 0;
    int penX = 1;
    int penY = 1;
    int rowHeight = 0;
    bool ok = true;
    for (char32_t code = 32; code < 127 && ok; ++code) {
        // A glyph that fails to load gets no entry and is not counted, so the written count still
        // matches the entries.
        if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) {
            continue;
        }
        const FT_GlyphSlot g = face->glyph;
        const int bw = static_cast<int>(g->bitmap.width);
        const int bh = static_cast<int>(g->bitmap.rows);
        // An empty glyph such as the space takes no area on the page but still gets an entry,
        // because its advance is needed.
        const int cw = bw > 0 ? bw + 2 * kPad : 0;
        const int ch = bh > 0 ? bh + 2 * kPad : 0;
        // Glyphs fill rows from left to right; a full row moves the pen down by the tallest box in
        // it plus a one-pixel gap.
        if (penX + cw + 1 > kPageW) {
            penX = 1;
            penY += rowHeight + 1;
            rowHeight = 0;
        }
        if (penY + ch + 1 > kPageH) {
            // Leaves the loop instead of returning, so the face and library are still released
            // below.
            ok = false;
            break;
        }
        // Reads the rendered glyph as 0 to 1, with 0 outside it, so the outline search may reach
        // past its borders. Rows are pitch bytes apart, which can differ from the width. The slot
        // is overwritten by the next load, so this is valid only within the current pass.
        auto coverage = [&](int x, int y) -> float {
            if (x < 0 || y < 0 || x >= bw || y >= bh) {
                return 0.f;
            }
            return static_cast<float>(g->bitmap.buffer[y * g->bitmap.pitch + x]) / 255.f;
        };
        // Distance from the top of the line down to the padded box: with base 41 and a glyph
        // rising 32 above the baseline it is 41 - 32 - 3 = 6.
        const int yoffset = base - g->bitmap_top - kPad;
        for (int y = 0; y < ch; ++y) {
            for (int x = 0; x < cw; ++x) {
                const int gx = x - kPad;
                const int gy = y - kPad;
                float fill = coverage(gx, gy);
                float outline = 0.f;
                for (int dy = -kPad; dy <= kPad; ++dy) {
                    for (int dx = -kPad; dx <= kPad; ++dx) {
                        float dist = std::hypot(static_cast<float>(dx), static_cast<float>(dy));
                        // The outline is the strongest nearby coverage after weighting by
                        // distance: weight 1 up to 2 pixels, 0.5 at 2.5 and 0 at 3. It vanishes
                        // exactly at kPad, so a thicker outline needs more padding or it is cut
                        // off.
                        float weight = std::clamp(kOutline + 0.5f - dist, 0.f, 1.f);
                        outline = std::max(outline, coverage(gx + dx, gy + dy) * weight);
                    }
                }
                // Runs from 0 at the cap line to 1 at the baseline, measured from the line and not
                // the glyph, so the gradient lines up across a word. Descenders keep the final
                // orange.
                float t = (static_cast<float>(yoffset + y) - capTop) / 32.f;
                Rgba gold = mix(rgb(255, 244, 150), rgb(255, 132, 28), t);
                // The outline also covers the glyph's inside, so it must be drawn before the fill.
                page.over(penX + x, penY + y, rgb(54, 22, 12), outline);
                page.over(penX + x, penY + y, gold, fill);
            }
        }
        // xoffset moves left by the padding so the glyph itself stays where its metrics put it,
        // and one pixel is added to the advance to loosen the outlined letters.
        chars << "char id=" << static_cast<unsigned>(code) << " x=" << penX << " y=" << penY
              << " width=" << cw << " height=" << ch << " xoffset=" << (g->bitmap_left - kPad)
              << " yoffset=" << yoffset << " xadvance=" << ((g->advance.x >> 6) + 1)
              << " page=0 chnl=15\n";
        ++count;
        penX += cw + 1;
        rowHeight = std::max(rowHeight, ch);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (!ok) {
        *error = "bitmap font page too small";
        return false;
    }
    std::ostringstream fnt;
    fnt << "info face=\"DejaVu Sans\" size=44 bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 "
           "smooth=1 aa=1 padding=0,0,0,0 spacing=1,1\n"
        << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << kPageW
        << " scaleH=" << kPageH << " pages=1 packed=0\n"
        << "page id=0 file=\"sample_font_0.png\"\n"
        << "chars count=" << count << "\n"
        << chars.str();
    if (!page.savePng(folder + "sample_font_0.png") || !writeText(fnt.str(), folder + kFontFile)) {
        *error = "cannot write the bitmap font";
        return false;
    }
    return true;
}

// [SECTION] Sound

void put16(std::string& out, unsigned v) {
    // Low byte first, as WAV requires; higher bits of v are dropped.
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>((v >> 8) & 0xff));
}
void put32(std::string& out, unsigned v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// 0.12 s of a falling two-tone blip, 16-bit mono PCM at 22050 Hz.
bool writeTapSound(const std::string& folder) {
    const unsigned kRate = 22050;
    // Multiplying before dividing keeps the integer result exact: 2646 samples.
    const unsigned kSamples = kRate * 12 / 100;
    std::string pcm;
    double phase = 0;
    for (unsigned i = 0; i < kSamples; ++i) {
        double t = static_cast<double>(i) / kSamples;
        double freq = 1320.0 - 660.0 * t;
        // The phase is accumulated because the frequency changes with each sample; sin(freq ×
        // time) would sweep at the wrong pitch.
        phase += 6.283185307 * freq / kRate;
        // The first 80 samples, about 3.6 ms, rise from silence to avoid a click, and the squared
        // fall brings the end close to zero.
        double envelope = std::min(1.0, i / 80.0) * std::pow(1.0 - t, 2.0);
        auto sample = static_cast<int>(std::lround(std::sin(phase) * envelope * 12000.0));
        // Converting to unsigned wraps negative samples, so the low 16 bits are their two's
        // complement form: -1 becomes 0xffff.
        put16(pcm, static_cast<unsigned>(sample) & 0xffff);
    }
    std::string wav = "RIFF";
    // The size counts what follows this field: 36 bytes of remaining header plus the samples, here
    // 36 + 5292 = 5328.
    put32(wav, static_cast<unsigned>(36 + pcm.size()));
    wav += "WAVEfmt ";
    put32(wav, 16);
    put16(wav, 1);  // PCM
    put16(wav, 1);  // mono
    put32(wav, kRate);
    // Bytes per second, then bytes per sample frame and bits per sample; all three follow from
    // 16-bit mono and must change together.
    put32(wav, kRate * 2);
    put16(wav, 2);
    put16(wav, 16);
    wav += "data";
    put32(wav, static_cast<unsigned>(pcm.size()));
    wav += pcm;
    return writeText(wav, folder + kTapSound);
}

}  // namespace

// Returns null with the reason in error, which must not be null. The assets exist only as long as
// the returned object.
std::unique_ptr<SampleAssets> SampleAssets::create(std::string* error) {
    std::error_code ec;
    std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
    if (ec) {
        tmp = ".";
    }
    std::string pattern = (tmp / "zorblix-sample-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so from here on pattern holds the real folder
    // name.
    if (!mkdtemp(pattern.data())) {
        *error = "cannot create a folder for the sample's assets under " + tmp.string();
        return nullptr;
    }
    // From here the object owns the folder, so each early return below destroys it and removes
    // whatever was already written. The trailing slash is needed because file names are appended
    // directly.
    std::unique_ptr<SampleAssets> assets(new SampleAssets(pattern + "/"));
    const std::string& folder = assets->folder_;
    if (!writeSheet(folder) || !writeParticles(folder) || !writeTapSound(folder)) {
        *error = "cannot write the sample's assets into " + folder;
        return nullptr;
    }
    if (!writeBitmapFont(folder, error)) {
        return nullptr;
    }
    // Registered last, so a failed create leaves the search paths untouched.
    engine::FileUtils::getInstance()->addSearchPath(folder, true);
    return assets;
}

SampleAssets::~SampleAssets() {
    std::error_code ec;
    // The error_code form reports failure without throwing for file system errors, which suits a
    // destructor; a folder that cannot be removed is left behind silently.
    std::filesystem::remove_all(folder_, ec);
}

}  // namespace sample
