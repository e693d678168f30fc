/*
 * Produces the image files for a demo server: an advert, three guide pages, a logo, an avatar and
 * an icon for each game in a JSON catalogue. drawServerPictures creates the target folder, writes
 * the fixed pictures and then calls writeGameIcons, which reads the catalogue from the folder
 * above. The full-screen pages are laid out on a width of 375 units and scaled to the real size,
 * while the smaller pictures use pixel coordinates directly. The catalogue comes last, so if it
 * cannot be read the other pictures have already been drawn.
 */
#include "tools/artwork/ArtworkKit.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <numbers>

namespace artwork {

namespace {

// The demo server's launch advert: a festival poster, its top right left clear for the skip button.
void advertPage(Canvas& canvas, cairo_t* cr, Size size)
{
    // One layout unit in pixels, 3 for a width of 1125. Sizes and offsets are multiplied by it,
    // while the main blocks hang at fractions of the height and so spread out on a taller page.
    const double unit = size.width / 375;
    const Color gold = Color::fromRGB(0xFFD54F);
    const Color deepRed = Color::fromRGB(0xB71C1C);
    canvas.fillLinearGradient({ 0, 0, size.width, size.height }, 0, CornerMask::none(),
        { { Color::fromRGB(0xD7261E), Color::fromRGB(0xFF6A3D) }, {}, { 0.5, 0 }, { 0.5, 1 } });
    // Two hanging lanterns, the outer one lower: cords of 120 and 84 units. The second reaches no
    // further right than x 154 of 375, which keeps the right side empty.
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
    // The radius passed below is half of this side, which turns the square into a circle.
    const double badge = 200 * unit;
    canvas.fillRoundedRect({ (size.width - badge) / 2, size.height * 0.27, badge, badge }, badge / 2, CornerMask::all(), gold);
    text(canvas, "福", { (size.width - badge) / 2, size.height * 0.27 + 28 * unit, badge, 140 * unit }, 110 * unit, deepRed);
    text(canvas, "新春狂欢", { 0, size.height * 0.55, size.width, 60 * unit }, 44 * unit, Color::white());
    text(canvas, "福利大放送", { 0, size.height * 0.55 + 62 * unit, size.width, 44 * unit }, 30 * unit, gold);
    text(canvas, "每日登录领礼包 · 累计 7 天送 888 元宝", { 0, size.height * 0.55 + 118 * unit, size.width, 24 * unit },
        15 * unit, Color::white(0.9), false);
    const Rect button { (size.width - 200 * unit) / 2, size.height * 0.76, 200 * unit, 52 * unit };
    canvas.fillRoundedRect(button, 26 * unit, CornerMask::all(), gold);
    // The offset of 11 centres the text box of 30 in the button's height of 52.
    text(canvas, "立即参与", { button.x(), button.y() + 11 * unit, button.width(), 30 * unit }, 20 * unit, deepRed);
    // No days: the picture is drawn once, and the advert shows on whatever day the demo runs.
    text(canvas, "活动火热进行中 · 详情见活动公告", { 0, size.height * 0.88, size.width, 22 * unit }, 13 * unit,
        Color::white(0.8), false);
}

// One of the demo server's guide pages: a picture card over a tinted page, its lower fifth left clear
// for the page dots and the button.
void serverGuidePage(Canvas& canvas, cairo_t* cr, Size size, int page, const std::string& title, const std::string& line)
{
    const double unit = size.width / 375;
    const Color tones[] = { Color::fromRGB(0xFF7B34), Color::fromRGB(0x34C77B), Color::fromRGB(0x2089FE) };
    // The remainder repeats the three tones for higher page numbers; page must not be negative.
    const Color tone = tones[page % 3];
    // The tint above this is translucent and fades out completely at three quarters of the height,
    // so it needs an opaque white base.
    canvas.fillRect({ 0, 0, size.width, size.height }, Color::white());
    canvas.fillLinearGradient({ 0, 0, size.width, size.height }, 0, CornerMask::none(),
        { { tone.withAlpha(0.28), tone.withAlpha(0.04), tone.withAlpha(0) }, { 0, 0.55, 0.75 }, { 0.5, 0 }, { 0.5, 1 } });
    // The left margin of 67.5 is (375 - 240) / 2, which centres the card.
    const Rect card { 67.5 * unit, size.height * 0.16, 240 * unit, 240 * unit };
    // Has to come before the card, which then covers the shadow's inner part and leaves just the
    // glow around it.
    canvas.drawShadow(card, 36 * unit, CornerMask::all(), { tone, { 0, 10 * unit }, 0.35, 24 * unit });
    canvas.fillRoundedRect(card, 36 * unit, CornerMask::all(), Color::white());
    const Rect icon { card.x() + 50 * unit, card.y() + 50 * unit, 140 * unit, 140 * unit };
    // The last argument before the callback is the side of the square a picture was designed in:
    // 25 for the first two, 40 for the play button, which also takes no tone.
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

// A game's icon: its tint in a rounded square, lighter towards the bottom right, a soft ring, and the
// first character of its name.
void gameIcon(Canvas& canvas, cairo_t* cr, Color tint, const std::string& name)
{
    const Rect all { 0, 0, 180, 180 };
    // The second colour moves each channel 35 percent of the way to white: 0.2 becomes 0.2 + 0.8 *
    // 0.35 = 0.48. Channels between 0 and 1 cannot leave that range.
    canvas.fillLinearGradient(all, 40, CornerMask::all(),
        { { tint, Color { tint.red + (1 - tint.red) * 0.35, tint.green + (1 - tint.green) * 0.35, tint.blue + (1 - tint.blue) * 0.35, 1 } },
            {}, { 0, 0 }, { 1, 1 } });
    cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
    cairo_set_line_width(cr, 10);
    cairo_arc(cr, 140, 40, 46, 0, 2 * std::numbers::pi);
    cairo_stroke(cr);
    // The first character of a UTF-8 name.
    std::size_t length = 1;
    // A UTF-8 lead byte tells how many bytes the character has; 0xE7, for instance, means three.
    // The cast is needed because char may be signed, and such bytes would then be negative and
    // fail the comparisons. An empty name counts as 0 and gives length 1, for which substr returns
    // an empty string.
    const auto lead = static_cast<unsigned char>(name.empty() ? 0 : name[0]);
    if (lead >= 0xF0)
        length = 4;
    else if (lead >= 0xE0)
        length = 3;
    else if (lead >= 0xC0)
        length = 2;
    text(canvas, name.substr(0, length), { 0, 38, 180, 110 }, 84, Color::white());
}

// The icons of the games in the demo server's catalogue, one "games/<id>.png" each.
void writeGameIcons(const std::filesystem::path& folder)
{
    std::ifstream in(folder.parent_path() / "games.json");
    // With exceptions switched off, a file that is absent or malformed yields a discarded value
    // instead of a throw. That is not an object, so the check below reports it and leaves without
    // drawing icons.
    const auto catalogue = nlohmann::json::parse(in, nullptr, false);
    if (!catalogue.is_object() || !catalogue["games"].is_array()) {
        std::fprintf(stderr, "no game catalogue next to %s\n", folder.c_str());
        return;
    }
    std::filesystem::create_directories(folder / "games");
    for (const auto& game : catalogue["games"]) {
        // The colour must be a JSON string of hex digits, with or without 0x. The default steps in
        // only when the key is absent; another JSON type makes value throw, and text without a hex
        // number makes stoul throw.
        const auto tint = Color::fromRGB(static_cast<std::uint32_t>(std::stoul(game.value("color", "0x2089FE"), nullptr, 16)));
        const std::string name = game.value("game_name", "");
        writePixels(folder / "games", game.value("game_id", "0") + ".png", { 180, 180 },
            [&](Canvas& canvas, cairo_t* cr) { gameIcon(canvas, cr, tint, name); });
    }
}

} // namespace

// The pictures that the demo server's fixtures name, at the pixel sizes a phone would load.
void drawServerPictures(const Folders& folders)
{
    const auto& folder = folders.serverImages;
    std::filesystem::create_directories(folder);
    const Size fullScreen { 1125, 2436 };
    writePixels(folder, "advert.png", fullScreen, [fullScreen](Canvas& canvas, cairo_t* cr) { advertPage(canvas, cr, fullScreen); });
    const char* titles[] = { "热门新游 抢先体验", "专属福利 登录就送", "精彩视频 随手就看" };
    const char* lines[] = { "每周上新，精选好游戏一键畅玩", "礼包、代金券、积分好礼天天有", "高手攻略与精彩瞬间，一刷停不下来" };
    // The titles and lines are matched by index, so a further page needs an entry in both. File
    // names count from 1: page 0 becomes guide_1.png.
    for (int page = 0; page < 3; ++page) {
        writePixels(folder, "guide_" + std::to_string(page + 1) + ".png", fullScreen,
            [&](Canvas& canvas, cairo_t* cr) { serverGuidePage(canvas, cr, fullScreen, page, titles[page], lines[page]); });
    }
    writePixels(folder, "logo.png", { 180, 180 }, [](Canvas& canvas, cairo_t*) {
        canvas.fillRoundedRect({ 0, 0, 180, 180 }, 40, CornerMask::all(), blue);
        text(canvas, "G", { 0, 24, 180, 130 }, 110, Color::white());
    });
    writePixels(folder, "avatar.png", { 200, 200 }, [](Canvas& canvas, cairo_t* cr) {
        // A radius of 100 on a side of 200 makes the clip a circle. It must be set before the
        // fills, which would otherwise paint the corners too.
        canvas.clipToRoundedRect({ 0, 0, 200, 200 }, 100);
        canvas.fillRect({ 0, 0, 200, 200 }, Color::fromRGB(0xDCEBFF));
        drawScaled(cr, { 30, 40, 140, 140 }, 25, [cr] { person(cr, blue); });
    });
    writeGameIcons(folder);
}


} // namespace artwork
