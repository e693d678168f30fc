#include "tools/artwork/ArtworkKit.h"

#include <cmath>
#include <numbers>
#include <tuple>
#include <vector>

namespace artwork {

namespace {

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

} // namespace

// Tab icons, the game tab's mode buttons and search glass, the back arrow, the update card, launch
// images and the app's own first-run guide.
void drawShellArtwork(const Folders& folders)
{
    const auto& folder = folders.bundle;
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
}

} // namespace artwork
