#include "tools/artwork/ArtworkKit.h"

namespace artwork {

// The pictures of balance, withdrawals, bills, coupons and the VIP table.
void drawWalletArtwork(const Folders& folders)
{
    const auto& folder = folders.bundle;

    // A coupon ticket: an orange face for the value, name and button, a pale foot for the scope,
    // the two parted by a dashed tear line between half-round notches.
    write(folder, "coupons_bg_use", { 340, 109 }, [](Canvas& canvas, cairo_t* cr) {
        const double tear = 72;
        canvas.fillLinearGradient({ 0, 0, 340, tear }, 8, CornerMask::top(),
            LinearGradient { { Color::fromRGB(0xFFA544), Color::fromRGB(0xFF6F2E) }, {}, { 0, 0 }, { 1, 1 } });
        canvas.fillRoundedRect({ 0, tear, 340, 109 - tear }, 8, CornerMask::bottom(), Color::fromRGB(0xFFF6EE));
        canvas.strokeRoundedBorder({ 0.5, 0.5, 339, 108 }, 8, CornerMask::all(), Color::fromRGB(0xFFD2B0), 1);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        for (const double x : { 0.0, 340.0 }) {
            cairo_arc(cr, x, tear, 6, 0, 2 * 3.14159265358979);
            cairo_fill(cr);
        }
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        const double dash[] = { 4, 3 };
        cairo_set_dash(cr, dash, 2, 0);
        setColor(cr, Color::fromRGB(0xFFC69A));
        cairo_set_line_width(cr, 1);
        cairo_move_to(cr, 10, tear + 0.5);
        cairo_line_to(cr, 330, tear + 0.5);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
    });
}

} // namespace artwork
