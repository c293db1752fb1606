// The perspective road "p8-08.png1" with its goal look "p8-08-04.png1", the three lane
// highlights "p8-08-01.png1" .. "p8-08-03.png1", the cell markers "1.png1" .. "27.png1" and the
// road corners "100.png1" .. "103.png1", all drawn from the road model.
//
// Markers and corners are layout data: the round reads their recorded positions (the centre of
// their visible pixels), so each is an axis-aligned square on whole pixels whose centre is
// exactly the point it stands for.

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

// Road rows for stripes and dashes: boundaries every half row, so that they grow towards the
// viewer like the candies do. Row -1.75 is about the road's far edge, 9.5 beyond the bottom.
constexpr double kFirstStripeRow = -1.75;
constexpr double kLastStripeRow = 9.75;
constexpr double kStripeStep = 0.5;

// Path of the band between x offsets inner(y) and outer(y) from the centre, from y0 to y1, on
// one side (-1 left, +1 right).
void sideBand(cairo_t* cr, int side, double y0, double y1, double innerFactor, double outerFactor) {
    auto x = [side](double y, double f) {
        return road::kCentreX + side * f * road::roadHalfWidth(y);
    };
    cairo_move_to(cr, x(y0, innerFactor), y0);
    cairo_line_to(cr, x(y0, outerFactor), y0);
    cairo_line_to(cr, x(y1, outerFactor), y1);
    cairo_line_to(cr, x(y1, innerFactor), y1);
    cairo_close_path(cr);
}

void roadOutline(cairo_t* cr) {
    const Point fl = road::roadCorner(0), fr = road::roadCorner(1);
    const Point nl = road::roadCorner(2), nr = road::roadCorner(3);
    cairo_move_to(cr, fl.x, fl.y);
    cairo_line_to(cr, fr.x, fr.y);
    cairo_line_to(cr, nr.x, nr.y);
    cairo_line_to(cr, nl.x, nl.y);
    cairo_close_path(cr);
}

// Fraction of the half width where the kerb starts: outer lanes end there.
double kerbInner() {
    return road::lanePitch(0) * 1.5 / road::roadHalfWidth(0);
}

// Path of one lane's surface between its two boundaries, from y0 to y1.
void lanePath(cairo_t* cr, int lane, double y0, double y1) {
    auto edge = [lane](double y, double side) {
        return road::laneCentreX(lane, y) + side * road::lanePitch(y) / 2;
    };
    cairo_move_to(cr, edge(y0, -1), y0);
    cairo_line_to(cr, edge(y0, 1), y0);
    cairo_line_to(cr, edge(y1, 1), y1);
    cairo_line_to(cr, edge(y1, -1), y1);
    cairo_close_path(cr);
}

struct RoadColors {
    Rgba surfaceLight, surfaceDark, kerbA, kerbB, dash, edge;
};

void paintRoad(cairo_t* cr, const RoadColors& c, bool sparkles) {
    const double farY = road::kRoadFarY, nearY = road::kRoadNearY;
    cairo_save(cr);
    // Surface: lit from the top left, darker towards the near right.
    roadOutline(cr);
    cairo_pattern_t* p =
        cairo_pattern_create_linear(road::kCentreX - 180, farY, road::kCentreX + 200, nearY);
    addStop(p, 0, c.surfaceLight);
    addStop(p, 1, c.surfaceDark);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);

    // Faint lanes: the middle lane a touch lighter, so the three read at a glance.
    lanePath(cr, 1, farY, nearY);
    draw::setColor(cr, Rgba{1, 1, 1, 0.08});
    cairo_fill(cr);

    // Kerbs in alternating stripes, and dashed lane dividers on the same rhythm.
    const double inner = kerbInner();
    int index = 0;
    for (double row = kFirstStripeRow; row < kLastStripeRow; row += kStripeStep, ++index) {
        const double y0 = std::max(farY, road::rowCentreY(row));
        const double y1 = std::min(nearY, road::rowCentreY(row + kStripeStep));
        if (y1 <= y0)
            continue;
        for (int side : {-1, 1}) {
            sideBand(cr, side, y0, y1, inner, 1.0);
            draw::setColor(cr, index % 2 == 0 ? c.kerbA : c.kerbB);
            cairo_fill(cr);
        }
        if (index % 2 == 0) {
            const double dashEnd = y0 + (y1 - y0) * 0.6;
            for (int side : {-1, 1}) {
                auto x = [side](double y) {
                    return road::kCentreX + side * road::lanePitch(y) / 2;
                };
                auto half = [](double y) { return 2.2 * road::depthAt(y); };
                cairo_move_to(cr, x(y0) - half(y0), y0);
                cairo_line_to(cr, x(y0) + half(y0), y0);
                cairo_line_to(cr, x(dashEnd) + half(dashEnd), dashEnd);
                cairo_line_to(cr, x(dashEnd) - half(dashEnd), dashEnd);
                cairo_close_path(cr);
                draw::setColor(cr, c.dash);
                cairo_fill(cr);
            }
        }
    }
    // Shade under the kerbs' inner edge, so the kerb reads as raised.
    for (int side : {-1, 1}) {
        sideBand(cr, side, farY, nearY, inner - 0.035, inner);
        draw::setColor(cr, Rgba{0, 0, 0, 0.12});
        cairo_fill(cr);
    }

    if (sparkles) {
        // Deterministic glitter over the golden road.
        Scatter scatter(20261222u);
        auto next = [&scatter]() { return scatter.next(); };
        for (int i = 0; i < 70; ++i) {
            const double y = farY + 10 + next() * (nearY - farY - 20);
            const double hw = road::roadHalfWidth(y) * inner * 0.95;
            const double x = road::kCentreX + (next() * 2 - 1) * hw;
            const double r = (2.5 + next() * 4) * road::depthAt(y);
            draw::star(cr, x, y, r * 2, r * 0.5, 4);
            draw::setColor(cr, Rgba{1, 1, 0.85, 0.85});
            cairo_fill(cr);
        }
    }

    // Soft dark outline along both edges (not across the ends, which run off the picture or
    // under the far gate).
    cairo_set_line_width(cr, 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    draw::setColor(cr, c.edge);
    for (int side : {0, 1}) {
        const Point f = road::roadCorner(side), n = road::roadCorner(2 + side);
        const double dir = side == 0 ? 1.5 : -1.5;  // keep the stroke inside the road's outline
        cairo_move_to(cr, f.x + dir, f.y);
        cairo_line_to(cr, n.x + dir, n.y);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void drawLaneHighlight(cairo_t* cr, int lane) {
    const double y0 = road::kBoardTop - 6;
    const double y1 = road::rowCentreY(8) + road::kCandySize * 0.6;
    cairo_save(cr);
    lanePath(cr, lane, y0, y1);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    addStop(p, 0, draw::hex(0xfff6a8, 0.15));
    addStop(p, 0.5, draw::hex(0xfff6a8, 0.45));
    addStop(p, 1, draw::hex(0xffffff, 0.6));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, 3);
    draw::setColor(cr, draw::hex(0xffffff, 0.8));
    cairo_stroke(cr);
    cairo_restore(cr);
}

// An axis-aligned square on whole pixels whose centre is exactly c (c on a half-pixel grid):
// the width is even when c.x is whole and odd when it ends in .5, likewise the height.
void exactSquare(cairo_t* cr, Point c, int half) {
    auto span = [half](double centre, double* start, double* size) {
        const bool whole = std::fabs(centre - std::round(centre)) < 1e-9;
        *size = whole ? 2 * half : 2 * half + 1;
        *start = centre - *size / 2;
    };
    double x, y, w, h;
    span(c.x, &x, &w);
    span(c.y, &y, &h);
    cairo_rectangle(cr, x, y, w, h);
}

void drawMarker(cairo_t* cr, Point at, const std::string& label, int half, Rgba fill) {
    cairo_save(cr);
    exactSquare(cr, at, half);
    draw::setColor(cr, palette::kInk);
    cairo_fill(cr);
    exactSquare(cr, at, half - 2);
    draw::setColor(cr, fill);
    cairo_fill(cr);
    if (!label.empty()) {
        draw::outlineText(cr, label, at.x, at.y, half * 1.1, palette::kInk, fill, 0);
    }
    cairo_restore(cr);
}

}  // namespace

void drawRoad(cairo_t* cr, bool golden) {
    if (golden) {
        paintRoad(
            cr,
            RoadColors{draw::hex(0xffe27a), draw::hex(0xe9a92c), draw::hex(0xfff4c9),
                       draw::hex(0xf2b12a), draw::hex(0xfffbe8, 0.9), draw::hex(0x8a5a12, 0.8)},
            true);
    } else {
        paintRoad(
            cr,
            RoadColors{draw::hex(0xd9c9e8), draw::hex(0x9f8cb8), draw::hex(0xffffff),
                       draw::hex(0xf0483e), draw::hex(0xffffff, 0.85), draw::hex(0x3a2314, 0.55)},
            false);
    }
}

void registerRoadPictures(PictureRegistry& registry, const BoardFrame& frame) {
    registry.addScreenPicture("p8-08.png1", "p8", [](cairo_t* cr) { drawRoad(cr, false); });
    registry.addScreenPicture("p8-08-04.png1", "p8", [](cairo_t* cr) { drawRoad(cr, true); });
    // The highlights lie over their lanes when placed relative to the road, as the round
    // places every picture of its background.
    for (int lane = 0; lane < road::kLanes; ++lane) {
        char name[32];
        std::snprintf(name, sizeof name, "p8-08-%02d.png1", lane + 1);
        registry.addScreenPicture(name, "p8", [lane](cairo_t* cr) { drawLaneHighlight(cr, lane); });
    }

    // Cell markers: read relative to the group picture, so drawn shifted by the group picture's
    // offset from the road; the round then adds its fixed correction, taken off here.
    for (int tag = 1; tag <= board_cell::kCells; ++tag) {
        const Point cell = road::cellCentre(tag);
        const Point fix = road::cellCorrection(tag);
        const Point at{cell.x - fix.x + frame.shift.x, cell.y - fix.y + frame.shift.y};
        const std::string name = std::to_string(tag) + ".png1";
        registry.addScreenPicture(name, "p8-layout", [at, tag](cairo_t* cr) {
            drawMarker(cr, at, std::to_string(tag), 9, draw::hex(0xffffff, 0.85));
        });
    }
    // Road corners: read relative to the road itself. The near ones sit on the bottom edge, so
    // their markers are kept small enough to stay on the canvas.
    for (int i = 0; i < 4; ++i) {
        Point c = road::roadCorner(i);
        c.x = std::round(c.x);
        const int half = i < 2 ? 4 : 2;
        if (i >= 2)
            c.y = road::kCanvasHeight - half;
        registry.addScreenPicture(
            std::to_string(100 + i) + ".png1", "p8-layout",
            [c, half](cairo_t* cr) { drawMarker(cr, c, "", half, draw::hex(0xff5ad0)); });
    }
}

}  // namespace pack::round
