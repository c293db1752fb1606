/*
 * Sums the report's rows by level and paints the sums as a PNG. drawBalanceChart fills one table
 * indexed by level number, and the bars and curves are drawn from that table. Both panels share
 * levelX for the horizontal position and a Panel record for the vertical one, so frame, bars and
 * curves line up. The helpers draw on one Cairo context whose current colour carries over, which
 * is why a colour is set just before each curve.
 */
#include "BalanceChart.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <array>
#include <cstdio>
#include <cstdlib>

#include "game/board/Levels.h"

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 900;
constexpr int kLevels = levels::kLevelCount;
using levels::kLevelsPerBag;
// Margins in pixels, with kGap between the two panels. Each panel gets (900 - 90 - 70 - 70) / 2 =
// 335 pixels, so the second one starts at 90 + 335 + 70 = 495.
constexpr double kLeft = 90, kRight = 30, kTop = 90, kGap = 70, kBottom = 70;

// Plain sums over the rows of one level, divided only when drawn. A level with rows == 0 was not
// played and has to be skipped before any division.
struct LevelStats {
    int rows = 0;
    int wins = 0;
    int stars = 0;
};

// The vertical scale of one panel: a value v sits at top + height - v / yMax * height, because
// Cairo's y grows downwards. tickFormat is a printf pattern that has to take one double.
struct Panel {
    double top, height;
    double yMax;
    const char* axis;
    std::array<double, 4> ticks;
    const char* tickFormat;
};

// The left edge of a level's column; level + 0.5 gives its centre and kLevels + 1 the right end of
// the axis. With 200 levels a column is 1480 / 200 = 7.4 pixels wide, so level 1 starts at 90 and
// level 21 at 238.
double levelX(double level) {
    return kLeft + (level - 1.0) * (kWidth - kLeft - kRight) / kLevels;
}

// y is the baseline. alignX is the share of the text's advance width that goes left of x: 0 starts
// at x, 0.5 centres on it and 1 ends there. Face and size are set before measuring, since the
// extents depend on them.
void text(cairo_t* cr, double x, double y, const char* s, double size, double alignX,
          bool bold = false) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, s, &extents);
    cairo_move_to(cr, x - alignX * extents.x_advance, y);
    cairo_show_text(cr, s);
}

void drawFrame(cairo_t* cr, const Panel& p) {
    const double x0 = levelX(1), x1 = levelX(kLevels + 1);
    // The bags: alternate shading, a line between them and their number on top.
    for (int bag = 0; bag < kLevels / kLevelsPerBag; ++bag) {
        const double a = levelX(bag * kLevelsPerBag + 1), b = levelX((bag + 1) * kLevelsPerBag + 1);
        // The shading goes down before the grid lines and the data, which would otherwise be
        // covered by it.
        if (bag % 2 == 1) {
            cairo_set_source_rgb(cr, 0.94, 0.95, 0.98);
            cairo_rectangle(cr, a, p.top, b - a, p.height);
            cairo_fill(cr);
        }
        char label[16];
        std::snprintf(label, sizeof label, "bag %d", bag + 1);
        cairo_set_source_rgb(cr, 0.45, 0.45, 0.55);
        text(cr, (a + b) / 2, p.top - 6, label, 13, 0.5);
        if (bag > 0) {
            cairo_set_source_rgb(cr, 0.7, 0.7, 0.78);
            cairo_set_line_width(cr, 1);
            cairo_move_to(cr, a, p.top);
            cairo_line_to(cr, a, p.top + p.height);
            cairo_stroke(cr);
        }
    }
    // Grid lines and the y axis with its ticks.
    for (double tick : p.ticks) {
        // On the percent panel (top 90, height 335) the tick 25 lands at 425 - 83.75 = 341.25.
        const double y = p.top + p.height - tick / p.yMax * p.height;
        cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
        cairo_set_line_width(cr, 1);
        cairo_move_to(cr, x0, y);
        cairo_line_to(cr, x1, y);
        cairo_stroke(cr);
        char label[16];
        std::snprintf(label, sizeof label, p.tickFormat, tick);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        text(cr, x0 - 8, y + 5, label, 14, 1.0);
    }
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, x0, p.top);
    cairo_line_to(cr, x0, p.top + p.height);
    cairo_line_to(cr, x1, p.top + p.height);
    cairo_stroke(cr);
    // The level axis: a tick at every bag's first level and at 200.
    for (int level = 1; level <= kLevels; level += kLevelsPerBag) {
        // The second entry is a real level only for the last bag: 181 gives the pair 181 and 200,
        // while the other bags give -1, which is skipped.
        for (int at : {level, level == kLevels - kLevelsPerBag + 1 ? kLevels : -1}) {
            if (at < 0) {
                continue;
            }
            const double x = levelX(at + 0.5);
            cairo_move_to(cr, x, p.top + p.height);
            cairo_line_to(cr, x, p.top + p.height + 6);
            cairo_stroke(cr);
            char label[16];
            std::snprintf(label, sizeof label, "%d", at);
            text(cr, x, p.top + p.height + 22, label, 14, 0.5);
        }
    }
    // The origin moves to the middle of the axis name before the quarter turn, so the name is
    // centred there and reads upwards. Save and restore keep the turned coordinates away from
    // later drawing.
    cairo_save(cr);
    cairo_translate(cr, 28, p.top + p.height / 2);
    cairo_rotate(cr, -1.5707963);
    text(cr, 0, 0, p.axis, 16, 0.5, true);
    cairo_restore(cr);
}

// The mean of `value` over the levels with rows among the `window` levels centred on each
// level, drawn as one thick line: the trend through the level-to-level noise.
template <class Value>
void trendLine(cairo_t* cr, const std::array<LevelStats, kLevels + 1>& stats, const Panel& p,
               Value value) {
    constexpr int kWindow = 10;
    cairo_set_line_width(cr, 3.5);
    bool drawing = false;
    for (int level = 1; level <= kLevels; ++level) {
        double sum = 0;
        int rows = 0;
        // The window runs from five levels before to four after, ten in all: level 50 takes in 45
        // to 54. Near the ends of the range it simply holds fewer.
        for (int k = level - kWindow / 2; k < level + kWindow / 2; ++k) {
            if (k >= 1 && k <= kLevels && stats[k].rows > 0) {
                // Weighting by rows makes each row count the same: 2 wins of 4 and 1 of 1 give (50
                // * 4 + 100 * 1) / 5 = 60, not the 75 of averaging the two levels.
                sum += value(stats[k]) * stats[k].rows;
                rows += stats[k].rows;
            }
        }
        // Only over the levels played: past the range's ends the window would still find rows.
        if (rows == 0 || stats[level].rows == 0) {
            // An unplayed level ends the current piece, and the next played one starts afresh with
            // a move, so no line bridges the gap. The pieces form one path, stroked at the end.
            drawing = false;
            continue;
        }
        const double x = levelX(level + 0.5);
        const double y = p.top + p.height - sum / rows / p.yMax * p.height;
        if (drawing) {
            cairo_line_to(cr, x, y);
        } else {
            cairo_move_to(cr, x, y);
            drawing = true;
        }
    }
    cairo_stroke(cr);
}

void legend(cairo_t* cr, double x, double y, double r, double g, double b, const char* what) {
    cairo_set_source_rgb(cr, r, g, b);
    cairo_rectangle(cr, x, y - 10, 22, 10);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    text(cr, x + 28, y, what, 13, 0.0);
}

}  // namespace

bool drawBalanceChart(const std::vector<BalanceRow>& rows, const std::string& title,
                      const std::string& file, std::string* error) {
    // Slot 0 stays empty so that the level number is the index. Rows with a level outside the
    // range are dropped, which keeps the writes inside the array.
    std::array<LevelStats, kLevels + 1> stats{};
    for (const BalanceRow& row : rows) {
        if (row.level >= 1 && row.level <= kLevels) {
            LevelStats& s = stats[row.level];
            ++s.rows;
            s.wins += row.won ? 1 : 0;
            s.stars += row.stars;
        }
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.15);
    text(cr, kWidth / 2.0, 32, title.c_str(), 20, 0.5, true);

    const double panelHeight = (kHeight - kTop - kGap - kBottom) / 2;
    const Panel winRate{kTop, panelHeight, 100.0, "win rate", {0, 25, 50, 100}, "%.0f%%"};
    const Panel meanStars{
        kTop + panelHeight + kGap, panelHeight, 3.0, "mean stars", {0, 1, 2, 3}, "%.0f"};
    drawFrame(cr, winRate);
    drawFrame(cr, meanStars);

    // Win rate: one bar per level.
    {
        const Panel& p = winRate;
        const double w = (levelX(2) - levelX(1)) * 0.8;
        for (int level = 1; level <= kLevels; ++level) {
            const LevelStats& s = stats[level];
            if (s.rows == 0) {
                continue;
            }
            const double h = static_cast<double>(s.wins) / s.rows * p.height;
            cairo_set_source_rgb(cr, 0.55, 0.78, 0.58);
            cairo_rectangle(cr, levelX(level) + 0.1 * w, p.top + p.height - h, w, h);
            cairo_fill(cr);
        }
        cairo_set_source_rgb(cr, 0.05, 0.35, 0.12);
        trendLine(cr, stats, p, [](const LevelStats& s) { return 100.0 * s.wins / s.rows; });
        legend(cr, kWidth - 420, kTop - 30, 0.55, 0.78, 0.58, "each level");
        legend(cr, kWidth - 300, kTop - 30, 0.05, 0.35, 0.12, "mean of 10 levels");
    }
    // Mean stars: a line through the levels played.
    {
        const Panel& p = meanStars;
        cairo_set_source_rgb(cr, 0.96, 0.75, 0.45);
        cairo_set_line_width(cr, 1.5);
        bool drawing = false;
        for (int level = 1; level <= kLevels; ++level) {
            const LevelStats& s = stats[level];
            if (s.rows == 0) {
                drawing = false;
                continue;
            }
            const double mean = static_cast<double>(s.stars) / s.rows;
            const double x = levelX(level + 0.5);
            const double y = p.top + p.height - mean / p.yMax * p.height;
            if (drawing) {
                cairo_line_to(cr, x, y);
            } else {
                cairo_move_to(cr, x, y);
                drawing = true;
            }
        }
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.70, 0.35, 0.0);
        trendLine(cr, stats, p, [](const LevelStats& s) { return 1.0 * s.stars / s.rows; });
        legend(cr, kWidth - 420, p.top - 30, 0.96, 0.75, 0.45, "each level");
        legend(cr, kWidth - 300, p.top - 30, 0.70, 0.35, 0.0, "mean of 10 levels");
    }
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    text(cr, kWidth / 2.0, kHeight - 18, "level", 16, 0.5, true);

    cairo_destroy(cr);
    // The status is a plain code, so it can be kept while the surface is freed and judged
    // afterwards; success and failure thus share the same clean-up.
    const cairo_status_t status = cairo_surface_write_to_png(surface, file.c_str());
    cairo_surface_destroy(surface);
    // The labels' fonts came through Cairo's font caches and fontconfig: both are let go, so
    // that the process ends holding nothing.
    cairo_debug_reset_static_data();
    // The static makes the exit handler register once, however many charts the process draws.
    static const bool released = std::atexit([] { FcFini(); }) == 0;
    (void)released;
    if (status != CAIRO_STATUS_SUCCESS) {
        *error = std::string("cannot write ") + file + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}
