#include "tools/artwork/ArtworkKit.h"

#include <numbers>

namespace artwork {

namespace {

const Color dim = Color::fromRGB(0xB8BDC6);
const Color ink = Color::fromRGB(0x333333);

// A padlock in an 18-point square.
void padlock(cairo_t* cr, Color color)
{
    roundPen(cr, color, 1.8);
    cairo_arc(cr, 9, 7.5, 4, std::numbers::pi, 2 * std::numbers::pi);
    cairo_line_to(cr, 13, 9);
    cairo_move_to(cr, 5, 9);
    cairo_line_to(cr, 5, 7.5);
    cairo_stroke(cr);
    setColor(cr, color);
    cairo_new_path(cr);
    cairo_rectangle(cr, 2.5, 8.5, 13, 8.5);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_arc(cr, 9, 12, 1.4, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    cairo_rectangle(cr, 8.4, 12, 1.2, 2.8);
    cairo_fill(cr);
}

// An eye in an 18-point square: open, or shut with its lashes.
void eye(cairo_t* cr, Color color, bool open)
{
    roundPen(cr, color, 1.6);
    if (open) {
        cairo_move_to(cr, 1.5, 9);
        cairo_curve_to(cr, 5, 3, 13, 3, 16.5, 9);
        cairo_curve_to(cr, 13, 15, 5, 15, 1.5, 9);
        cairo_stroke(cr);
        setColor(cr, color);
        cairo_arc(cr, 9, 9, 2.6, 0, 2 * std::numbers::pi);
        cairo_fill(cr);
        return;
    }
    cairo_move_to(cr, 1.5, 7);
    cairo_curve_to(cr, 5, 12.5, 13, 12.5, 16.5, 7);
    cairo_stroke(cr);
    for (const double x : { 4.5, 9.0, 13.5 }) {
        cairo_move_to(cr, x, 11);
        cairo_line_to(cr, x + (x - 9) * 0.25, 13.8);
    }
    cairo_stroke(cr);
}

} // namespace

// The pictures of the login, registration, recovery, binding and real-name screens.
void drawAccountArtwork(const Folders& folders)
{
    const auto& folder = folders.bundle;

    // The login screens' close cross, top right.
    write(folder, "loading_btn_close", { 16, 16 }, [](Canvas&, cairo_t* cr) {
        roundPen(cr, ink, 2);
        cairo_move_to(cr, 2, 2);
        cairo_line_to(cr, 14, 14);
        cairo_move_to(cr, 14, 2);
        cairo_line_to(cr, 2, 14);
        cairo_stroke(cr);
    });

    // The row icons: grey while the row is empty, blue once it holds text.
    const Size icon { 18, 18 };
    write(folder, "loading_input_btn_account_n", icon, [](Canvas&, cairo_t* cr) { drawScaled(cr, { -1, -1, 20, 20 }, 25, [cr] { person(cr, dim); }); });
    write(folder, "loading_input_btn_account_s", icon, [](Canvas&, cairo_t* cr) { drawScaled(cr, { -1, -1, 20, 20 }, 25, [cr] { person(cr, blue); }); });
    write(folder, "set_input_ico_password_n", icon, [](Canvas&, cairo_t* cr) { padlock(cr, dim); });
    write(folder, "set_input_ico_password_s", icon, [](Canvas&, cairo_t* cr) { padlock(cr, blue); });

    // The password's eye: "_n" (selected) keeps it hidden, "_s" shows it.
    write(folder, "set_input_btn_see_n", icon, [](Canvas&, cairo_t* cr) { eye(cr, dim, false); });
    write(folder, "set_input_btn_see_s", icon, [](Canvas&, cairo_t* cr) { eye(cr, blue, true); });
}

} // namespace artwork
