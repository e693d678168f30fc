#include "tools/artwork/ArtworkKit.h"

#include <cstdint>
#include <functional>
#include <numbers>
#include <string>
#include <tuple>
#include <utility>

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

// The outline of a rectangle with round corners, as a path to stroke.
void roundedRectangle(cairo_t* cr, double x, double y, double width, double height, double radius)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + width - radius, y + radius, radius, -std::numbers::pi / 2, 0);
    cairo_arc(cr, x + width - radius, y + height - radius, radius, 0, std::numbers::pi / 2);
    cairo_arc(cr, x + radius, y + height - radius, radius, std::numbers::pi / 2, std::numbers::pi);
    cairo_arc(cr, x + radius, y + radius, radius, std::numbers::pi, 3 * std::numbers::pi / 2);
    cairo_close_path(cr);
}

// A phone in an 18-point square.
void phone(cairo_t* cr, Color color)
{
    roundPen(cr, color, 1.6);
    const double x = 4.5, y = 1.5, width = 9, height = 15, radius = 2;
    roundedRectangle(cr, x, y, width, height, radius);
    cairo_stroke(cr);
    setColor(cr, color);
    cairo_arc(cr, 9, 13.6, 1, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
}

// A shield with a tick in an 18-point square.
void shield(cairo_t* cr, Color color)
{
    roundPen(cr, color, 1.6);
    cairo_move_to(cr, 9, 1.5);
    cairo_line_to(cr, 15.5, 4);
    cairo_curve_to(cr, 15.5, 10, 13, 14.5, 9, 16.5);
    cairo_curve_to(cr, 5, 14.5, 2.5, 10, 2.5, 4);
    cairo_close_path(cr);
    cairo_stroke(cr);
    cairo_move_to(cr, 6, 8.8);
    cairo_line_to(cr, 8.3, 11);
    cairo_line_to(cr, 12.2, 6.8);
    cairo_stroke(cr);
}

// An identity card: a rounded card with a face on the left and two lines of text on the right.
void idCard(cairo_t* cr, Color color)
{
    roundPen(cr, color, 1.5);
    const double x = 1.5, y = 3.5, width = 15, height = 11, radius = 2;
    roundedRectangle(cr, x, y, width, height, radius);
    cairo_stroke(cr);
    cairo_arc(cr, 6, 8, 1.6, 0, 2 * std::numbers::pi);
    cairo_stroke(cr);
    cairo_move_to(cr, 3.8, 12);
    cairo_curve_to(cr, 4.3, 10.4, 7.7, 10.4, 8.2, 12);
    cairo_stroke(cr);
    for (const double lineY : { 7.5, 10.5 }) {
        cairo_move_to(cr, 10.5, lineY);
        cairo_line_to(cr, 14, lineY);
    }
    cairo_stroke(cr);
}

// A round badge of one of the other ways in, 44 points across.
void wayBadge(cairo_t* cr, Color tint, const std::function<void()>& drawMark)
{
    setColor(cr, tint);
    cairo_arc(cr, 22, 22, 22, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    drawMark();
}

// Two speech bubbles, white, inside a 44-point badge.
void bubbles(cairo_t* cr)
{
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_save(cr);
    cairo_translate(cr, 18, 19);
    cairo_scale(cr, 1.25, 1);
    cairo_arc(cr, 0, 0, 8, 0, 2 * std::numbers::pi);
    cairo_restore(cr);
    cairo_fill(cr);
    cairo_move_to(cr, 12, 24);
    cairo_line_to(cr, 10, 29);
    cairo_line_to(cr, 17, 26);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_save(cr);
    cairo_translate(cr, 28, 26);
    cairo_scale(cr, 1.2, 1);
    cairo_arc(cr, 0, 0, 6.5, 0, 2 * std::numbers::pi);
    cairo_restore(cr);
    cairo_fill(cr);
    const Color green = Color::fromRGB(0x07C160);
    setColor(cr, green);
    for (const auto& [x, y] : { std::pair { 15.0, 18.0 }, std::pair { 21.0, 18.0 } }) {
        cairo_arc(cr, x, y, 1.3, 0, 2 * std::numbers::pi);
        cairo_fill(cr);
    }
}

// A small generator, so that a picture's noise is the same on every run.
struct Noise {
    std::uint32_t state;
    double next()
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / static_cast<double>(1u << 24);
    }
};

// A captcha picture of the demo server, 300 x 100 pixels: its answer's four characters, each turned
// and coloured its own way, over lines and dots that make a machine's reading harder.
void captchaPicture(Canvas& canvas, cairo_t* cr, const std::string& answer)
{
    Noise noise { static_cast<std::uint32_t>(std::hash<std::string> {}(answer)) };
    canvas.fillRect({ 0, 0, 300, 100 }, Color::fromRGB(0xEEF3FA));
    const Color inks[] = { Color::fromRGB(0x2F5D9E), Color::fromRGB(0xB0413E), Color::fromRGB(0x2E7D4F), Color::fromRGB(0x7A4BA8) };
    for (int line = 0; line < 6; ++line) {
        const Color stroke = inks[line % 4];
        cairo_set_source_rgba(cr, stroke.red, stroke.green, stroke.blue, 0.35);
        cairo_set_line_width(cr, 1.5 + noise.next() * 1.5);
        cairo_move_to(cr, noise.next() * 40, noise.next() * 100);
        cairo_curve_to(cr, 80 + noise.next() * 60, noise.next() * 100, 160 + noise.next() * 60, noise.next() * 100, 260 + noise.next() * 40,
            noise.next() * 100);
        cairo_stroke(cr);
    }
    for (int dot = 0; dot < 90; ++dot) {
        const Color fill = inks[dot % 4];
        cairo_set_source_rgba(cr, fill.red, fill.green, fill.blue, 0.45);
        cairo_arc(cr, noise.next() * 300, noise.next() * 100, 1 + noise.next() * 1.2, 0, 2 * std::numbers::pi);
        cairo_fill(cr);
    }
    for (std::size_t index = 0; index < answer.size(); ++index) {
        const double centreX = 45 + 70 * static_cast<double>(index);
        cairo_save(cr);
        cairo_translate(cr, centreX, 50);
        cairo_rotate(cr, (noise.next() - 0.5) * 0.7);
        cairo_translate(cr, -centreX, -50);
        text(canvas, answer.substr(index, 1), { centreX - 35, 8 + noise.next() * 10, 70, 80 }, 64, inks[index % 4]);
        cairo_restore(cr);
    }
}

// An envelope in an 18-point square.
void envelope(cairo_t* cr, Color color)
{
    roundPen(cr, color, 1.6);
    cairo_rectangle(cr, 2, 4, 14, 10.5);
    cairo_move_to(cr, 2.5, 4.8);
    cairo_line_to(cr, 9, 10);
    cairo_line_to(cr, 15.5, 4.8);
    cairo_stroke(cr);
}

// An identity card in an 18-point square, its face filled: a face on the left, lines on the right.
void filledIdCard(cairo_t* cr, Color color)
{
    roundPen(cr, color, 1.5);
    cairo_rectangle(cr, 1.5, 3.5, 15, 11);
    cairo_stroke(cr);
    setColor(cr, color);
    cairo_arc(cr, 6, 7.8, 1.7, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    cairo_arc(cr, 6, 12.6, 2.8, std::numbers::pi, 2 * std::numbers::pi);
    cairo_fill(cr);
    roundPen(cr, color, 1.3);
    for (const double y : { 7.0, 10.0, 12.5 }) {
        cairo_move_to(cr, 10, y);
        cairo_line_to(cr, 14.5, y);
    }
    cairo_stroke(cr);
}

// A large round mark with a tick, ringed by a few sparks: the centre of the success pictures, which
// are 100 by 73 points.
void tickMedal(cairo_t* cr, Color color)
{
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, 0.15);
    cairo_arc(cr, 50, 36.5, 34, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    setColor(cr, color);
    cairo_arc(cr, 50, 36.5, 25, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    roundPen(cr, Color::white(), 5);
    cairo_move_to(cr, 38.5, 37);
    cairo_line_to(cr, 46.5, 45);
    cairo_line_to(cr, 62, 29);
    cairo_stroke(cr);
    setColor(cr, color);
    for (const auto& [x, y, r] : { std::tuple { 10.0, 18.0, 2.5 }, std::tuple { 90.0, 14.0, 2.0 }, std::tuple { 14.0, 60.0, 1.8 },
             std::tuple { 88.0, 58.0, 2.8 } }) {
        cairo_arc(cr, x, y, r, 0, 2 * std::numbers::pi);
        cairo_fill(cr);
    }
}

// The verified record's picture: a card behind the medal.
void verifiedCard(cairo_t* cr)
{
    cairo_set_source_rgba(cr, blue.red, blue.green, blue.blue, 0.12);
    cairo_rectangle(cr, 8, 10, 84, 53);
    cairo_fill(cr);
    roundPen(cr, blue, 2);
    cairo_rectangle(cr, 8, 10, 84, 53);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, 50, 36.5);
    cairo_scale(cr, 0.78, 0.78);
    cairo_translate(cr, -50, -36.5);
    tickMedal(cr, blue);
    cairo_restore(cr);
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

    // The SMS login's rows: the phone, then the picture code and the SMS code.
    write(folder, "registration_input_ico_ipone_n", icon, [](Canvas&, cairo_t* cr) { phone(cr, dim); });
    write(folder, "registration_input_ico_ipone_s", icon, [](Canvas&, cairo_t* cr) { phone(cr, blue); });
    write(folder, "loading_input_btn_verification_n", icon, [](Canvas&, cairo_t* cr) { shield(cr, dim); });
    write(folder, "loading_input_btn_verification_s", icon, [](Canvas&, cairo_t* cr) { shield(cr, blue); });

    // The real-name step's ID number row.
    write(folder, "loading_input_ico_card_n", icon, [](Canvas&, cairo_t* cr) { idCard(cr, dim); });
    write(folder, "loading_input_ico_card_s", icon, [](Canvas&, cairo_t* cr) { idCard(cr, blue); });

    // The other ways in, under the login button.
    const Size badge { 44, 44 };
    write(folder, "loading_btn_loading_QQ", badge, [](Canvas& canvas, cairo_t* cr) {
        wayBadge(cr, Color::fromRGB(0x12B7F5), [&] { text(canvas, "QQ", { 0, 11, 44, 22 }, 15, Color::white()); });
    });
    write(folder, "loading_btn_loading_wechat", badge, [](Canvas&, cairo_t* cr) {
        wayBadge(cr, Color::fromRGB(0x07C160), [cr] { bubbles(cr); });
    });
    write(folder, "home_login_btn_tourist", badge, [](Canvas&, cairo_t* cr) {
        wayBadge(cr, Color::fromRGB(0xFF9A2E), [cr] { drawScaled(cr, { 10, 9, 24, 24 }, 25, [cr] { person(cr, Color::white()); }); });
    });

    // The one-tap carrier page's agreement check box: an empty ring, and a blue disc with a tick.
    write(folder, "ico-xuanze-n", icon, [](Canvas&, cairo_t* cr) {
        roundPen(cr, dim, 1.4);
        cairo_arc(cr, 9, 9, 7.5, 0, 2 * std::numbers::pi);
        cairo_stroke(cr);
    });
    write(folder, "ico-xuanze-s", icon, [](Canvas&, cairo_t* cr) {
        setColor(cr, blue);
        cairo_arc(cr, 9, 9, 8.2, 0, 2 * std::numbers::pi);
        cairo_fill(cr);
        roundPen(cr, Color::white(), 1.8);
        cairo_move_to(cr, 5, 9.2);
        cairo_line_to(cr, 8, 12);
        cairo_line_to(cr, 13, 6.5);
        cairo_stroke(cr);
    });

    // The binding and real-name screens: the e-mail row, the name and ID rows, the success pictures.
    write(folder, "me_input_ico_email_n", icon, [](Canvas&, cairo_t* cr) { envelope(cr, dim); });
    write(folder, "me_input_ico_email_s", icon, [](Canvas&, cairo_t* cr) { envelope(cr, blue); });
    write(folder, "me_input_ico_name_n", icon, [](Canvas&, cairo_t* cr) { drawScaled(cr, { -1, -1, 20, 20 }, 25, [cr] { person(cr, dim); }); });
    write(folder, "me_input_ico_name_s", icon, [](Canvas&, cairo_t* cr) { drawScaled(cr, { -1, -1, 20, 20 }, 25, [cr] { person(cr, blue); }); });
    write(folder, "me_input_ico_card_n", icon, [](Canvas&, cairo_t* cr) { filledIdCard(cr, dim); });
    write(folder, "me_input_ico_card_s", icon, [](Canvas&, cairo_t* cr) { filledIdCard(cr, blue); });
    write(folder, "success", { 100, 73 }, [](Canvas&, cairo_t* cr) { tickMedal(cr, blue); });
    write(folder, "yirenzheng", { 100, 73 }, [](Canvas&, cairo_t* cr) { verifiedCard(cr); });

    // The demo server's picture captchas, each named by its answer.
    const auto captchas = folders.serverImages / "captcha";
    std::filesystem::create_directories(captchas);
    for (const std::string answer : { "2468", "3KM7", "5BW9", "8RN4", "H6TD" })
        writePixels(captchas, answer + ".png", { 300, 100 }, [&](Canvas& canvas, cairo_t* cr) { captchaPicture(canvas, cr, answer); });
}

} // namespace artwork
