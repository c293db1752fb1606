/*
 * Turns a table of emitter settings into one particle property list per effect. Three small white
 * shapes are painted with Cairo, then encoded as PNG, compressed and turned into base64 text. The
 * writer prepares these texts once, walks the effect table and puts the text of the chosen shape
 * into each list before handing it to the resource writer. The texture enum ties the steps
 * together: it selects the drawing, the file name and the slot in the array of prepared texts.
 */
#include "ParticleWriter.h"

#include <cairo.h>

#include <cmath>
#include <string>
#include <vector>

#include "Draw.h"
#include "PlistWriter.h"
#include "PngEncoder.h"
#include "qvos/core/qv_base64.h"
#include "qvos/core/qv_zlib.h"

namespace pack {
namespace {

// GL blend factors as the particle file stores them.
constexpr int kGlOne = 1;
// The factors are written as plain decimal integers, so this one appears in the file as 770 and
// the next as 771.
constexpr int kGlSrcAlpha = 0x0302;
constexpr int kGlOneMinusSrcAlpha = 0x0303;

// The values 0, 1 and 2 index the texture array in writeParticles, so its order must follow this
// one. A new shape needs a slot there and a case in both textureName and drawTexture.
enum class Texture { Dot, Star, Spark };

// Holds a colour or, in the startVar and finishVar fields, the spread of one. Channels run from 0
// to 1.
struct Color {
    double r, g, b, a;
};

// One emitter, gravity mode (the only mode the effects use).
struct Effect {
    // Becomes the file name, so it must be unique: "bomb" is written to "particle/bomb.plist". The
    // rows in effects() are filled by position, so a field added or moved here must be added or
    // moved in every row.
    const char* name;
    Texture texture;
    // Upper limit of particles alive at once. For short bursts it matches rate times duration:
    // removeCandy emits 400 a second for 0.1 seconds, which is 40.
    int maxParticles;
    double duration;  // -1: for ever
    // Particles per second. An endless effect settles near rate times life: "main" emits 5 a
    // second that live about 8 seconds, which gives its limit of 40.
    double emissionRate;
    // Seconds. The Var fields here and below are the spread around the value before them and go
    // out under the Variance keys.
    double life, lifeVar;
    // Degrees. A spread of 180 to both sides covers the full circle, which is how the bursts fly
    // out in every direction.
    double angle, angleVar;
    double speed, speedVar;
    double gravityX, gravityY;
    // Half extents of the area where particles are born, around the emitter: 640 in x spreads them
    // over a width of 1280.
    double posVarX, posVarY;
    // Size at birth and at the end of life, in pixels. In every row the end size is the smaller
    // one, so particles shrink as they age.
    double startSize, startSizeVar, endSize, endSizeVar;
    // Rotation of the particle picture in degrees at birth and at the end of life, independent of
    // its flight direction.
    double spinStart, spinStartVar, spinEnd, spinEndVar;
    // An alpha of 0 in finish makes the particle fade out instead of vanishing at once.
    Color start, startVar, finish, finishVar;
    // Chooses the destination blend factor: true adds light to the background, false blends over
    // it by alpha.
    bool additive;
    int positionType;  // 0 free (trails stay behind a moving emitter), 2 grouped
    // Negative radial values pull back towards the emitter: levelOpen uses -60 to slow its ring.
    // The tangential value is 0 in every row.
    double radialAccel, tangentialAccel;
};

const char* textureName(Texture t) {
    switch (t) {
        case Texture::Dot:
            return "dot.png";
        case Texture::Star:
            return "star.png";
        case Texture::Spark:
            return "spark.png";
    }
    // Reached only by a value outside the enum; it also gives the function a result on every path.
    return "dot.png";
}

// Returns the base64 text of the compressed PNG of one shape. The shapes are pure white and differ
// only in alpha, which leaves the hue to the colours of the effect.
std::string drawTexture(Texture t) {
    const int size = 64;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    const double c = size / 2.0;
    switch (t) {
        case Texture::Dot:
            // c - 1 is 31, one pixel short of the half width of 32.
            draw::glow(cr, c, c, c - 1, draw::Rgba{1, 1, 1, 1});
            break;
        case Texture::Star:
            // A faint halo goes down first, so that the opaque star lies on top of it. The star's
            // two size arguments are 32 * 0.92 = 29.44 and 32 * 0.4 = 12.8.
            draw::glow(cr, c, c, c - 1, draw::Rgba{1, 1, 1, 0.45});
            draw::star(cr, c, c, c * 0.92, c * 0.4);
            draw::setColor(cr, draw::Rgba{1, 1, 1, 1});
            cairo_fill(cr);
            break;
        case Texture::Spark: {
            draw::glow(cr, c, c, c * 0.5, draw::Rgba{1, 1, 1, 1});
            // The gradient is opaque at the centre and reaches alpha 0 at distance 32, so the arms
            // of the spark fade towards their tips.
            cairo_pattern_t* p = cairo_pattern_create_radial(c, c, 0, c, c, c);
            cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
            cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
            cairo_set_source(cr, p);
            cairo_move_to(cr, c, 1);
            cairo_line_to(cr, c + 4, c);
            cairo_line_to(cr, c, size - 1);
            cairo_line_to(cr, c - 4, c);
            cairo_close_path(cr);
            cairo_move_to(cr, 1, c);
            cairo_line_to(cr, c, c + 4);
            cairo_line_to(cr, size - 1, c);
            cairo_line_to(cr, c, c - 4);
            cairo_close_path(cr);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            break;
        }
    }
    cairo_destroy(cr);
    // fromSurface copies the pixels out, so the surface can be destroyed right after this. It also
    // flushes the surface before reading.
    std::string png = encodePng(fromSurface(surface));
    cairo_surface_destroy(surface);
    std::string compressed = qv_compress(png.data(), png.size());
    std::vector<char> text(qv_base64_encode_len(compressed.size()));
    qv_base64_encode(text.data(), reinterpret_cast<const unsigned char*>(compressed.data()),
                     compressed.size(), false);
    // Builds the string up to the first zero byte, so the encoder has to terminate its output.
    // Base64 text holds no zero byte itself, so nothing is cut short.
    return text.data();
}

// Builds the whole table anew on each call. The values stand in the field order of Effect. Reading
// "bomb": at most 140 particles, 0.2 seconds, 700 a second, a life of 0.8 give or take 0.25, then
// angle, speed, gravity and so on.
std::vector<Effect> effects() {
    // "none" is used as a spread and means no variation. "clear" is used as a finish colour: it
    // keeps white while alpha drops to 0, so the particle does not darken as it fades.
    const Color white{1, 1, 1, 1}, none{0, 0, 0, 0}, clear{1, 1, 1, 0};
    return {
        // Candies bursting out of a line of three.
        {"removeCandy",
         Texture::Star,
         40,
         0.1,
         400,
         0.5,
         0.15,
         90,
         180,
         190,
         60,
         0,
         -320,
         12,
         12,
         30,
         10,
         6,
         2,
         0,
         90,
         180,
         90,
         {1, 0.95, 0.6, 1},
         {0, 0.05, 0.3, 0},
         {1, 0.6, 0.2, 0},
         none,
         true,
         2,
         0,
         0},
        // The bomb prop: a hot, fast fireball.
        {"bomb",
         Texture::Dot,
         140,
         0.2,
         700,
         0.8,
         0.25,
         90,
         180,
         420,
         160,
         0,
         -150,
         24,
         24,
         64,
         20,
         12,
         6,
         0,
         0,
         0,
         0,
         {1, 0.75, 0.2, 1},
         {0, 0.2, 0.1, 0},
         {0.9, 0.2, 0.05, 0},
         none,
         true,
         2,
         0,
         0},
        // A trail of sparkles that follows a removed candy to the score bar.
        {"fly",
         Texture::Star,
         60,
         0.6,
         100,
         0.4,
         0.1,
         90,
         180,
         25,
         10,
         0,
         0,
         6,
         6,
         30,
         8,
         6,
         2,
         0,
         0,
         180,
         90,
         {0.75, 0.95, 1, 1},
         {0.2, 0.05, 0, 0},
         clear,
         none,
         true,
         0,
         0,
         0},
        // The lane or row clear: a tall column of light. Its vertical variance is the half
        // length the round uses to anchor the effect at the prop.
        {"remove",
         Texture::Spark,
         160,
         0.3,
         530,
         0.45,
         0.1,
         0,
         180,
         30,
         15,
         0,
         0,
         14,
         300,
         44,
         12,
         10,
         4,
         0,
         45,
         0,
         45,
         white,
         {0, 0, 0.3, 0},
         {1, 0.9, 0.4, 0},
         none,
         true,
         2,
         0,
         0},
        // Sparks at the filling edge of the time bar.
        {"progress",
         Texture::Dot,
         30,
         -1,
         50,
         0.5,
         0.15,
         90,
         70,
         45,
         20,
         0,
         -40,
         2,
         6,
         16,
         4,
         3,
         1,
         0,
         0,
         0,
         0,
         {1, 0.95, 0.5, 1},
         {0, 0.05, 0.2, 0},
         {1, 0.5, 0.1, 0},
         none,
         true,
         0,
         0,
         0},
        // The goal is reached: stars rain over the screen.
        {"scoreOk",
         Texture::Star,
         150,
         1.0,
         150,
         2.2,
         0.5,
         270,
         25,
         160,
         60,
         0,
         -60,
         640,
         40,
         34,
         12,
         20,
         8,
         0,
         180,
         360,
         180,
         {1, 0.85, 0.2, 1},
         {0, 0.15, 0.2, 0},
         {1, 1, 1, 0},
         none,
         true,
         2,
         0,
         0},
        // One firework shell bursting, in a random hue.
        {"firework",
         Texture::Dot,
         160,
         0.08,
         2000,
         1.3,
         0.3,
         90,
         180,
         230,
         25,
         0,
         -140,
         4,
         4,
         16,
         4,
         4,
         2,
         0,
         0,
         0,
         0,
         {0.7, 0.6, 0.6, 1},
         {0.3, 0.4, 0.4, 0},
         {1, 1, 1, 0},
         none,
         true,
         2,
         0,
         0},
        // Slow sparkles drifting down the main menu (textured by the menu's own pictures).
        {"main",
         Texture::Star,
         40,
         -1,
         5,
         8,
         2,
         270,
         15,
         60,
         25,
         0,
         -8,
         640,
         0,
         36,
         16,
         24,
         10,
         0,
         180,
         360,
         180,
         {1, 1, 1, 1},
         {0, 0, 0, 0},
         {1, 1, 1, 0.2},
         none,
         false,
         2,
         0,
         0},
        // A level or prop opens: a gold ring bursting outwards.
        {"levelOpen",
         Texture::Star,
         80,
         0.15,
         530,
         0.9,
         0.2,
         90,
         180,
         170,
         20,
         0,
         0,
         6,
         6,
         30,
         8,
         4,
         2,
         0,
         0,
         360,
         90,
         {1, 0.85, 0.3, 1},
         {0, 0.15, 0.2, 0},
         {1, 1, 0.8, 0},
         none,
         true,
         2,
         -60,
         0},
        // A diamond's sparkling trail.
        {"daimond",
         Texture::Star,
         60,
         -1,
         90,
         0.5,
         0.15,
         90,
         180,
         30,
         15,
         0,
         0,
         8,
         8,
         26,
         8,
         4,
         2,
         0,
         0,
         180,
         90,
         {0.5, 0.9, 1, 1},
         {0.2, 0.1, 0, 0},
         {1, 1, 1, 0},
         none,
         true,
         0,
         0,
         0},
        // A result star lands.
        {"star",
         Texture::Star,
         40,
         0.1,
         400,
         0.7,
         0.2,
         90,
         180,
         210,
         50,
         0,
         -200,
         10,
         10,
         36,
         10,
         6,
         2,
         0,
         90,
         180,
         90,
         {1, 0.9, 0.3, 1},
         {0, 0.1, 0.2, 0},
         {1, 0.7, 0.2, 0},
         none,
         true,
         2,
         0,
         0},
    };
}

// Writes the four channels under the prefix: "startColor" gives "startColorAlpha",
// "startColorBlue" and so on. The channels go in alphabetical order, as do the keys in
// writeParticles.
void colorKeys(PlistWriter& w, const char* prefix, const Color& c) {
    const std::string p = prefix;
    w.entryReal(p + "Alpha", c.a);
    w.entryReal(p + "Blue", c.b);
    w.entryReal(p + "Green", c.g);
    w.entryReal(p + "Red", c.r);
}

}  // namespace

void writeParticles(ResourceWriter& out) {
    // Listed in the order of the Texture enum, because the enum value is the index used below.
    // Drawing once before the loop spares repeating the work for each of the effects.
    std::string textures[3] = {drawTexture(Texture::Dot), drawTexture(Texture::Star),
                               drawTexture(Texture::Spark)};
    for (const Effect& e : effects()) {
        // Each effect gets a fresh writer, since finish() closes the document.
        PlistWriter w;
        w.beginDict();
        w.entryReal("angle", e.angle);
        w.entryReal("angleVariance", e.angleVar);
        // Additive effects use factor 1, so the background stays at full strength under the added
        // light. The others use one minus source alpha, the usual transparency.
        w.entryInt("blendFuncDestination", e.additive ? kGlOne : kGlOneMinusSrcAlpha);
        w.entryInt("blendFuncSource", kGlSrcAlpha);
        w.entryReal("duration", e.duration);
        w.entryReal("emissionRate", e.emissionRate);
        // 0 is gravity mode, the mode in which speed, gravity and the radial and tangential
        // accelerations apply.
        w.entryInt("emitterType", 0);
        colorKeys(w, "finishColor", e.finish);
        colorKeys(w, "finishColorVariance", e.finishVar);
        w.entryReal("finishParticleSize", e.endSize);
        w.entryReal("finishParticleSizeVariance", e.endSizeVar);
        w.entryReal("gravityx", e.gravityX);
        w.entryReal("gravityy", e.gravityY);
        w.entryInt("maxParticles", e.maxParticles);
        w.entryReal("particleLifespan", e.life);
        w.entryReal("particleLifespanVariance", e.lifeVar);
        w.entryInt("positionType", e.positionType);
        // Effect has no field for this spread, so it is fixed at 0, as is the tangential one
        // below.
        w.entryReal("radialAccelVariance", 0);
        w.entryReal("radialAcceleration", e.radialAccel);
        w.entryReal("rotationEnd", e.spinEnd);
        w.entryReal("rotationEndVariance", e.spinEndVar);
        w.entryReal("rotationStart", e.spinStart);
        w.entryReal("rotationStartVariance", e.spinStartVar);
        w.entryReal("sourcePositionVariancex", e.posVarX);
        w.entryReal("sourcePositionVariancey", e.posVarY);
        // No fixed offset: particles spread around the emitter by the two variances above alone.
        w.entryReal("sourcePositionx", 0);
        w.entryReal("sourcePositiony", 0);
        w.entryReal("speed", e.speed);
        w.entryReal("speedVariance", e.speedVar);
        colorKeys(w, "startColor", e.start);
        colorKeys(w, "startColorVariance", e.startVar);
        w.entryReal("startParticleSize", e.startSize);
        w.entryReal("startParticleSizeVariance", e.startSizeVar);
        w.entryReal("tangentialAccelVariance", 0);
        w.entryReal("tangentialAcceleration", e.tangentialAccel);
        // The name is the texture's cache key (no such file exists, so the embedded data is
        // used); effects with the same texture share one.
        w.entry("textureFileName", textureName(e.texture));
        // Name and data are both picked by e.texture. They must stay paired, because effects that
        // share a cache key must carry the same image.
        w.entry("textureImageData", textures[static_cast<int>(e.texture)]);
        w.endDict();
        out.write(std::string("particle/") + e.name + ".plist", w.finish());
    }
}

}  // namespace pack
