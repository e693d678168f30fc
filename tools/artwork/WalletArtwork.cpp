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

    // The withdrawal methods: a blue tile for Alipay, a green one for WeChat, each with its first letter.
    const struct {
        const char* name;
        unsigned colour;
        const char* letter;
    } methods[] = { { "ico_alipay", 0x1677FF, "支" }, { "ico_wechat", 0x07C160, "微" } };
    for (const auto& method : methods) {
        write(folder, method.name, { 24, 24 }, [&method](Canvas& canvas, cairo_t*) {
            canvas.fillRoundedRect({ 0, 0, 24, 24 }, 5, CornerMask::all(), Color::fromRGB(method.colour));
            text(canvas, method.letter, { 0, 3, 24, 18 }, 14, Color::fromRGB(0xFFFFFF));
        });
    }
}

} // namespace artwork
