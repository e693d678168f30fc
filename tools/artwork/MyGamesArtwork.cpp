#include "tools/artwork/ArtworkKit.h"

#include <numbers>

namespace artwork {

// A named namespace of its own: the tool builds as one unit with the other areas' drawings.
namespace my_games_art {

constexpr double pi = std::numbers::pi;

void disc(cairo_t* cr, double x, double y, double r)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * pi);
}

void tick(cairo_t* cr, Color color, double size)
{
    roundPen(cr, color, size * 0.11);
    cairo_move_to(cr, size * 0.28, size * 0.52);
    cairo_line_to(cr, size * 0.44, size * 0.68);
    cairo_line_to(cr, size * 0.73, size * 0.36);
    cairo_stroke(cr);
}

// A choice mark 18 points across: an empty ring, or a filled disc with a tick.
void choiceMark(cairo_t* cr, bool chosen, Color ring, Color fill, Color tickColor)
{
    constexpr double size = 18;
    if (chosen) {
        setColor(cr, fill);
        disc(cr, size / 2, size / 2, size / 2 - 0.5);
        cairo_fill(cr);
        tick(cr, tickColor, size);
        return;
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    disc(cr, size / 2, size / 2, size / 2 - 1);
    cairo_fill(cr);
    roundPen(cr, ring, 1.4);
    disc(cr, size / 2, size / 2, size / 2 - 1);
    cairo_stroke(cr);
}

} // namespace my_games_art

void drawMyGamesArtwork(const Folders& folders)
{
    using namespace my_games_art;
    const auto& folder = folders.bundle;
    const Color dark = Color::fromRGB(0x222222);

    // The my-games bar's delete button: a dustbin.
    write(folder, "common_btn_delate", { 20, 20 }, [dark](Canvas&, cairo_t* cr) {
        roundPen(cr, dark, 1.6);
        cairo_move_to(cr, 3, 5);
        cairo_line_to(cr, 17, 5);
        cairo_move_to(cr, 7.5, 5);
        cairo_line_to(cr, 8, 2.5);
        cairo_line_to(cr, 12, 2.5);
        cairo_line_to(cr, 12.5, 5);
        cairo_move_to(cr, 4.8, 5);
        cairo_line_to(cr, 5.8, 17.5);
        cairo_line_to(cr, 14.2, 17.5);
        cairo_line_to(cr, 15.2, 5);
        cairo_move_to(cr, 8.3, 8.5);
        cairo_line_to(cr, 8.5, 14.5);
        cairo_move_to(cr, 11.7, 8.5);
        cairo_line_to(cr, 11.5, 14.5);
        cairo_stroke(cr);
    });

    // A game's choice mark in delete mode, over its icon's corner.
    write(folder, "downlaod_btn_normal", { 18, 18 }, [](Canvas&, cairo_t* cr) {
        choiceMark(cr, false, Color::fromRGB(0xBBBBBB), blue, Color::white());
    });
    write(folder, "downlaod_btn_selected", { 18, 18 }, [](Canvas&, cairo_t* cr) {
        choiceMark(cr, true, Color::fromRGB(0xBBBBBB), blue, Color::white());
    });

    // "全选" on the blue delete bar: a white ring, or a white disc with a blue tick.
    write(folder, "my_game_all_normal", { 18, 18 }, [](Canvas&, cairo_t* cr) {
        roundPen(cr, Color::white(), 1.4);
        disc(cr, 9, 9, 8);
        cairo_stroke(cr);
    });
    write(folder, "my_game_all_selected", { 18, 18 }, [](Canvas&, cairo_t* cr) {
        choiceMark(cr, true, Color::white(), Color::white(), blue);
    });
}

} // namespace artwork
