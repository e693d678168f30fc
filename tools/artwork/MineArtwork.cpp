/*
 * Paints a set of app pictures with cairo: backgrounds, badges, arrows and a row of square icon
 * tiles. drawMineArtwork hands write or writePixels a name, a size and a callback, and the
 * callback does the painting. The helpers split the work: circle and roundedRect only add outlines
 * to the path, the gradient functions only set the source colour, and the caller decides when to
 * fill. Glyph functions do paint, in a 25-unit square, so that tile can fit them into its own
 * layout. What they share is the cairo context, whose colour, path, fill rule and clip carry over
 * from one step to the next.
 */
#include "tools/artwork/ArtworkKit.h"

#include <cmath>
#include <numbers>

namespace artwork {

// A named namespace of its own: the tool builds as one unit with the other areas' drawings.
namespace mine_art {

constexpr double pi = std::numbers::pi;

const Color gold = Color::fromRGB(0xE9B15B);
const Color deepGold = Color::fromRGB(0x75440E);
const Color cream = Color::fromRGB(0xFFF1D6);

// Adds an outline only, so that several circles can go into one fill. The new sub path matters:
// cairo_arc otherwise joins the current point to the arc's start with a straight line, which would
// show up between neighbouring shapes.
void circle(cairo_t* cr, double x, double y, double r)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * pi);
}

// Only the corners are drawn explicitly. Each cairo_arc first adds a line from the end of the
// previous one, and those lines are the top, right, bottom and left edges. The order must
// therefore stay clockwise from the top right. The radius should be at most half the shorter side,
// or the corner arcs overlap.
void roundedRect(cairo_t* cr, double x, double y, double width, double height, double r)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + width - r, y + r, r, -pi / 2, 0);
    cairo_arc(cr, x + width - r, y + height - r, r, 0, pi / 2);
    cairo_arc(cr, x + r, y + height - r, r, pi / 2, pi);
    cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

// Sets the source without painting, so a path has to be filled afterwards. The gradient runs from
// y 0 to the given height in the coordinates in force at this call, not relative to the shape that
// is filled later.
void verticalGradient(cairo_t* cr, double height, Color top, Color bottom)
{
    cairo_pattern_t* pattern = cairo_pattern_create_linear(0, 0, 0, height);
    cairo_pattern_add_color_stop_rgba(pattern, 0, top.red, top.green, top.blue, top.alpha);
    cairo_pattern_add_color_stop_rgba(pattern, 1, bottom.red, bottom.green, bottom.blue, bottom.alpha);
    cairo_set_source(cr, pattern);
    // The context holds its own reference once the source is set, so this gives up only the local
    // one and the gradient stays usable for the coming fill.
    cairo_pattern_destroy(pattern);
}

// Works like verticalGradient, but along x from 0 to the given width; callers pass the picture's
// width so that the colours span it exactly.
void horizontalGradient(cairo_t* cr, double width, Color left, Color right)
{
    cairo_pattern_t* pattern = cairo_pattern_create_linear(0, 0, width, 0);
    cairo_pattern_add_color_stop_rgba(pattern, 0, left.red, left.green, left.blue, left.alpha);
    cairo_pattern_add_color_stop_rgba(pattern, 1, right.red, right.green, right.blue, right.alpha);
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
}

// A crown in a 25-point square.
void crown(cairo_t* cr, Color color)
{
    setColor(cr, color);
    cairo_move_to(cr, 3, 8);
    cairo_line_to(cr, 8, 13);
    cairo_line_to(cr, 12.5, 5);
    cairo_line_to(cr, 17, 13);
    cairo_line_to(cr, 22, 8);
    cairo_line_to(cr, 20, 19);
    cairo_line_to(cr, 5, 19);
    cairo_close_path(cr);
    cairo_fill(cr);
    // The base bar starts at 20.5, leaving a gap of 1.5 under the crown's body. As the two parts
    // never overlap, a translucent colour, as used on the member card, stays even across both.
    cairo_rectangle(cr, 5, 20.5, 15, 2.2);
    cairo_fill(cr);
}

// The grid's icons: a glyph in a 25-point square on a soft tile of its own colour.
using Glyph = void (*)(cairo_t*, Color);

void ticket(cairo_t* cr, Color color)
{
    setColor(cr, color);
    cairo_new_path(cr);
    roundedRect(cr, 2, 6, 21, 13, 2.5);
    circle(cr, 2, 12.5, 2.6);
    circle(cr, 23, 12.5, 2.6);
    // With the even-odd rule, an area covered by both the rectangle and a circle counts as
    // outside. The circles sit on the rectangle's side edges, so they cut notches into it, at x 2
    // to 4.6 on the left and 20.4 to 23 on the right.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
    // The fill rule is part of the context's state and would also apply to later fills, so the
    // default is put back at once.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    roundPen(cr, Color::white(), 1.6);
    cairo_move_to(cr, 9.5, 9);
    cairo_line_to(cr, 12.5, 12.5);
    cairo_line_to(cr, 15.5, 9);
    cairo_move_to(cr, 12.5, 12.5);
    cairo_line_to(cr, 12.5, 16.5);
    cairo_move_to(cr, 10, 13.5);
    cairo_line_to(cr, 15, 13.5);
    cairo_stroke(cr);
}

void invite(cairo_t* cr, Color color)
{
    setColor(cr, color);
    circle(cr, 10, 8, 4.2);
    cairo_fill(cr);
    cairo_new_path(cr);
    // In cairo y grows downwards, so angles from pi to 2 pi trace the upper half of the circle.
    // Here that gives shoulders from y 13.5 to 21, leaving a gap of 1.3 below the head, which ends
    // at 12.2.
    cairo_arc(cr, 10, 21, 7.5, pi, 2 * pi);
    cairo_close_path(cr);
    cairo_fill(cr);
    roundPen(cr, color, 2.2);
    cairo_move_to(cr, 20, 7);
    cairo_line_to(cr, 20, 15);
    cairo_move_to(cr, 16, 11);
    cairo_line_to(cr, 24, 11);
    cairo_stroke(cr);
}

void trophy(cairo_t* cr, Color color)
{
    setColor(cr, color);
    cairo_move_to(cr, 7, 4);
    cairo_line_to(cr, 18, 4);
    cairo_curve_to(cr, 18, 12, 16, 15, 12.5, 15);
    cairo_curve_to(cr, 9, 15, 7, 12, 7, 4);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_rectangle(cr, 11.3, 14, 2.4, 4.5);
    cairo_rectangle(cr, 8, 18.5, 9, 2.6);
    cairo_fill(cr);
    roundPen(cr, color, 1.6);
    cairo_arc(cr, 7, 8, 3, pi / 2, 3 * pi / 2);
    // Each handle is stroked before the next is begun; in one path, the second arc would be tied
    // to the end of the first by a line across the cup.
    cairo_stroke(cr);
    // The right handle has to bulge outwards, through angle 0. A plain cairo_arc with these angles
    // would raise the end to 3 pi / 2 and go round through the left side instead.
    cairo_arc_negative(cr, 18, 8, 3, pi / 2, -pi / 2);
    cairo_stroke(cr);
}

void people(cairo_t* cr, Color color)
{
    setColor(cr, color);
    circle(cr, 9, 8.5, 3.8);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 9, 20.5, 6.8, pi, 2 * pi);
    cairo_close_path(cr);
    cairo_fill(cr);
    // The second figure is the same colour at 60 percent. Its shoulders overlap the first figure's
    // between x 11.7 and 15.8, but an opaque colour covered by a lighter layer of itself does not
    // change, so no seam appears there.
    setColor(cr, color.withAlpha(0.6));
    circle(cr, 17, 7.5, 3.2);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 17.5, 18.5, 5.8, pi, 2 * pi);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void coin(cairo_t* cr, Color color)
{
    setColor(cr, color);
    circle(cr, 12.5, 12.5, 9.5);
    cairo_fill(cr);
    // The mark consists of separate strokes: each move_to begins a new one, and the single stroke
    // call at the end paints them together over the disc.
    roundPen(cr, Color::white(), 1.7);
    cairo_move_to(cr, 9, 7.5);
    cairo_line_to(cr, 12.5, 11.5);
    cairo_line_to(cr, 16, 7.5);
    cairo_move_to(cr, 12.5, 11.5);
    cairo_line_to(cr, 12.5, 17.5);
    cairo_move_to(cr, 9.5, 12.5);
    cairo_line_to(cr, 15.5, 12.5);
    cairo_move_to(cr, 9.5, 15);
    cairo_line_to(cr, 15.5, 15);
    cairo_stroke(cr);
}

void bubble(cairo_t* cr, Color color)
{
    setColor(cr, color);
    cairo_new_path(cr);
    roundedRect(cr, 3, 4, 19, 14, 4);
    cairo_fill(cr);
    // The tail starts at y 17, one unit above the body's lower edge at 18, so that the two fills
    // overlap and leave no hairline between them.
    cairo_move_to(cr, 7, 17);
    cairo_line_to(cr, 6, 22);
    cairo_line_to(cr, 12, 17);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    for (const double x : { 8.0, 12.5, 17.0 })
        circle(cr, x, 11, 1.4);
    cairo_fill(cr);
}

void headset(cairo_t* cr, Color color)
{
    roundPen(cr, color, 2.2);
    cairo_arc(cr, 12.5, 13, 8, pi, 2 * pi);
    cairo_stroke(cr);
    setColor(cr, color);
    cairo_new_path(cr);
    // The ear pieces begin at y 12, above the ends of the headband at y 13, and so cover them: the
    // band ends at x 4.5 and 20.5, inside the pieces at 3 to 8 and 17 to 22.
    roundedRect(cr, 3, 12, 5, 8, 2);
    roundedRect(cr, 17, 12, 5, 8, 2);
    cairo_fill(cr);
    roundPen(cr, color, 1.6);
    cairo_move_to(cr, 19.5, 20);
    cairo_curve_to(cr, 19.5, 23, 16, 23, 13.5, 23);
    cairo_stroke(cr);
}

// Wraps the kit's drawing so that the tile list can name it like the local glyphs; it has to fit
// the same 25-unit square.
void pad(cairo_t* cr, Color color)
{
    gamepad(cr, color);
}

void gift(cairo_t* cr, Color color)
{
    giftBox(cr, color);
}

void bill(cairo_t* cr, Color color)
{
    setColor(cr, color);
    cairo_move_to(cr, 5, 3);
    cairo_line_to(cr, 20, 3);
    cairo_line_to(cr, 20, 22);
    // Cuts the torn lower edge from right to left. A tooth is 3 wide, so five of them cover the
    // width of 15: the first goes to (18.5, 20) and (17, 22), the last to (6.5, 20) and (5, 22).
    // Ending exactly at x 5 lets the closing line form an upright left edge. Changing the width
    // means changing the tooth count or size as well.
    for (int tooth = 0; tooth < 5; ++tooth) {
        cairo_line_to(cr, 20 - 1.5 - tooth * 3, 20);
        cairo_line_to(cr, 20 - 3 - tooth * 3, 22);
    }
    cairo_close_path(cr);
    cairo_fill(cr);
    roundPen(cr, Color::white(), 1.6);
    for (const double y : { 8.0, 12.0, 16.0 }) {
        cairo_move_to(cr, 8.5, y);
        // The last row is shorter than the others. Comparing doubles for equality works here
        // because y holds the very literal from the list, with no arithmetic in between.
        cairo_line_to(cr, y == 16.0 ? 13.0 : 16.5, y);
    }
    cairo_stroke(cr);
}

void feedback(cairo_t* cr, Color color)
{
    setColor(cr, color);
    cairo_new_path(cr);
    roundedRect(cr, 3, 3, 19, 17, 4);
    cairo_fill(cr);
    // As with the bubble, the tail reaches one unit into the body, from y 19 against a lower edge
    // at 20, so that both fills join.
    cairo_move_to(cr, 16, 19);
    cairo_line_to(cr, 20, 23);
    cairo_line_to(cr, 20, 19);
    cairo_close_path(cr);
    cairo_fill(cr);
    roundPen(cr, Color::white(), 2.2);
    cairo_move_to(cr, 12.5, 7);
    cairo_line_to(cr, 12.5, 12.5);
    cairo_stroke(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    circle(cr, 12.5, 16, 1.3);
    cairo_fill(cr);
}

// The background is the glyph's colour at 13 percent, so one colour argument tints the whole tile.
// The 25-unit glyph goes into a 24-point square with 6.5 points free at either side, 6 above and 7
// below. The callback copies the colour and the function pointer, so it does not depend on this
// function's arguments.
void tile(const std::filesystem::path& folder, const std::string& name, Color color, Glyph glyph)
{
    write(folder, name, { 37, 37 }, [color, glyph](Canvas& canvas, cairo_t* cr) {
        canvas.fillRoundedRect({ 0, 0, 37, 37 }, 11, CornerMask::all(), color.withAlpha(0.13));
        drawScaled(cr, { 6.5, 6, 24, 24 }, 25, [cr, color, glyph] { glyph(cr, color); });
    });
}

// A person's bust, white on a soft blue disc: the avatar without a picture.
void headPlaceholder(cairo_t* cr, double size)
{
    setColor(cr, Color::fromRGB(0xD7E6FB));
    circle(cr, size / 2, size / 2, size / 2);
    cairo_fill(cr);
    // A clip can only be narrowed, not widened again, so the state is saved here and restored at
    // the end; without that, later drawing would stay confined to the disc.
    cairo_save(cr);
    circle(cr, size / 2, size / 2, size / 2);
    cairo_clip(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    circle(cr, size / 2, size * 0.4, size * 0.18);
    cairo_fill(cr);
    // The shoulders are meant to run past the disc and be cut by the clip. At size 58 their arc is
    // centred at y 56.84 with radius 19.72, so it peaks at 37.12, just under the head's lower edge
    // at 33.64.
    cairo_arc(cr, size / 2, size * 0.98, size * 0.34, pi, 2 * pi);
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace mine_art

// The pictures of the mine tab, messages, settings, address and my games.
void drawMineArtwork(const Folders& folders)
{
    using namespace mine_art;
    const auto& folder = folders.bundle;

    // The header behind the avatar row: blue with light circles, under the status bar.
    write(folder, "me_bg", { 375, 178 }, [](Canvas&, cairo_t* cr) {
        verticalGradient(cr, 178, Color::fromRGB(0x2089FE), Color::fromRGB(0x5AB0FF));
        cairo_rectangle(cr, 0, 0, 375, 178);
        cairo_fill(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.08);
        // This circle reaches x 420 and y -60, past the picture's edges, which leaves only a part
        // of it visible. It is filled apart from the next two because its opacity differs.
        circle(cr, 330, 30, 90);
        cairo_fill(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.06);
        circle(cr, 40, 170, 70);
        circle(cr, 250, 160, 40);
        cairo_fill(cr);
    });

    write(folder, "my_img_head", { 58, 58 }, [](Canvas&, cairo_t* cr) { headPlaceholder(cr, 58); });

    // The account settings rows' arrow: a grey chevron pointing right.
    write(folder, "common_btn_xiala", { 7, 12 }, [](Canvas&, cairo_t* cr) {
        roundPen(cr, Color::fromRGB(0xBBBBBB), 1.5);
        cairo_move_to(cr, 1.5, 1.5);
        cairo_line_to(cr, 5.5, 6);
        cairo_line_to(cr, 1.5, 10.5);
        cairo_stroke(cr);
    });

    // The photo the demo tour picks as an avatar: a landscape, wider than high, so that the picker's
    // square crop shows.
    writePixels(folders.demoPictures, "demo-avatar.png", { 600, 400 }, [](Canvas&, cairo_t* cr) {
        verticalGradient(cr, 400, Color::fromRGB(0x7FC4FF), Color::fromRGB(0xFFE3B3));
        cairo_rectangle(cr, 0, 0, 600, 400);
        cairo_fill(cr);
        setColor(cr, Color::fromRGB(0xFFB03A));
        // The sun sits on the middle line and the two peaks at x 170 and 430, so a centred 400 by
        // 400 crop, which keeps x 100 to 500, still holds the whole motif.
        circle(cr, 300, 150, 60);
        cairo_fill(cr);
        setColor(cr, Color::fromRGB(0x3C8D5A));
        cairo_move_to(cr, 0, 400);
        cairo_line_to(cr, 170, 220);
        cairo_line_to(cr, 300, 330);
        cairo_line_to(cr, 430, 200);
        cairo_line_to(cr, 600, 400);
        cairo_close_path(cr);
        cairo_fill(cr);
    });

    // The settings row's mark at its right: a white chevron.
    write(folder, "my_btn_set", { 10, 17 }, [](Canvas&, cairo_t* cr) {
        roundPen(cr, Color::white(), 2);
        cairo_move_to(cr, 2.5, 2.5);
        cairo_line_to(cr, 8, 8.5);
        cairo_line_to(cr, 2.5, 14.5);
        cairo_stroke(cr);
    });

    // The member card's icon after the nickname.
    write(folder, "mcard_top_img", { 24, 24 }, [](Canvas& canvas, cairo_t* cr) {
        canvas.fillRoundedRect({ 1, 4, 22, 16 }, 3, CornerMask::all(), gold);
        drawScaled(cr, { 6, 6, 12, 12 }, 25, [cr] { crown(cr, Color::white()); });
    });

    // The VIP badge: grey at level 0, golden above it; the level is lettered over its upper part, a
    // small wing underlines it.
    const auto badge = [](Color from, Color to) {
        // Returns the painting callback for one colour pair. The colours must be copied into it,
        // because from and to are gone by the time the callback runs.
        return [from, to](Canvas&, cairo_t* cr) {
            horizontalGradient(cr, 21, from, to);
            roundedRect(cr, 0.5, 0.5, 20, 16.5, 4);
            cairo_fill(cr);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
            // The wing's upper line dips to 14.2 in the middle and its lower line to 15.5, so it
            // is 1.3 thick there and runs out to points at both ends.
            cairo_move_to(cr, 4, 13);
            cairo_line_to(cr, 10.5, 15.5);
            cairo_line_to(cr, 17, 13);
            cairo_line_to(cr, 10.5, 14.2);
            cairo_close_path(cr);
            cairo_fill(cr);
        };
    };
    write(folder, "icon_vip_0", { 21, 17.5 }, badge(Color::fromRGB(0xE4E4E4), Color::fromRGB(0xCACACA)));
    write(folder, "icon_vip_ios", { 21, 17.5 }, badge(Color::fromRGB(0xF6C86B), Color::fromRGB(0xE09A2F)));

    // The VIP strip in the balance card: a cream band, its left part deeper, with a crown and an arrow.
    write(folder, "vip_line_bgImg", { 238, 24 }, [](Canvas& canvas, cairo_t*) {
        canvas.fillRoundedRect({ 0, 0, 238, 24 }, 12, CornerMask::all(), cream);
    });
    write(folder, "vip_line_left_bgImg", { 71, 24 }, [](Canvas&, cairo_t* cr) {
        horizontalGradient(cr, 71, Color::fromRGB(0xF9D89A), Color::fromRGB(0xF2C36E));
        cairo_move_to(cr, 12, 0);
        cairo_line_to(cr, 71, 0);
        cairo_line_to(cr, 63, 24);
        cairo_line_to(cr, 12, 24);
        // Forms the round left end, from (12, 24) through (0, 12) up to (12, 0). It starts where
        // the last line ended, and its radius of 12 equals the full band's, so the two outlines
        // coincide when laid over each other.
        cairo_arc(cr, 12, 12, 12, pi / 2, 3 * pi / 2);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
    write(folder, "icon-huiyuan", { 16, 14 }, [](Canvas&, cairo_t* cr) {
        // The square is moved up by one point so that the crown fits a picture only 14 high.
        // Scaled by 16 / 25, its foot at 22.7 lands at about 14.5, and the shift brings that to
        // 13.5.
        drawScaled(cr, { 0, -1, 16, 16 }, 25, [cr] { crown(cr, deepGold); });
    });
    write(folder, "vip-right", { 6, 10 }, [](Canvas&, cairo_t* cr) {
        roundPen(cr, deepGold, 1.5);
        cairo_move_to(cr, 1.5, 1.5);
        cairo_line_to(cr, 4.5, 5);
        cairo_line_to(cr, 1.5, 8.5);
        cairo_stroke(cr);
    });

    // The member-card panel at the foot of the header: a golden card with a faint crown.
    write(folder, "my_card_bg", { 313, 60 }, [](Canvas&, cairo_t* cr) {
        horizontalGradient(cr, 313, Color::fromRGB(0xFBE3B4), Color::fromRGB(0xF1C476));
        // The card is drawn 70 high in a picture of 60, so the lower rounded corners fall outside
        // and the bottom edge comes out straight and square.
        roundedRect(cr, 0, 0, 313, 70, 10);
        cairo_fill(cr);
        cairo_save(cr);
        cairo_translate(cr, 170, 4);
        drawScaled(cr, { 0, 0, 52, 52 }, 25, [cr] { crown(cr, Color::white().withAlpha(0.35)); });
        cairo_restore(cr);
    });

    // The account closure's confirmation: a pale accent disc holding a person with a minus badge.
    write(folder, "home_logout_btn", { 66, 66 }, [](Canvas&, cairo_t* cr) {
        const Color accent = Color::fromRGB(0x21B1EB);
        setColor(cr, accent.withAlpha(0.15));
        circle(cr, 33, 33, 32);
        cairo_fill(cr);
        // The inner disc lies on top of the outer one, so their opacities combine: 1 - 0.85 * 0.7
        // gives about 0.4 in the middle against 0.15 at the rim.
        setColor(cr, accent.withAlpha(0.3));
        circle(cr, 33, 33, 25);
        cairo_fill(cr);
        drawScaled(cr, { 15, 13, 36, 36 }, 25, [cr, accent] { person(cr, accent); });
        // A white disc 1.5 larger in radius than the red one goes underneath it, which leaves a
        // white rim separating the badge from the person.
        setColor(cr, Color::white());
        circle(cr, 45, 44, 9);
        cairo_fill(cr);
        setColor(cr, Color::fromRGB(0xFF5A5A));
        circle(cr, 45, 44, 7.5);
        cairo_fill(cr);
        roundPen(cr, Color::white(), 2.2);
        cairo_move_to(cr, 41, 44);
        cairo_line_to(cr, 49, 44);
        cairo_stroke(cr);
    });

    // The grid's eleven entries.
    tile(folder, "my_ico_conpouns", Color::fromRGB(0xFF6B4A), ticket);
    tile(folder, "my_ico_invite", Color::fromRGB(0x2089FE), invite);
    tile(folder, "my_ico_prize", Color::fromRGB(0xF5A623), trophy);
    tile(folder, "my_enter_ico_account", Color::fromRGB(0x7B61FF), people);
    tile(folder, "my_enter_ico_back", Color::fromRGB(0xE8A317), coin);
    tile(folder, "my_enter_ico_xiaoxi", Color::fromRGB(0x2FB6A8), bubble);
    tile(folder, "my_enter_ico_kefu", Color::fromRGB(0x3C8CE7), headset);
    tile(folder, "my_ico_game", Color::fromRGB(0x4C6EF5), pad);
    tile(folder, "my_ico_gift", Color::fromRGB(0xFF7B34), gift);
    tile(folder, "my_ico_bill", Color::fromRGB(0x20A464), bill);
    tile(folder, "my_ico_beedback", Color::fromRGB(0xE0557A), feedback);
}

} // namespace artwork
