/*
 * Paints a three-place podium: one backdrop, then a crown and a name plate for each place.
 * drawRankingArtwork picks the colours and sizes for a place and passes them to the drawing
 * functions, which express their coordinates largely as fractions of the given size, so first
 * place can be larger without its own drawing code. Plain shapes with rounded corners go through
 * the canvas, free outlines through cairo, and what is painted later covers what came before.
 */
#include "tools/artwork/ArtworkKit.h"

#include <cmath>
#include <numbers>
#include <string>

namespace artwork {

namespace {

// The two ends of one metal's gradient. The dark one also serves alone, for the crown's balls and
// band and for the ribbon's ends.
struct Medal {
    Color light;
    Color dark;
};

// Gold, silver and bronze, by place.
const Medal medals[] = {
    { Color::fromRGB(0xFFD54A), Color::fromRGB(0xF29A0B) },
    { Color::fromRGB(0xE9EEF5), Color::fromRGB(0x9AA8BA) },
    { Color::fromRGB(0xF3B98A), Color::fromRGB(0xC06A2F) },
};

// A crown with three points, each tipped with a ball, filling `size`.
void crown(Canvas& canvas, cairo_t* cr, Size size, const Medal& medal)
{
    const double w = size.width;
    const double h = size.height;
    const double ball = h * 0.11;
    cairo_move_to(cr, w * 0.10, h * 0.86);
    cairo_line_to(cr, w * 0.06, h * 0.30);
    cairo_line_to(cr, w * 0.32, h * 0.55);
    cairo_line_to(cr, w * 0.50, h * 0.18);
    cairo_line_to(cr, w * 0.68, h * 0.55);
    cairo_line_to(cr, w * 0.94, h * 0.30);
    cairo_line_to(cr, w * 0.90, h * 0.86);
    cairo_close_path(cr);
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(fill, 0, medal.light.red, medal.light.green, medal.light.blue);
    cairo_pattern_add_color_stop_rgb(fill, 1, medal.dark.red, medal.dark.green, medal.dark.blue);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    // Releases the local reference after the fill. The context still has the pattern as its source
    // until setColor replaces it below.
    cairo_pattern_destroy(fill);
    for (const double x : { 0.06, 0.50, 0.94 }) {
        setColor(cr, medal.dark);
        // The centre lies 0.4 of a radius above the tip, so the ball still overlaps the point it
        // crowns. At height 24 the radius is 2.64, and the middle ball is centred at y 3.26 over a
        // tip at 4.32.
        cairo_arc(cr, w * x, (x == 0.50 ? h * 0.18 : h * 0.30) - ball * 0.4, ball, 0, 2 * std::numbers::pi);
        cairo_fill(cr);
    }
    // Comes last because it covers the crown's lower edge: the band spans 0.78 to 0.90 of the
    // height and the outline ends at 0.86.
    canvas.fillRoundedRect({ w * 0.10, h * 0.78, w * 0.80, h * 0.12 }, h * 0.04, CornerMask::all(), medal.dark);
}

// The plate under a podium icon: a ribbon with folded ends and the place on it.
void plate(Canvas& canvas, cairo_t* cr, Size size, const Medal& medal, int place)
{
    const double w = size.width;
    const double h = size.height;
    const double fold = h * 0.45;
    setColor(cr, medal.dark);
    // Paints the ribbon's two ends as mirror images before the body. They reach inwards to 1.4
    // folds while the body starts at 1 fold, so the body hides the joint. For a plate 16.7 high a
    // fold is about 7.5, the end reaches to 10.5 and its notch to 4.5.
    for (const double side : { 0.0, 1.0 }) {
        const double edge = side == 0 ? 0 : w;
        const double inner = side == 0 ? fold * 1.4 : w - fold * 1.4;
        cairo_move_to(cr, edge, h * 0.25);
        cairo_line_to(cr, inner, h * 0.25);
        cairo_line_to(cr, inner, h * 0.95);
        cairo_line_to(cr, edge, h * 0.95);
        cairo_line_to(cr, side == 0 ? fold * 0.6 : w - fold * 0.6, h * 0.6);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    canvas.fillLinearGradient({ fold, 0, w - 2 * fold, h * 0.8 }, h * 0.15, CornerMask::all(),
        { { medal.light, medal.dark }, {}, { 0.5, 0 }, { 0.5, 1 } });
    text(canvas, "NO." + std::to_string(place), { fold, 0, w - 2 * fold, h * 0.8 }, h * 0.5, Color::fromRGB(0xFFFFFF));
}

// The podium's backdrop: a pale panel with rays from the top and three steps at the foot, the middle
// one highest.
void podiumBackdrop(Canvas& canvas, cairo_t* cr, Size size)
{
    const double w = size.width;
    const double h = size.height;
    canvas.fillRoundedRect({ 0, 0, w, h }, 10, CornerMask::all(), Color::fromRGB(0xFFFFFF).withAlpha(0.12));
    cairo_set_source_rgba(cr, 1, 1, 1, 0.10);
    for (int ray = 0; ray < 9; ++ray) {
        // Spreads nine rays evenly from 27 to 153 degrees, 15.75 degrees apart, with ray 4
        // pointing straight down. They start above the panel, at a tenth of its height, so their
        // common point stays out of view.
        const double angle = std::numbers::pi * (0.15 + 0.7 * ray / 8.0);
        cairo_move_to(cr, w / 2, -h * 0.1);
        cairo_line_to(cr, w / 2 + std::cos(angle) * w - 8, -h * 0.1 + std::sin(angle) * h * 1.2);
        cairo_line_to(cr, w / 2 + std::cos(angle) * w + 8, -h * 0.1 + std::sin(angle) * h * 1.2);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    const double third = w / 3;
    const Color step = Color::fromRGB(0xFFFFFF).withAlpha(0.22);
    // For each step the top and the height add up to the full height, so changing one fraction
    // means changing the other. The inset of 6 at either side leaves a gap of 12 between
    // neighbours.
    canvas.fillRoundedRect({ third * 0 + 6, h * 0.58, third - 12, h * 0.42 }, 6, CornerMask::top(), step);
    canvas.fillRoundedRect({ third * 1 + 6, h * 0.50, third - 12, h * 0.50 }, 6, CornerMask::top(), step);
    canvas.fillRoundedRect({ third * 2 + 6, h * 0.62, third - 12, h * 0.38 }, 6, CornerMask::top(), step);
}

} // namespace

// The ranking podium: its backdrop, the crowns over the icons and the plates under them.
void drawRankingArtwork(const Folders& folders)
{
    const auto& folder = folders.bundle;
    const Size backdrop { 308, 161 };
    write(folder, "ranking_list_bg", backdrop, [&](Canvas& canvas, cairo_t* cr) { podiumBackdrop(canvas, cr, backdrop); });
    for (int place = 1; place <= 3; ++place) {
        // Places count from 1 and the array from 0, so the loop must not go beyond the number of
        // medals.
        const Medal& medal = medals[place - 1];
        const Size crownSize = place == 1 ? Size { 28, 24 } : Size { 26, 22.7 };
        // The callbacks capture loop variables by reference, which holds only as long as write
        // runs them before it returns.
        write(folder, "ranking_list_top_ico_no" + std::to_string(place), crownSize,
            [&](Canvas& canvas, cairo_t* cr) { crown(canvas, cr, crownSize, medal); });
        const Size plateSize = place == 1 ? Size { 78, 16.7 } : Size { 64, 13.3 };
        write(folder, "ranking_list_ico_no" + std::to_string(place), plateSize,
            [&](Canvas& canvas, cairo_t* cr) { plate(canvas, cr, plateSize, medal, place); });
    }
}

} // namespace artwork
