// Draws the app's own artwork (tab icons, the back arrow, the update card, launch and guide pages)
// into the bundle folder as PNG files at 2x and 3x, and the pictures that the demo server's fixtures
// name (launch advert, guide pages, logo, avatar) into its images folder. Run it through
// scripts/make-artwork.sh after changing a drawing; the PNG files are committed.

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Color.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

using namespace platform::graphics;

namespace {

const Color grey = Color::fromRGB(0x7E8494);
const Color blue = Color::fromRGB(0x2089FE);

void setColor(cairo_t* cr, Color color)
{
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
}

// Set when a file could not be written, so that the run ends with a failure.
bool anyWriteFailed = false;

void writePng(const std::filesystem::path& file, Size points, double scale, const std::function<void(Canvas&, cairo_t*)>& draw)
{
    Bitmap bitmap(points, scale);
    Canvas canvas(bitmap);
    draw(canvas, canvas.context());
    if (!bitmap.writePng(file)) {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
        anyWriteFailed = true;
    }
}

// An image of the bundle: "<name>@2x.png" and "<name>@3x.png".
void write(const std::filesystem::path& folder, const std::string& name, Size points, const std::function<void(Canvas&, cairo_t*)>& draw)
{
    for (const int scale : { 2, 3 })
        writePng(folder / (name + "@" + std::to_string(scale) + "x.png"), points, scale, draw);
}

// A picture whose size is given in pixels: one file at one pixel a point.
void writePixels(const std::filesystem::path& folder, const std::string& fileName, Size pixels,
    const std::function<void(Canvas&, cairo_t*)>& draw)
{
    writePng(folder / fileName, pixels, 1, draw);
}

// Round-ended strokes of `width` in `color`.
void roundPen(cairo_t* cr, Color color, double width)
{
    setColor(cr, color);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
}

void gamepad(cairo_t* cr, Color color)
{
    setColor(cr, color);
    cairo_new_path(cr);
    const double r = 5;
    cairo_arc(cr, 7.5, 12.5, r, std::numbers::pi / 2, 3 * std::numbers::pi / 2);
    cairo_arc(cr, 17.5, 12.5, r, 3 * std::numbers::pi / 2, std::numbers::pi / 2);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_rectangle(cr, 5.2, 11.7, 4.6, 1.6);
    cairo_rectangle(cr, 6.7, 10.2, 1.6, 4.6);
    cairo_fill(cr);
    cairo_arc(cr, 16.5, 11, 1.1, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    cairo_arc(cr, 19, 13.5, 1.1, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
}

void arrows(cairo_t* cr, Color color)
{
    roundPen(cr, color, 2);
    cairo_move_to(cr, 4, 9);
    cairo_line_to(cr, 20, 9);
    cairo_line_to(cr, 16, 5);
    cairo_move_to(cr, 21, 16);
    cairo_line_to(cr, 5, 16);
    cairo_line_to(cr, 9, 20);
    cairo_stroke(cr);
}

void bag(cairo_t* cr, Color color)
{
    setColor(cr, color);
    cairo_set_line_width(cr, 2);
    cairo_rectangle(cr, 5, 9, 15, 12);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 12.5, 9, 4, std::numbers::pi, 2 * std::numbers::pi);
    cairo_stroke(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_arc(cr, 12.5, 15, 2.2, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
}

void person(cairo_t* cr, Color color)
{
    setColor(cr, color);
    cairo_arc(cr, 12.5, 8, 4.5, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 12.5, 21, 8, std::numbers::pi, 2 * std::numbers::pi);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void playButton(cairo_t* cr)
{
    setColor(cr, blue);
    cairo_arc(cr, 20, 20, 18, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_move_to(cr, 15, 11);
    cairo_line_to(cr, 29, 20);
    cairo_line_to(cr, 15, 29);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void text(Canvas& canvas, const std::string& words, Rect rect, double size, Color color, bool bold = true)
{
    TextAttributes style;
    style.font = Font::system(size, bold ? Font::Weight::bold : Font::Weight::regular);
    style.color = color;
    TextLayout::Options options;
    options.alignment = TextAlignment::center;
    options.numberOfLines = 0;
    canvas.drawText(AttributedString(words, style), rect, options);
}

void launchPage(Canvas& canvas, Size size)
{
    const Rect all { 0, 0, size.width, size.height };
    canvas.fillLinearGradient(all, 0, CornerMask::none(),
        { { Color::fromRGB(0x2089FE), Color::fromRGB(0x5AB0FF) }, {}, { 0.5, 0 }, { 0.5, 1 } });
    const double unit = size.width / 375;
    canvas.fillRoundedRect({ size.width / 2 - 45 * unit, size.height * 0.36, 90 * unit, 90 * unit }, 22 * unit,
        CornerMask::all(), Color::white());
    text(canvas, "G", { size.width / 2 - 45 * unit, size.height * 0.36 + 14 * unit, 90 * unit, 70 * unit }, 52 * unit, blue);
    text(canvas, "gamebox", { 0, size.height * 0.36 + 110 * unit, size.width, 40 * unit }, 28 * unit, Color::white());
    text(canvas, "发现好玩的游戏", { 0, size.height * 0.36 + 150 * unit, size.width, 30 * unit }, 15 * unit,
        Color::white(0.85), false);
}

void guidePage(Canvas& canvas, Size size, int page, const std::string& title, const std::string& line)
{
    const Rect all { 0, 0, size.width, size.height };
    canvas.fillRect(all, Color::white());
    const Color tones[] = { Color::fromRGB(0x2089FE), Color::fromRGB(0xFF7B34), Color::fromRGB(0x34C77B) };
    const Color tone = tones[page % 3];
    canvas.fillRoundedRect({ size.width * 0.15, size.height * 0.18, size.width * 0.7, size.width * 0.7 }, size.width * 0.35,
        CornerMask::all(), tone.withAlpha(0.15));
    canvas.fillRoundedRect({ size.width * 0.3, size.height * 0.18 + size.width * 0.15, size.width * 0.4, size.width * 0.4 },
        size.width * 0.08, CornerMask::all(), tone);
    text(canvas, std::to_string(page + 1), { size.width * 0.3, size.height * 0.18 + size.width * 0.22, size.width * 0.4, size.width * 0.3 },
        size.width * 0.16, Color::white());
    text(canvas, title, { 0, size.height * 0.58, size.width, 40 }, 26, Color::fromRGB(0x222222));
    text(canvas, line, { 0, size.height * 0.58 + 48, size.width, 30 }, 15, Color::fromRGB(0x7E8494), false);
}

// Runs a drawing made for a `designSize`-point square inside `box`.
void drawScaled(cairo_t* cr, Rect box, double designSize, const std::function<void()>& draw)
{
    cairo_save(cr);
    cairo_translate(cr, box.x(), box.y());
    cairo_scale(cr, box.width() / designSize, box.height() / designSize);
    draw();
    cairo_restore(cr);
}

void giftBox(cairo_t* cr, Color color)
{
    setColor(cr, color);
    cairo_rectangle(cr, 4, 12, 17, 10);
    cairo_rectangle(cr, 3, 8, 19, 3.2);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.6);
    cairo_new_path(cr);
    cairo_arc(cr, 10, 5.4, 2.4, 0, 2 * std::numbers::pi);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 15, 5.4, 2.4, 0, 2 * std::numbers::pi);
    cairo_stroke(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_rectangle(cr, 11.3, 8, 2.4, 14);
    cairo_rectangle(cr, 3, 11.2, 19, 0.8);
    cairo_fill(cr);
}

// The demo server's launch advert: a festival poster, its top right left clear for the skip button.
void advertPage(Canvas& canvas, cairo_t* cr, Size size)
{
    const double unit = size.width / 375;
    const Color gold = Color::fromRGB(0xFFD54F);
    const Color deepRed = Color::fromRGB(0xB71C1C);
    canvas.fillLinearGradient({ 0, 0, size.width, size.height }, 0, CornerMask::none(),
        { { Color::fromRGB(0xD7261E), Color::fromRGB(0xFF6A3D) }, {}, { 0.5, 0 }, { 0.5, 1 } });
    for (const double x : { 56.0, 124.0 }) {
        const double drop = x < 100 ? 120 : 84;
        setColor(cr, gold);
        cairo_set_line_width(cr, 2 * unit);
        cairo_move_to(cr, x * unit, 0);
        cairo_line_to(cr, x * unit, drop * unit);
        cairo_stroke(cr);
        canvas.fillRoundedRect({ (x - 30) * unit, drop * unit, 60 * unit, 70 * unit }, 28 * unit, CornerMask::all(),
            Color::fromRGB(0xFF3D2E));
        canvas.fillRect({ (x - 24) * unit, (drop + 4) * unit, 48 * unit, 6 * unit }, gold);
        canvas.fillRect({ (x - 24) * unit, (drop + 60) * unit, 48 * unit, 6 * unit }, gold);
        canvas.fillRect({ (x - 2) * unit, (drop + 70) * unit, 4 * unit, 22 * unit }, gold);
    }
    const double badge = 200 * unit;
    canvas.fillRoundedRect({ (size.width - badge) / 2, size.height * 0.27, badge, badge }, badge / 2, CornerMask::all(), gold);
    text(canvas, "福", { (size.width - badge) / 2, size.height * 0.27 + 28 * unit, badge, 140 * unit }, 110 * unit, deepRed);
    text(canvas, "新春狂欢", { 0, size.height * 0.55, size.width, 60 * unit }, 44 * unit, Color::white());
    text(canvas, "福利大放送", { 0, size.height * 0.55 + 62 * unit, size.width, 44 * unit }, 30 * unit, gold);
    text(canvas, "每日登录领礼包 · 累计 7 天送 888 元宝", { 0, size.height * 0.55 + 118 * unit, size.width, 24 * unit },
        15 * unit, Color::white(0.9), false);
    const Rect button { (size.width - 200 * unit) / 2, size.height * 0.76, 200 * unit, 52 * unit };
    canvas.fillRoundedRect(button, 26 * unit, CornerMask::all(), gold);
    text(canvas, "立即参与", { button.x(), button.y() + 11 * unit, button.width(), 30 * unit }, 20 * unit, deepRed);
    text(canvas, "活动时间：1月20日 - 2月10日", { 0, size.height * 0.88, size.width, 22 * unit }, 13 * unit,
        Color::white(0.8), false);
}

// One of the demo server's guide pages: a picture card over a tinted page, its lower fifth left clear
// for the page dots and the button.
void serverGuidePage(Canvas& canvas, cairo_t* cr, Size size, int page, const std::string& title, const std::string& line)
{
    const double unit = size.width / 375;
    const Color tones[] = { Color::fromRGB(0xFF7B34), Color::fromRGB(0x34C77B), Color::fromRGB(0x2089FE) };
    const Color tone = tones[page % 3];
    canvas.fillRect({ 0, 0, size.width, size.height }, Color::white());
    canvas.fillLinearGradient({ 0, 0, size.width, size.height }, 0, CornerMask::none(),
        { { tone.withAlpha(0.28), tone.withAlpha(0.04), tone.withAlpha(0) }, { 0, 0.55, 0.75 }, { 0.5, 0 }, { 0.5, 1 } });
    const Rect card { 67.5 * unit, size.height * 0.16, 240 * unit, 240 * unit };
    canvas.drawShadow(card, 36 * unit, CornerMask::all(), { tone, { 0, 10 * unit }, 0.35, 24 * unit });
    canvas.fillRoundedRect(card, 36 * unit, CornerMask::all(), Color::white());
    const Rect icon { card.x() + 50 * unit, card.y() + 50 * unit, 140 * unit, 140 * unit };
    if (page == 0)
        drawScaled(cr, icon, 25, [&] { gamepad(cr, tone); });
    else if (page == 1)
        drawScaled(cr, icon, 25, [&] { giftBox(cr, tone); });
    else
        drawScaled(cr, icon, 40, [&] { playButton(cr); });
    text(canvas, title, { 0, size.height * 0.56, size.width, 44 * unit }, 28 * unit, Color::fromRGB(0x222222));
    text(canvas, line, { 24 * unit, size.height * 0.56 + 52 * unit, size.width - 48 * unit, 48 * unit }, 16 * unit,
        Color::fromRGB(0x7E8494), false);
}

// The pictures that the demo server's fixtures name, at the pixel sizes a phone would load.
void writeServerImages(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    const Size fullScreen { 1125, 2436 };
    writePixels(folder, "advert.png", fullScreen, [fullScreen](Canvas& canvas, cairo_t* cr) { advertPage(canvas, cr, fullScreen); });
    const char* titles[] = { "热门新游 抢先体验", "专属福利 登录就送", "精彩视频 随手就看" };
    const char* lines[] = { "每周上新，精选好游戏一键畅玩", "礼包、代金券、积分好礼天天有", "高手攻略与精彩瞬间，一刷停不下来" };
    for (int page = 0; page < 3; ++page) {
        writePixels(folder, "guide_" + std::to_string(page + 1) + ".png", fullScreen,
            [&](Canvas& canvas, cairo_t* cr) { serverGuidePage(canvas, cr, fullScreen, page, titles[page], lines[page]); });
    }
    writePixels(folder, "logo.png", { 180, 180 }, [](Canvas& canvas, cairo_t*) {
        canvas.fillRoundedRect({ 0, 0, 180, 180 }, 40, CornerMask::all(), blue);
        text(canvas, "G", { 0, 24, 180, 130 }, 110, Color::white());
    });
    writePixels(folder, "avatar.png", { 200, 200 }, [](Canvas& canvas, cairo_t* cr) {
        canvas.clipToRoundedRect({ 0, 0, 200, 200 }, 100);
        canvas.fillRect({ 0, 0, 200, 200 }, Color::fromRGB(0xDCEBFF));
        drawScaled(cr, { 30, 40, 140, 140 }, 25, [cr] { person(cr, blue); });
    });
}

} // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path folder = argc > 1 ? argv[1] : "resources";
    const std::filesystem::path serverImages = argc > 2 ? argv[2] : "server/fixtures/images";
    std::filesystem::create_directories(folder);
    const Size tab { 25, 25 };

    write(folder, "my_tab_btn_game_n", tab, [](Canvas&, cairo_t* cr) { gamepad(cr, grey); });
    write(folder, "my_tab_btn_game_s", tab, [](Canvas&, cairo_t* cr) { gamepad(cr, blue); });
    write(folder, "wap_bar_btn_seal_n", tab, [](Canvas&, cairo_t* cr) { arrows(cr, grey); });
    write(folder, "wap_bar_btn_seal_s", tab, [](Canvas&, cairo_t* cr) { arrows(cr, blue); });
    write(folder, "wap_tab_btn_shop_n", tab, [](Canvas&, cairo_t* cr) { bag(cr, grey); });
    write(folder, "wap_tab_btn_shop_s", tab, [](Canvas&, cairo_t* cr) { bag(cr, blue); });
    write(folder, "my_tab_btn_my_n", tab, [](Canvas&, cairo_t* cr) { person(cr, grey); });
    write(folder, "my_tab_btn_my_s", tab, [](Canvas&, cairo_t* cr) { person(cr, blue); });
    write(folder, "my_tab_btn_video", { 40, 40 }, [](Canvas&, cairo_t* cr) { playButton(cr); });

    // The game tab's content-mode buttons (208 x 111 design pixels) and its search glass.
    const Size mode { 69, 37 };
    for (const auto& [name, words, selected] : std::vector<std::tuple<std::string, std::string, bool>> {
             { "shouyou-wx", "手游", false }, { "shouyou-xz", "手游", true }, { "h5-wx", "H5", false }, { "h5-xz", "H5", true } }) {
        write(folder, name, mode, [words, selected](Canvas& canvas, cairo_t*) {
            text(canvas, words, { 0, selected ? 4.0 : 7.0, 69, 26 }, selected ? 20 : 16,
                selected ? Color::fromRGB(0x222222) : Color::fromRGB(0x999999), selected);
            if (selected)
                canvas.fillRoundedRect({ 24, 31, 21, 4 }, 2, CornerMask::all(), blue);
        });
    }
    write(folder, "home_seach_ico_seach", { 12, 12 }, [](Canvas&, cairo_t* cr) {
        setColor(cr, Color::fromRGB(0x999999));
        cairo_set_line_width(cr, 1.5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_arc(cr, 5, 5, 3.8, 0, 2 * std::numbers::pi);
        cairo_stroke(cr);
        cairo_move_to(cr, 8, 8);
        cairo_line_to(cr, 11, 11);
        cairo_stroke(cr);
    });

    // The back arrow of every pushed page's own bar.
    write(folder, "registration_btn_close", { 10, 17 }, [](Canvas&, cairo_t* cr) {
        roundPen(cr, Color::fromRGB(0x222222), 2);
        cairo_move_to(cr, 8.5, 1.5);
        cairo_line_to(cr, 1.5, 8.5);
        cairo_line_to(cr, 8.5, 15.5);
        cairo_stroke(cr);
    });

    // The update prompt's card and its close cross.
    write(folder, "update_bg", { 258, 321 }, [](Canvas& canvas, cairo_t*) {
        canvas.fillRect({ 0, 0, 258, 321 }, Color::white());
        canvas.fillLinearGradient({ 0, 0, 258, 140 }, 0, CornerMask::none(),
            { { Color::fromRGB(0x2089FE), Color::fromRGB(0x62B2FF) }, {}, { 0, 0 }, { 1, 1 } });
        canvas.fillRoundedRect({ 22, 30, 70, 70 }, 35, CornerMask::all(), Color::white(0.25));
        canvas.fillRoundedRect({ 40, 48, 34, 34 }, 8, CornerMask::all(), Color::white());
        text(canvas, "↑", { 40, 50, 34, 30 }, 22, blue);
    });
    write(folder, "update_btn_close", { 14, 14 }, [](Canvas&, cairo_t* cr) {
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        cairo_set_line_width(cr, 2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, 2, 2);
        cairo_line_to(cr, 12, 12);
        cairo_move_to(cr, 12, 2);
        cairo_line_to(cr, 2, 12);
        cairo_stroke(cr);
    });

    // Launch images: the bundle's own, and one per screen size of the machine table, in pixels.
    write(folder, "LaunchImage", { 375, 812 }, [](Canvas& canvas, cairo_t*) { launchPage(canvas, { 375, 812 }); });
    const struct {
        const char* name;
        int width;
        int height;
    } launches[] = { { "LaunchImage_750_1334.png", 750, 1334 }, { "LaunchImage_828_1792.png", 828, 1792 },
        { "LaunchImage_1242_2208.png", 1242, 2208 }, { "LaunchImage_1125_2436.png", 1125, 2436 },
        { "LaunchImage_1242_2688.png", 1242, 2688 } };
    for (const auto& launch : launches) {
        const Size pixels { double(launch.width), double(launch.height) };
        writePixels(folder, launch.name, pixels, [pixels](Canvas& canvas, cairo_t*) { launchPage(canvas, pixels); });
    }

    // The first-run guide's three pages of the app's own.
    const char* titles[] = { "海量手游 随心畅玩", "福利礼包 天天领取", "开服提醒 一个不落" };
    const char* lines[] = { "精选热门游戏，一键下载", "独家礼包码，领取即用", "新服开启，第一时间知道" };
    const char* names[] = { "guild_img_1one", "guild_img_2two", "guild_img_3three" };
    for (int page = 0; page < 3; ++page) {
        write(folder, names[page], { 375, 812 },
            [&](Canvas& canvas, cairo_t*) { guidePage(canvas, { 375, 812 }, page, titles[page], lines[page]); });
    }
    writeServerImages(serverImages);
    if (anyWriteFailed)
        return 1;
    std::printf("artwork written to %s and %s\n", folder.c_str(), serverImages.c_str());
    return 0;
}
