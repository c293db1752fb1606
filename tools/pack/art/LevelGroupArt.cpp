// The ten level groups: each has its own colours, its emblem painted on the middle of the road
// "p9-%02d.png1" (the reference picture the round reads its layout against) and its scenery
// movers "p9-%02d-%02d.png1", small floating islands with a tree, a house, a snowman ... that
// drift past on both sides of the road. "p8-15.png1" is the golden emblem shown once the
// goal is reached.
//
// Every emblem is drawn in the same ring, so all of them (and the golden one) have exactly
// the same visible rectangle and thus the same recorded position: the cell markers, read
// relative to whichever group picture the level uses, land on the same cells. Movers are
// png1 pictures whose size is all the round uses; they are drawn at the left of the canvas.
//
// Index of this file:
//   Mover subjects, each standing on its base point (x, y) and about 80 px tall
//   The groups

#include <cmath>
#include <cstdio>
#include <string>

#include "Draw.h"
#include "art/RoundPictures.h"

namespace pack::round {
namespace {

using draw::Rgba;
using road::Point;
namespace palette = draw::palette;

// Fills the current path with an outline of its own hue around the whole shape: the outline
// is stroked first at twice the width and the fill covers its inner half, so overlapping parts
// (a tree's canopy, a cupcake's icing) read as one outlined shape.
void inked(cairo_t* cr, Rgba fill, double width = 2.5) {
    // cairo_stroke empties the current path, so a copy is kept for the fill and freed once it has
    // been appended again. The closing cairo_fill empties the path too, so callers can start the
    // next shape right after this call without a stray line joining the two.
    cairo_path_t* path = cairo_copy_path(cr);
    // The pen width is measured in the scale active at this call. The default 2.5 gives a 5 unit
    // stroke of which 2.5 stays visible outside the fill; under the emblem's 0.9 by 0.7 scale that
    // rim shrinks to about 2.25 sideways and 1.75 vertically. Callers that scale only to bend a
    // circle into an ellipse therefore restore before calling.
    cairo_set_line_width(cr, width * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    draw::setColor(cr, draw::shade(fill, -0.6));
    cairo_stroke(cr);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
    draw::setColor(cr, fill);
    cairo_fill(cr);
}

// Expects an empty path, as inked leaves it: cairo_arc would otherwise draw a line from the
// current point to the start of the circle. The white is translucent, so the shape's own colour
// still tints the highlight.
void shine(cairo_t* cr, double x, double y, double r) {
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    draw::setColor(cr, Rgba{1, 1, 1, 0.55});
    cairo_fill(cr);
}

// [SECTION] Mover subjects, each standing on its base point (x, y) and about 80 px tall

enum class Subject {
    // A new kind also needs a case in subject(), which has no default branch: without one, the
    // mover would be a bare island and the emblem an empty ring.
    Tree,
    Pine,
    Flower,
    Butterfly,
    Balloon,
    House,
    Palm,
    Mushroom,
    Cactus,
    Crystal,
    Snowman,
    Lollipop,
    Cupcake,
    Pumpkin,
    Moon,
    Star,
    Planet
};

// The three canopy circles are gathered in one path and inked together, which leaves no outlines
// where they overlap. Each cairo_new_sub_path keeps the following arc from being tied to the
// previous circle by a straight line. The trunk is drawn first so that the canopy hides its top.
void tree(cairo_t* cr, double x, double y, Rgba leaves) {
    draw::roundedRect(cr, x - 6, y - 38, 12, 38, 3);
    inked(cr, draw::hex(0x8a5a32));
    cairo_new_sub_path(cr);
    cairo_arc(cr, x - 14, y - 50, 20, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + 14, y - 52, 19, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y - 70, 22, 0, 2 * M_PI);
    inked(cr, leaves);
    shine(cr, x - 8, y - 78, 6);
}

// Three tiers are stacked from the bottom up, each 22 units higher and 8 narrower per side: the
// bases lie at y - 12, y - 34 and y - 56 with half widths 34, 26 and 18. A tier is 36 tall, so the
// next one, drawn later, covers its top 14 units and no gap shows.
void pine(cairo_t* cr, double x, double y, Rgba needles, bool snow) {
    draw::roundedRect(cr, x - 5, y - 16, 10, 16, 2);
    inked(cr, draw::hex(0x7a4a2a));
    for (int i = 0; i < 3; ++i) {
        const double base = y - 12 - i * 22, w = 34 - i * 8;
        cairo_move_to(cr, x - w, base);
        cairo_line_to(cr, x, base - 36);
        cairo_line_to(cr, x + w, base);
        cairo_close_path(cr);
        inked(cr, needles);
        if (snow) {
            cairo_move_to(cr, x - w * 0.35, base - 24);
            cairo_line_to(cr, x, base - 36);
            cairo_line_to(cr, x + w * 0.35, base - 24);
            cairo_close_path(cr);
            draw::setColor(cr, palette::kWhite);
            cairo_fill(cr);
        }
    }
}

// Works from back to front: stem, leaf, petals, centre. The six petals share one path, so they get
// a single outline around the whole blossom.
void flower(cairo_t* cr, double x, double y, Rgba petals) {
    cairo_set_line_width(cr, 4);
    draw::setColor(cr, draw::hex(0x3f9a32));
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x, y - 46);
    cairo_stroke(cr);
    // The scale turns the circle into a leaf of half axes 9.6 and 4.8. Cairo keeps the path across
    // cairo_restore, so the outline is then stroked with an unscaled, evenly wide pen. Other
    // ellipses below are built the same way.
    cairo_save(cr);
    cairo_translate(cr, x + 8, y - 22);
    cairo_scale(cr, 1.6, 0.8);
    cairo_arc(cr, 0, 0, 6, 0, 2 * M_PI);
    cairo_restore(cr);
    inked(cr, draw::hex(0x6cc04a), 1.5);
    for (int i = 0; i < 6; ++i) {
        // Petal centres lie 14 from the middle with a radius of 10, so they leave a gap of radius
        // 4 there, which the gold disc of radius 8 drawn afterwards covers.
        const double a = i * M_PI / 3;
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + 14 * std::cos(a), y - 58 + 14 * std::sin(a), 10, 0, 2 * M_PI);
    }
    inked(cr, petals);
    cairo_arc(cr, x, y - 58, 8, 0, 2 * M_PI);
    inked(cr, palette::kGold);
}

// Unlike the standing subjects it hovers: body and lower wings both end at cy + 24, which is 20
// units above the base point. The body comes after the wings because it hides the seam where their
// inner edges and outlines meet.
void butterfly(cairo_t* cr, double x, double y, Rgba wings) {
    const double cy = y - 44;
    for (int side : {-1, 1}) {
        cairo_save(cr);
        cairo_translate(cr, x + side * 16, cy - 8);
        cairo_scale(cr, 1, 1.2);
        cairo_arc(cr, 0, 0, 15, 0, 2 * M_PI);
        cairo_restore(cr);
        inked(cr, wings);
        cairo_arc(cr, x + side * 12, cy + 14, 10, 0, 2 * M_PI);
        inked(cr, draw::shade(wings, 0.3));
        cairo_arc(cr, x + side * 17, cy - 10, 5, 0, 2 * M_PI);
        draw::setColor(cr, Rgba{1, 1, 1, 0.7});
        cairo_fill(cr);
    }
    draw::roundedRect(cr, x - 4, cy - 20, 8, 44, 4);
    inked(cr, palette::kInk, 1);
    cairo_set_line_width(cr, 2);
    draw::setColor(cr, palette::kInk);
    // Both feelers go into one path; the second cairo_move_to starts a separate line, so a single
    // stroke draws the two.
    cairo_move_to(cr, x - 2, cy - 20);
    cairo_line_to(cr, x - 9, cy - 32);
    cairo_move_to(cr, x + 2, cy - 20);
    cairo_line_to(cr, x + 9, cy - 32);
    cairo_stroke(cr);
}

// The string is drawn first and its upper end, y - 34, lies just inside the balloon, whose lowest
// point is y - 60 + 24 * 1.15 = y - 32.4. Shrinking or raising the balloon without the string
// would open a gap between them.
void balloonSubject(cairo_t* cr, double x, double y, Rgba c) {
    cairo_set_line_width(cr, 2);
    draw::setColor(cr, draw::hex(0x5b4636));
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x - 8, y - 12, x + 8, y - 20, x, y - 34);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, x, y - 60);
    cairo_scale(cr, 1, 1.15);
    cairo_arc(cr, 0, 0, 24, 0, 2 * M_PI);
    cairo_restore(cr);
    inked(cr, c);
    shine(cr, x - 9, y - 72, 6);
}

// The roof follows the walls and starts 2 units below their top edge, so it covers that edge, and
// it overhangs them by 8 on each side. The lit flag changes nothing but the window colour.
void house(cairo_t* cr, double x, double y, Rgba roof, bool lit) {
    cairo_rectangle(cr, x - 28, y - 42, 56, 42);
    inked(cr, draw::hex(0xfff1d6));
    cairo_move_to(cr, x - 36, y - 40);
    cairo_line_to(cr, x, y - 76);
    cairo_line_to(cr, x + 36, y - 40);
    cairo_close_path(cr);
    inked(cr, roof);
    cairo_rectangle(cr, x - 8, y - 24, 16, 24);
    inked(cr, draw::hex(0xa0673a), 2);
    for (int side : {-1, 1}) {
        // The windows span 12 to 24 units from the middle on either side, between the door, which
        // ends at 8, and the wall edge at 28.
        cairo_rectangle(cr, x + side * 18 - 6, y - 34, 12, 12);
        inked(cr, lit ? draw::hex(0xffe066) : draw::hex(0x9fdcff), 2);
    }
}

// Takes no colour: trunk and leaves are fixed. The trunk leans to the right, so its top lies
// between x + 8 and x + 15, and the leaves grow from x + 11 rather than from x.
void palm(cairo_t* cr, double x, double y) {
    cairo_move_to(cr, x - 5, y);
    cairo_curve_to(cr, x - 4, y - 30, x + 6, y - 50, x + 8, y - 70);
    cairo_line_to(cr, x + 15, y - 70);
    cairo_curve_to(cr, x + 12, y - 48, x + 4, y - 28, x + 6, y);
    cairo_close_path(cr);
    inked(cr, draw::hex(0xb07a46));
    for (int i = 0; i < 5; ++i) {
        // The angles run from 1.05 to 1.93 times pi, where the sine is negative, so with y
        // pointing down the leaves fan out over the crown. The added 18 makes the tips droop: the
        // first leaf ends near y - 58, below the crown at y - 72, while the middle one ends near y
        // - 80.
        const double a = M_PI * (1.05 + i * 0.22);
        const double ex = x + 11 + 40 * std::cos(a), ey = y - 72 + 26 * std::sin(a) + 18;
        cairo_move_to(cr, x + 11, y - 72);
        cairo_curve_to(cr, x + 11 + 20 * std::cos(a), y - 92 + 10 * std::sin(a), ex, ey - 14, ex,
                       ey);
        // Runs back from the tip to the crown along a higher curve, which closes the leaf so that
        // it can be filled.
        cairo_curve_to(cr, ex - 4 * std::cos(a), ey - 24, x + 11, y - 80, x + 11, y - 72);
        inked(cr, draw::hex(0x4fce3a), 2);
    }
    cairo_arc(cr, x + 8, y - 66, 5, 0, 2 * M_PI);
    inked(cr, draw::hex(0x7a4a2a), 1.5);
}

void mushroom(cairo_t* cr, double x, double y, Rgba cap) {
    draw::roundedRect(cr, x - 11, y - 34, 22, 34, 8);
    inked(cr, draw::hex(0xfff1d6));
    cairo_move_to(cr, x - 36, y - 30);
    // With both control points 50 above the rim, the curve rises to three quarters of that, so the
    // cap's top is at y - 67.5 and not at y - 80. The dots are placed to stay below it.
    cairo_curve_to(cr, x - 36, y - 80, x + 36, y - 80, x + 36, y - 30);
    cairo_close_path(cr);
    inked(cr, cap);
    const double dots[][3] = {{-16, -46, 7}, {10, -58, 6}, {20, -40, 5}};
    for (const auto& d : dots) {
        cairo_arc(cr, x + d[0], y + d[1], d[2], 0, 2 * M_PI);
        draw::setColor(cr, palette::kWhite);
        cairo_fill(cr);
    }
}

// The trunk comes first, then each upright arm followed by the short bar that joins it. A bar
// overlaps its arm by 6 units and the trunk by 3, so moving an arm means moving its bar as well.
// The green is fixed.
void cactus(cairo_t* cr, double x, double y) {
    const Rgba green = draw::hex(0x4fae3a);
    draw::roundedRect(cr, x - 11, y - 80, 22, 80, 11);
    inked(cr, green);
    draw::roundedRect(cr, x - 32, y - 58, 12, 32, 6);
    inked(cr, green);
    draw::roundedRect(cr, x - 26, y - 34, 18, 10, 5);
    inked(cr, green);
    draw::roundedRect(cr, x + 20, y - 66, 12, 30, 6);
    inked(cr, green);
    draw::roundedRect(cr, x + 8, y - 42, 18, 10, 5);
    inked(cr, green);
    cairo_arc(cr, x, y - 82, 6, 0, 2 * M_PI);
    inked(cr, draw::hex(0xff6fb5), 1.5);
}

void crystal(cairo_t* cr, double x, double y, Rgba c) {
    // Each row holds the offset from x, the height and the tilt in radians. A negative tilt leans
    // left, so the outer spikes spread away from the middle one, which is last in the list and
    // thus drawn in front.
    const double spikes[][3] = {{-18, 44, -0.3}, {16, 52, 0.25}, {0, 76, 0}};
    for (const auto& s : spikes) {
        cairo_save(cr);
        cairo_translate(cr, x + s[0], y);
        // Each spike is built upright around its own foot at the origin, with negative y pointing
        // up. A rotation does not distort the pen, so inked can be called here before the restore.
        cairo_rotate(cr, s[2]);
        cairo_move_to(cr, -11, 0);
        cairo_line_to(cr, -11, -s[1] + 16);
        cairo_line_to(cr, 0, -s[1]);
        cairo_line_to(cr, 11, -s[1] + 16);
        cairo_line_to(cr, 11, 0);
        cairo_close_path(cr);
        inked(cr, c);
        cairo_move_to(cr, -4, -4);
        cairo_line_to(cr, -4, -s[1] + 18);
        cairo_set_line_width(cr, 3);
        draw::setColor(cr, Rgba{1, 1, 1, 0.55});
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

// Drawn in fixed colours from the bottom up. The head reaches down to y - 40 and so overlaps the
// top of the body at y - 44; the red band drawn last, from y - 44 to y - 37, hides that joint.
void snowman(cairo_t* cr, double x, double y) {
    cairo_arc(cr, x, y - 22, 22, 0, 2 * M_PI);
    inked(cr, palette::kWhite);
    cairo_arc(cr, x, y - 56, 16, 0, 2 * M_PI);
    inked(cr, palette::kWhite);
    cairo_rectangle(cr, x - 12, y - 84, 24, 14);
    inked(cr, palette::kInk, 1);
    cairo_rectangle(cr, x - 17, y - 72, 34, 4);
    inked(cr, palette::kInk, 1);
    cairo_move_to(cr, x, y - 56);
    cairo_line_to(cr, x + 14, y - 53);
    cairo_line_to(cr, x, y - 51);
    cairo_close_path(cr);
    draw::setColor(cr, palette::kButtonOrange);
    cairo_fill(cr);
    for (int side : {-1, 1}) {
        cairo_arc(cr, x + side * 6, y - 61, 2.2, 0, 2 * M_PI);
        draw::setColor(cr, palette::kInk);
        cairo_fill(cr);
    }
    draw::roundedRect(cr, x - 16, y - 44, 32, 7, 3);
    inked(cr, palette::kButtonRed, 1.5);
}

void lollipop(cairo_t* cr, double x, double y, Rgba c) {
    draw::roundedRect(cr, x - 3.5, y - 50, 7, 50, 3);
    inked(cr, palette::kWhite, 1.5);
    cairo_arc(cr, x, y - 64, 22, 0, 2 * M_PI);
    inked(cr, c);
    cairo_set_line_width(cr, 4);
    draw::setColor(cr, Rgba{1, 1, 1, 0.85});
    // A spiral of two turns whose radius grows evenly with the angle up to 18. With the 4 unit pen
    // it reaches 20, inside the disc's radius of 22. The first cairo_line_to acts as a move
    // because inked left the path empty. At the rim a step of 0.15 radians is about 2.7 units
    // long, short enough to look curved.
    for (double a = 0.3; a < 4 * M_PI; a += 0.15) {
        const double rr = 18 * a / (4 * M_PI);
        cairo_line_to(cr, x + rr * std::cos(a), y - 64 + rr * std::sin(a));
    }
    cairo_stroke(cr);
}

// The case is drawn first and the icing hangs over it: the lower puffs reach y - 27, 7 units below
// the case's rim. All four puffs share one path and hence one outline.
void cupcake(cairo_t* cr, double x, double y, Rgba icing) {
    cairo_move_to(cr, x - 24, y - 34);
    cairo_line_to(cr, x + 24, y - 34);
    cairo_line_to(cr, x + 17, y);
    cairo_line_to(cr, x - 17, y);
    cairo_close_path(cr);
    inked(cr, draw::hex(0xf2b56b));
    for (int i = 0; i < 3; ++i) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + (i - 1) * 15, y - 40, 13, 0, 2 * M_PI);
    }
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y - 54, 14, 0, 2 * M_PI);
    inked(cr, icing);
    cairo_arc(cr, x, y - 71, 7, 0, 2 * M_PI);
    inked(cr, palette::kButtonRed, 1.5);
}

void pumpkin(cairo_t* cr, double x, double y) {
    // The middle lobe is last so that it lies in front of the two darker side lobes.
    for (int i : {-1, 1, 0}) {
        cairo_save(cr);
        cairo_translate(cr, x + i * 13, y - 26);
        cairo_scale(cr, 0.8, 1);
        cairo_arc(cr, 0, 0, 26, 0, 2 * M_PI);
        cairo_restore(cr);
        inked(cr, i == 0 ? draw::hex(0xff9b1a) : draw::hex(0xf07a10));
    }
    draw::roundedRect(cr, x - 4, y - 62, 8, 12, 3);
    inked(cr, draw::hex(0x3f9a32), 1.5);
}

// A crescent: a disc with an offset disc cut out, drawn in a group so the cut leaves what
// lies behind the moon alone, and outlined along the cut too.
void moon(cairo_t* cr, double x, double y) {
    const double cy = y - 44, r = 32;
    const Rgba body = draw::hex(0xfff3a0);
    cairo_save(cr);
    // The group gives the moon a transparent layer of its own, so CLEAR erases only there and not
    // the island or ring already drawn beneath.
    cairo_push_group(cr);
    cairo_arc(cr, x, cy, r, 0, 2 * M_PI);
    inked(cr, body);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_arc(cr, x + 17, cy - 11, 27, 0, 2 * M_PI);
    cairo_fill(cr);
    // Must be set back before the cut's edge is stroked, since with CLEAR the stroke would erase
    // instead of paint.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // Clipping to the body keeps the part of the cutting circle that lies outside the moon from
    // being stroked. The clip is set inside the group and ends with it, so it does not trim the
    // body's own outer outline when the group is painted.
    cairo_arc(cr, x, cy, r, 0, 2 * M_PI);
    cairo_clip(cr);
    cairo_arc(cr, x + 17, cy - 11, 27, 0, 2 * M_PI);
    cairo_set_line_width(cr, 5);
    draw::setColor(cr, draw::shade(body, -0.6));
    cairo_stroke(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    cairo_restore(cr);
}

// The glow goes down first so that it shines out from behind the star. Besides the movers and one
// group's emblem, the golden emblem uses this as well.
void starSubject(cairo_t* cr, double x, double y, Rgba c) {
    draw::glow(cr, x, y - 40, 44, Rgba{c.r, c.g, c.b, 0.4});
    draw::star(cr, x, y - 40, 34, 15);
    inked(cr, c);
    shine(cr, x - 8, y - 52, 5);
}

void planet(cairo_t* cr, double x, double y, Rgba c) {
    const double cy = y - 40;
    cairo_arc(cr, x, cy, 26, 0, 2 * M_PI);
    inked(cr, c);
    // Gives the ring half axes of 44 and 13.2 and raises its right end by about 20 degrees.
    // Restoring before the stroke keeps the band 5 units wide all the way round.
    cairo_save(cr);
    cairo_translate(cr, x, cy);
    cairo_rotate(cr, -0.35);
    cairo_scale(cr, 1, 0.3);
    cairo_arc(cr, 0, 0, 44, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_line_width(cr, 5);
    draw::setColor(cr, draw::hex(0xffe27a));
    cairo_stroke(cr);
    shine(cr, x - 9, cy - 10, 6);
}

// Draws a subject in its plain form; a snowy pine or a lit house is reached only through
// drawMover. Palm, Cactus, Snowman, Pumpkin and Moon have fixed colours, so c has no effect on
// them.
void subject(cairo_t* cr, Subject s, double x, double y, Rgba c) {
    switch (s) {
        case Subject::Tree:
            tree(cr, x, y, c);
            break;
        case Subject::Pine:
            pine(cr, x, y, c, false);
            break;
        case Subject::Flower:
            flower(cr, x, y, c);
            break;
        case Subject::Butterfly:
            butterfly(cr, x, y, c);
            break;
        case Subject::Balloon:
            balloonSubject(cr, x, y, c);
            break;
        case Subject::House:
            house(cr, x, y, c, false);
            break;
        case Subject::Palm:
            palm(cr, x, y);
            break;
        case Subject::Mushroom:
            mushroom(cr, x, y, c);
            break;
        case Subject::Cactus:
            cactus(cr, x, y);
            break;
        case Subject::Crystal:
            crystal(cr, x, y, c);
            break;
        case Subject::Snowman:
            snowman(cr, x, y);
            break;
        case Subject::Lollipop:
            lollipop(cr, x, y, c);
            break;
        case Subject::Cupcake:
            cupcake(cr, x, y, c);
            break;
        case Subject::Pumpkin:
            pumpkin(cr, x, y);
            break;
        case Subject::Moon:
            moon(cr, x, y);
            break;
        case Subject::Star:
            starSubject(cr, x, y, c);
            break;
        case Subject::Planet:
            planet(cr, x, y, c);
            break;
    }
}

// [SECTION] The groups

struct Mover {
    Subject subject;
    // Converted with draw::hex when drawn. It is 0 for the subjects that have fixed colours.
    unsigned color;
    // Read by drawMover for Pine and House; other subjects ignore it.
    bool snowy = false;  // a pine with snow, a house at night, ...
};

struct Group {
    const char* name;
    unsigned ground;  // colour of the islands and of the emblem
    Subject emblem;
    unsigned emblemColor;
    // Number of movers filled in below, at most 9, kept by hand. Slots left out of a row are zero,
    // which means a Tree of colour 0, so too high a count would register such trees as extra
    // pictures and too low a count would drop the last movers.
    int count;
    Mover movers[9];
};

// Also the size of the table: an extra row fails to compile, but a missing one is silently filled
// with zeros.
constexpr int kGroups = 10;
// Row and mover order fix the picture names. The fifth row gives p9-05.png1 for its emblem and
// p9-05-01.png1 to p9-05-06.png1 for its six movers, so inserting or reordering entries renames
// pictures.
const Group kGroupTable[kGroups] = {
    {"Sunny Meadow",
     0x6cc04a,
     Subject::Flower,
     0xff6fb5,
     5,
     {{Subject::Tree, 0x6cc04a},
      {Subject::Flower, 0xff6fb5},
      {Subject::Butterfly, 0xffdf2b},
      {Subject::House, 0xf0483e},
      {Subject::Balloon, 0xf23b3b}}},
    {"Sandy Beach",
     0xf2d27a,
     Subject::Star,
     0xff9b1a,
     4,
     {{Subject::Palm, 0},
      {Subject::Flower, 0xff9b1a},
      {Subject::Balloon, 0x2fb6f0},
      {Subject::House, 0x2fb6f0}}},
    {"Deep Forest",
     0x3f9a32,
     Subject::Pine,
     0x2f7a28,
     5,
     {{Subject::Pine, 0x2f8a2a},
      {Subject::Tree, 0x3f9a32},
      {Subject::Mushroom, 0xf0483e},
      {Subject::Butterfly, 0xff9b1a},
      {Subject::Flower, 0xb04cf0}}},
    {"Sunset Desert",
     0xe8a857,
     Subject::Cactus,
     0x4fae3a,
     6,
     {{Subject::Cactus, 0},
      {Subject::Crystal, 0xff9b1a},
      {Subject::Palm, 0},
      {Subject::Flower, 0xf23b3b},
      {Subject::Balloon, 0xffdf2b},
      {Subject::House, 0xe07a2a}}},
    {"Snowy Peaks",
     0xeef6ff,
     Subject::Snowman,
     0x9fdcff,
     6,
     {{Subject::Snowman, 0},
      {Subject::Pine, 0x2f7a5a, true},
      {Subject::Crystal, 0x9fdcff},
      {Subject::House, 0x4b5ff2},
      {Subject::Balloon, 0x2fb6f0},
      {Subject::Star, 0xffffff}}},
    {"Candy Town",
     0xff9fd0,
     Subject::Lollipop,
     0xf23b3b,
     4,
     {{Subject::Lollipop, 0xf23b3b},
      {Subject::Cupcake, 0xff6fb5},
      {Subject::Mushroom, 0xff6fb5},
      {Subject::Balloon, 0xb04cf0}}},
    {"Autumn Hills",
     0xd9822b,
     Subject::Pumpkin,
     0xff9b1a,
     8,
     {{Subject::Tree, 0xff9b1a},
      {Subject::Tree, 0xf0483e},
      {Subject::Pumpkin, 0},
      {Subject::Mushroom, 0xa0673a},
      {Subject::House, 0x8a5a32},
      {Subject::Pine, 0xc98a2a},
      {Subject::Flower, 0xffdf2b},
      {Subject::Butterfly, 0xf0483e}}},
    {"Starry Night",
     0x4a3f8a,
     Subject::Moon,
     0xfff3a0,
     5,
     {{Subject::Moon, 0},
      {Subject::Star, 0xfff3a0},
      {Subject::House, 0x4b5ff2, true},
      {Subject::Tree, 0x2f5a8a},
      {Subject::Balloon, 0xb04cf0}}},
    {"Fire Mountain",
     0x6b3a2f,
     Subject::Crystal,
     0xff5a2a,
     6,
     {{Subject::Crystal, 0xff5a2a},
      {Subject::Crystal, 0xffb02a},
      {Subject::Cactus, 0},
      {Subject::Mushroom, 0xff9b1a},
      {Subject::Pine, 0x5a4a3a},
      {Subject::Balloon, 0xf23b3b}}},
    {"Rainbow Space",
     0xb48cff,
     Subject::Planet,
     0x4b5ff2,
     9,
     {{Subject::Planet, 0x4b5ff2},
      {Subject::Planet, 0xff6fb5},
      {Subject::Star, 0xffdf2b},
      {Subject::Moon, 0},
      {Subject::Lollipop, 0x4fce3a},
      {Subject::Cupcake, 0x2fb6f0},
      {Subject::Balloon, 0xff9b1a},
      {Subject::Crystal, 0xb04cf0},
      {Subject::House, 0xb04cf0}}},
};

// A floating island of the group's ground under a subject, its top surface at y.
void island(cairo_t* cr, double x, double y, Rgba ground) {
    // The brown underside comes first. The ground ellipse, with half axes 46 and about 12, then
    // covers its flat upper edge, which reaches only 44 to each side.
    cairo_move_to(cr, x - 44, y);
    cairo_curve_to(cr, x - 40, y + 18, x - 14, y + 34, x, y + 40);
    cairo_curve_to(cr, x + 14, y + 34, x + 40, y + 18, x + 44, y);
    cairo_close_path(cr);
    inked(cr, draw::hex(0xa0673a));
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1, 0.26);
    cairo_arc(cr, 0, 0, 46, 0, 2 * M_PI);
    cairo_restore(cr);
    inked(cr, ground, 2);
}

void drawMover(cairo_t* cr, const Group& g, const Mover& m) {
    const double x = 200, y = 300;
    island(cr, x, y, draw::hex(g.ground));
    // These two kinds bypass subject() because it has no parameter for the snowy flag. The base at
    // y + 2 puts the subject slightly in front of the middle of the island's top, not on its back
    // edge.
    if (m.subject == Subject::Pine) {
        pine(cr, x, y + 2, draw::hex(m.color), m.snowy);
    } else if (m.subject == Subject::House) {
        house(cr, x, y + 2, draw::hex(m.color), m.snowy);
    } else {
        subject(cr, m.subject, x, y + 2, draw::hex(m.color));
    }
}

// The emblem's ring: an ellipse flattened like the road it is painted on.
constexpr double kEmblemRx = 64, kEmblemRy = 40;

}  // namespace

// Group 0 selects the golden emblem and 1 to 10 select a table row. The number is not checked, so
// anything else would read outside the table.
void drawGroupEmblem(cairo_t* cr, int group, Point centre) {
    cairo_save(cr);
    const bool golden = group == 0;
    const Rgba ring = golden ? palette::kGold : draw::hex(kGroupTable[group - 1].ground);
    cairo_save(cr);
    // The ring has the same size for every group: with its 6 unit stroke it covers 134 by 86 units
    // around the centre. A symbol that stuck out of it would change the picture's visible
    // rectangle.
    cairo_translate(cr, centre.x, centre.y);
    cairo_scale(cr, kEmblemRx, kEmblemRy);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    // The gradient is a true circle of radius 64, not flattened like the ring. At the left and
    // right edges the white fades to 0.25, while at the top and bottom, 40 from the centre, it is
    // still about 0.36. The road shows through everywhere.
    cairo_pattern_t* p =
        cairo_pattern_create_radial(centre.x, centre.y, 0, centre.x, centre.y, kEmblemRx);
    addStop(p, 0, Rgba{1, 1, 1, 0.55});
    addStop(p, 1, Rgba{1, 1, 1, 0.25});
    cairo_set_source(cr, p);
    // Preserves the ellipse for the ring stroke below. The context holds its own reference to the
    // pattern, so it can be destroyed here.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, 6);
    draw::setColor(cr, Rgba{ring.r, ring.g, ring.b, 0.9});
    cairo_stroke(cr);
    // The symbol, squashed like the ring, standing on the ring's lower half.
    cairo_save(cr);
    // Puts the origin 22 units below the centre. The tallest emblem, the pine, then ends at 22 +
    // (4 - 92 - 2.5) * 0.7, about 41 above the centre and just inside the ring's outer edge at 43.
    // A taller subject or a larger scale would break through it.
    cairo_translate(cr, centre.x, centre.y + kEmblemRy * 0.55);
    cairo_scale(cr, 0.9, 0.7);
    if (golden) {
        // A base of 8 instead of 4 centres the star in the ring: its middle is 40 above the base,
        // and 22 + (8 - 40) * 0.7 is about 0.
        starSubject(cr, 0, 8, palette::kGold);
    } else {
        const Group& g = kGroupTable[group - 1];
        subject(cr, g.emblem, 0, 4, draw::hex(g.emblemColor));
    }
    cairo_restore(cr);
    cairo_restore(cr);
}

// Registers drawing callbacks under numbered names; a group's emblem and its movers share one
// sheet name. The centre must be the same for all emblems, since drawGroupEmblem places everything
// relative to it.
void registerLevelGroupPictures(PictureRegistry& registry, Point centre) {
    for (int g = 1; g <= kGroups; ++g) {
        char sheet[24], name[32];
        std::snprintf(sheet, sizeof sheet, "p9-group%02d", g);
        std::snprintf(name, sizeof name, "p9-%02d.png1", g);
        registry.addScreenPicture(name, sheet,
                                  [g, centre](cairo_t* cr) { drawGroupEmblem(cr, g, centre); });
        const Group& group = kGroupTable[g - 1];
        for (int v = 0; v < group.count; ++v) {
            std::snprintf(name, sizeof name, "p9-%02d-%02d.png1", g, v + 1);
            // Copied into the callback, while the group is captured by reference. The reference
            // stays valid after this function returns because it refers to the static table.
            const Mover mover = group.movers[v];
            registry.addScreenPicture(
                name, sheet, [&group, mover](cairo_t* cr) { drawMover(cr, group, mover); });
        }
    }
    // Group 0 with the same centre, so the golden ring falls exactly where the group's ring was.
    registry.addScreenPicture("p8-15.png1", "p8",
                              [centre](cairo_t* cr) { drawGroupEmblem(cr, 0, centre); });
}

}  // namespace pack::round
