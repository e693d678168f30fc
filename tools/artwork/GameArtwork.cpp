#include "tools/artwork/ArtworkKit.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iterator>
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

// A thumb raised, in a 14-point square: the like icon of a comment.
void thumbPath(cairo_t* cr)
{
    cairo_new_path(cr);
    cairo_rectangle(cr, 1.2, 6.2, 2.6, 6.4);
    cairo_move_to(cr, 5, 6.4);
    cairo_line_to(cr, 7.6, 1.6);
    cairo_curve_to(cr, 8.8, 1.2, 9.6, 2.2, 9.2, 3.6);
    cairo_line_to(cr, 8.6, 5.6);
    cairo_line_to(cr, 11.8, 5.6);
    cairo_curve_to(cr, 12.8, 5.6, 13.2, 6.4, 13, 7.2);
    cairo_line_to(cr, 11.8, 11.8);
    cairo_curve_to(cr, 11.6, 12.4, 11.2, 12.6, 10.6, 12.6);
    cairo_line_to(cr, 5, 12.6);
    cairo_close_path(cr);
}

// A speech bubble with its tail at the lower left, inside `box`.
void bubblePath(cairo_t* cr, Rect box)
{
    const double radius = box.height() * 0.22;
    const double bottom = box.maxY() - box.height() * 0.22;
    cairo_new_path(cr);
    cairo_move_to(cr, box.x() + radius, box.y());
    cairo_arc(cr, box.maxX() - radius, box.y() + radius, radius, -std::numbers::pi / 2, 0);
    cairo_arc(cr, box.maxX() - radius, bottom - radius, radius, 0, std::numbers::pi / 2);
    cairo_line_to(cr, box.x() + box.width() * 0.42, bottom);
    cairo_line_to(cr, box.x() + box.width() * 0.2, box.maxY());
    cairo_line_to(cr, box.x() + box.width() * 0.24, bottom);
    cairo_arc(cr, box.x() + radius, bottom - radius, radius, std::numbers::pi / 2, std::numbers::pi);
    cairo_arc(cr, box.x() + radius, box.y() + radius, radius, std::numbers::pi, 3 * std::numbers::pi / 2);
    cairo_close_path(cr);
}

// The comment sheet's close cross, its empty-list picture and the like and reply icons of a comment's
// foot; and the avatars of the demo server's commenters.
void drawCommentArtwork(const Folders& folders)
{
    const auto& folder = folders.bundle;
    const Color tone = Color::fromRGB(0x999999);
    write(folder, "sp_comment_btn_close", { 14, 14 }, [tone](Canvas&, cairo_t* cr) { cross(cr, tone, 1.6, { 2, 2, 10, 10 }); });
    write(folder, "sp_comment_btn_dzn", { 14, 14 }, [](Canvas&, cairo_t* cr) {
        thumbPath(cr);
        roundPen(cr, Color::fromRGB(0x8A8A8A), 1.1);
        cairo_stroke(cr);
    });
    write(folder, "sp_comment_btn_dzs", { 14, 14 }, [](Canvas&, cairo_t* cr) {
        thumbPath(cr);
        setColor(cr, Color::fromRGB(0xFF5A4E));
        cairo_fill(cr);
    });
    write(folder, "sp_comment_btn__pl", { 14, 14 }, [](Canvas& canvas, cairo_t* cr) {
        bubblePath(cr, { 1.2, 1.6, 11.6, 11 });
        roundPen(cr, Color::fromRGB(0x8A8A8A), 1.1);
        cairo_stroke(cr);
        for (const double x : { 4.4, 7.0, 9.6 })
            canvas.fillRoundedRect({ x - 0.7, 5.4, 1.4, 1.4 }, 0.7, CornerMask::all(), Color::fromRGB(0x8A8A8A));
    });
    // No comments yet: a pale bubble with a sofa's worth of room, waiting for the first word.
    write(folder, "sp_comment_kong", { 120, 120 }, [](Canvas& canvas, cairo_t* cr) {
        canvas.fillRoundedRect({ 14, 100, 92, 8 }, 4, CornerMask::all(), Color::fromRGB(0xF2F4F7));
        bubblePath(cr, { 22, 22, 76, 62 });
        setColor(cr, Color::fromRGB(0xE8F1FE));
        cairo_fill_preserve(cr);
        roundPen(cr, Color::fromRGB(0xA9CBFB), 2.4);
        cairo_stroke(cr);
        for (const double x : { 44.0, 60.0, 76.0 })
            canvas.fillRoundedRect({ x - 4, 44, 8, 8 }, 4, CornerMask::all(), Color::fromRGB(0x8DB9F9));
        text(canvas, "?", { 84, 8, 24, 24 }, 18, Color::fromRGB(0xA9CBFB));
    });

    // The commenters of the demo server: a round face in a colour of their own.
    const std::uint32_t tints[] = { 0xFFB74D, 0x81C784, 0x64B5F6, 0xF06292, 0x9575CD, 0x4DB6AC };
    const auto avatars = folders.serverImages / "comments";
    std::filesystem::create_directories(avatars);
    for (std::size_t index = 0; index < std::size(tints); ++index) {
        const Color tint = Color::fromRGB(tints[index]);
        writePixels(avatars, "avatar-" + std::to_string(index + 1) + ".png", { 120, 120 }, [tint](Canvas& canvas, cairo_t* cr) {
            canvas.clipToRoundedRect({ 0, 0, 120, 120 }, 60);
            canvas.fillRect({ 0, 0, 120, 120 }, tint.withAlpha(0.35));
            drawScaled(cr, { 18, 24, 84, 84 }, 25, [cr, tint] { person(cr, tint); });
        });
    }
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
    write(folder, "detalis_windows_btn_close", { 16, 16 },
        [](Canvas&, cairo_t* cr) { cross(cr, Color::fromRGB(0x999999), 1.8, { 2, 2, 12, 12 }); });
    drawCommentArtwork(folders);
}

} // namespace artwork
