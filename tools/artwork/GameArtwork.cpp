#include "tools/artwork/ArtworkKit.h"

#include <cmath>
#include <numbers>

namespace artwork {

namespace {

// A five-pointed star centred in a `size`-point square.
void starPath(cairo_t* cr, double size)
{
    const double centre = size / 2;
    const double outer = size * 0.46;
    const double inner = outer * 0.45;
    cairo_new_path(cr);
    for (int point = 0; point < 10; ++point) {
        const double radius = point % 2 == 0 ? outer : inner;
        const double angle = -std::numbers::pi / 2 + point * std::numbers::pi / 5;
        const double x = centre + radius * std::cos(angle);
        const double y = centre + size * 0.04 + radius * std::sin(angle);
        if (point == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

} // namespace

// The pictures of a game's detail page (its top bar over the blue gradient, the comment button and
// the gift instructions' close cross), its comments, rebates and the information centre.
void drawGameArtwork(const Folders& folders)
{
    const auto& folder = folders.bundle;
    const Color white = Color::white();
    // The top bar's icons: 56 design pixels, about 19 points.
    const Size icon { 19, 19 };

    write(folder, "detalis_bar_btn_back", { 11, 19 }, [white](Canvas&, cairo_t* cr) {
        roundPen(cr, white, 2.2);
        cairo_move_to(cr, 9.5, 1.5);
        cairo_line_to(cr, 1.8, 9.5);
        cairo_line_to(cr, 9.5, 17.5);
        cairo_stroke(cr);
    });
    // Share: three linked dots.
    write(folder, "detalis_bar_btn_share", icon, [white](Canvas&, cairo_t* cr) {
        roundPen(cr, white, 1.6);
        cairo_move_to(cr, 14.5, 4.5);
        cairo_line_to(cr, 5, 9.5);
        cairo_line_to(cr, 14.5, 14.5);
        cairo_stroke(cr);
        setColor(cr, white);
        for (const auto& [x, y] : { std::pair { 14.5, 4.5 }, std::pair { 4.5, 9.5 }, std::pair { 14.5, 14.5 } }) {
            cairo_arc(cr, x, y, 2.8, 0, 2 * std::numbers::pi);
            cairo_fill(cr);
        }
    });
    // My games: a tray with a downward arrow.
    write(folder, "detalis_bar_btn_download", icon, [white](Canvas&, cairo_t* cr) {
        roundPen(cr, white, 1.8);
        cairo_move_to(cr, 9.5, 2);
        cairo_line_to(cr, 9.5, 12);
        cairo_move_to(cr, 5.5, 8);
        cairo_line_to(cr, 9.5, 12);
        cairo_line_to(cr, 13.5, 8);
        cairo_move_to(cr, 2.5, 12.5);
        cairo_line_to(cr, 2.5, 16.5);
        cairo_line_to(cr, 16.5, 16.5);
        cairo_line_to(cr, 16.5, 12.5);
        cairo_stroke(cr);
    });
    // Collect: an outlined star, filled gold once the game is collected.
    write(folder, "detalis_bar_btn_share_n", icon, [white](Canvas&, cairo_t* cr) {
        roundPen(cr, white, 1.6);
        starPath(cr, 19);
        cairo_stroke(cr);
    });
    write(folder, "detalis_bar_btn_share_s", icon, [](Canvas&, cairo_t* cr) {
        setColor(cr, Color::fromRGB(0xFFC53D));
        starPath(cr, 19);
        cairo_fill_preserve(cr);
        roundPen(cr, Color::white(), 1.2);
        cairo_stroke(cr);
    });
    // The bottom bar's comment button: a speech bubble with three dots (70 x 66 design pixels).
    write(folder, "btn_dianping", { 23, 22 }, [](Canvas& canvas, cairo_t* cr) {
        const Color tone = Color::fromRGB(0x666666);
        roundPen(cr, tone, 1.8);
        cairo_new_path(cr);
        cairo_move_to(cr, 6, 2);
        cairo_line_to(cr, 17, 2);
        cairo_arc(cr, 17, 6, 4, -std::numbers::pi / 2, 0);
        cairo_line_to(cr, 21, 12);
        cairo_arc(cr, 17, 12, 4, 0, std::numbers::pi / 2);
        cairo_line_to(cr, 10, 16);
        cairo_line_to(cr, 5.5, 20);
        cairo_line_to(cr, 6, 16);
        cairo_arc(cr, 6, 12, 4, std::numbers::pi / 2, std::numbers::pi);
        cairo_line_to(cr, 2, 6);
        cairo_arc(cr, 6, 6, 4, std::numbers::pi, 3 * std::numbers::pi / 2);
        cairo_close_path(cr);
        cairo_stroke(cr);
        for (const double x : { 7.5, 11.5, 15.5 })
            canvas.fillRoundedRect({ x - 1.1, 7.9, 2.2, 2.2 }, 1.1, CornerMask::all(), tone);
    });
    // The gift instructions' close cross (48 design pixels inside its tap area).
    write(folder, "detalis_windows_btn_close", { 16, 16 }, [](Canvas&, cairo_t* cr) {
        roundPen(cr, Color::fromRGB(0x999999), 1.8);
        cairo_move_to(cr, 2, 2);
        cairo_line_to(cr, 14, 14);
        cairo_move_to(cr, 14, 2);
        cairo_line_to(cr, 2, 14);
        cairo_stroke(cr);
    });
}

} // namespace artwork
