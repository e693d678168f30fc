#include "tools/artwork/ArtworkKit.h"

#include <algorithm>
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

// An entrance under the detail page's card: a tinted rounded card with a round mark, a title and a line.
void detailEntranceCard(Canvas& canvas, cairo_t* cr, Size size, Color from, Color to, const std::string& mark,
    const std::string& title, const std::string& line)
{
    const Rect all { 0, 0, size.width, size.height };
    canvas.fillLinearGradient(all, 8, CornerMask::all(), { { from, to }, {}, { 0, 0 }, { 1, 1 } });
    cairo_set_source_rgba(cr, 1, 1, 1, 0.16);
    cairo_arc(cr, size.width - 14, 6, 24, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    const double centre = size.height / 2;
    canvas.fillRoundedRect({ 9, centre - 13, 26, 26 }, 13, CornerMask::all(), Color::white());
    text(canvas, mark, { 9, centre - 9.5, 26, 18 }, 13, from);
    text(canvas, title, { 40, centre - 14, size.width - 52, 18 }, 13.5, Color::white());
    text(canvas, line, { 40, centre + 3, size.width - 52, 14 }, 9, Color::white(0.88), false);
}

// A round badge of the rebate page's section headers with one character on it.
void rebateBadge(Canvas& canvas, Size size, Color tone, const std::string& character)
{
    canvas.fillRoundedRect({ 0, 0, size.width, size.height }, size.width / 2, CornerMask::all(), tone);
    text(canvas, character, { 0, size.height * 0.16, size.width, size.height * 0.7 }, size.height * 0.55, Color::white());
}

// What makes one game's screenshots its own: the sky's three colours from top to bottom, the sun,
// the three ridges from far to near, and the words over the scene.
struct SceneLook {
    Color sky[3];
    Color sun;
    Color ridges[3];
    std::string title;
    std::string tagline;
    bool flatSky { false };
};

// A game's screenshot: a mountain scene with a hero's silhouette, the game's name and a few game
// controls.
void gameScene(Canvas& canvas, cairo_t* cr, Size size, bool upright, const SceneLook& look)
{
    const double unit = std::min(size.width, size.height) / 720;
    if (look.flatSky) {
        // Bands instead of a gradient keep the many small shots' files small.
        for (int band = 0; band < 3; ++band)
            canvas.fillRect({ 0, size.height * band / 3, size.width, size.height / 3 + 1 }, look.sky[band]);
    } else {
        canvas.fillLinearGradient({ 0, 0, size.width, size.height }, 0, CornerMask::none(),
            { { look.sky[0], look.sky[1], look.sky[2] }, { 0, 0.55, 1 }, { 0.5, 0 }, { 0.5, 1 } });
    }
    setColor(cr, look.sun);
    cairo_arc(cr, size.width * 0.72, size.height * 0.3, 70 * unit, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    for (int layer = 0; layer < 3; ++layer) {
        setColor(cr, look.ridges[layer]);
        const double base = size.height * (0.62 + 0.12 * layer);
        cairo_move_to(cr, 0, size.height);
        cairo_line_to(cr, 0, base);
        for (int peak = 0; peak <= 6; ++peak) {
            const double x = size.width * peak / 6;
            const double lift = ((peak + layer) % 2 == 0 ? 150 : 60) * unit;
            cairo_line_to(cr, x, base - lift);
        }
        cairo_line_to(cr, size.width, size.height);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    // A hero's silhouette on the nearest ridge.
    setColor(cr, Color::fromRGB(0x0B0816));
    const double feet = size.height * (upright ? 0.78 : 0.74);
    const double x = size.width * (upright ? 0.5 : 0.3);
    cairo_arc(cr, x, feet - 118 * unit, 16 * unit, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    cairo_move_to(cr, x - 24 * unit, feet);
    cairo_line_to(cr, x, feet - 100 * unit);
    cairo_line_to(cr, x + 24 * unit, feet);
    cairo_close_path(cr);
    cairo_fill(cr);
    roundPen(cr, Color::fromRGB(0xDDE6FF), 5 * unit);
    cairo_move_to(cr, x + 8 * unit, feet - 80 * unit);
    cairo_line_to(cr, x + 90 * unit, feet - 170 * unit);
    cairo_stroke(cr);
    text(canvas, look.title, { 0, size.height * 0.08, size.width, 90 * unit }, 64 * unit, Color::white());
    text(canvas, look.tagline, { 24 * unit, size.height * 0.08 + 92 * unit, size.width - 48 * unit, 40 * unit }, 28 * unit,
        look.sun, false);
    // The controls: a joystick and two skill buttons.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    cairo_arc(cr, 110 * unit, size.height - 110 * unit, 70 * unit, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    for (const auto& [dx, dy] : { std::pair { 110.0, 110.0 }, std::pair { 230.0, 80.0 } }) {
        cairo_set_source_rgba(cr, 1, 0.8, 0.4, 0.55);
        cairo_arc(cr, size.width - dx * unit, size.height - dy * unit, 46 * unit, 0, 2 * std::numbers::pi);
        cairo_fill(cr);
    }
}

// A mix of two colours: `part` of the way from `from` to `to`.
Color mixed(Color from, Color to, double part)
{
    return { from.red + (to.red - from.red) * part, from.green + (to.green - from.green) * part,
        from.blue + (to.blue - from.blue) * part, 1 };
}

// The scene of a game of the catalogue, in its tint: the sky from a deep shade of it to a light one,
// and its first selling point (its features up to the comma) as the tagline.
SceneLook catalogueLook(Color tint, const std::string& name, const std::string& features)
{
    const Color black = Color::fromRGB(0x0B0816);
    const Color white = Color::white();
    const std::string comma = "，";
    const std::string first = features.substr(0, features.find(comma));
    return { { mixed(tint, black, 0.7), mixed(tint, black, 0.25), mixed(tint, white, 0.45) }, mixed(tint, white, 0.75),
        { mixed(tint, black, 0.5), mixed(tint, black, 0.65), mixed(tint, black, 0.8) }, name, first, true };
}

// The demo game's VIP table: a title and one row a level, with the recharge it takes and its reward.
void demoVipTable(Canvas& canvas, Size size)
{
    const Color gold = Color::fromRGB(0xC8963E);
    const Color rowInk = Color::fromRGB(0x333333);
    canvas.fillRect({ 0, 0, size.width, size.height }, Color::fromRGB(0xFFF8EC));
    canvas.fillLinearGradient({ 0, 0, size.width, 200 }, 0, CornerMask::none(),
        { { Color::fromRGB(0xE2B25C), Color::fromRGB(0xF6D798) }, {}, { 0, 0 }, { 1, 0 } });
    text(canvas, "《剑侠风云》VIP特权表", { 0, 56, size.width, 90 }, 62, Color::fromRGB(0x5A3A0A));
    const double left = 60;
    const double width = size.width - 2 * left;
    // The head row and ten levels share the height left between the title and the footnote.
    const double rowHeight = (size.height - 250 - 200) / 11;
    const double textTop = (rowHeight - 50) / 2;
    const double columns[] = { 0, 0.22, 0.52 };
    const char* heads[] = { "等级", "累计充值", "专属特权" };
    canvas.fillRect({ left, 250, width, rowHeight }, gold);
    for (int column = 0; column < 3; ++column) {
        const double x = left + width * columns[column];
        const double next = column == 2 ? left + width : left + width * columns[column + 1];
        text(canvas, heads[column], { x, 250 + textTop, next - x, 50 }, 38, Color::white());
    }
    const char* rewards[] = { "每日元宝×50", "专属称号", "坐骑·踏雪", "双倍经验", "时装·青衫", "专属客服", "神兵·流光",
        "翅膀·凌霄", "跨服特权", "至尊称号" };
    const int amounts[] = { 6, 30, 98, 198, 328, 648, 1000, 2000, 5000, 10000 };
    for (int level = 0; level < 10; ++level) {
        const double y = 250 + rowHeight * (level + 1);
        canvas.fillRect({ left, y, width, rowHeight }, level % 2 == 0 ? Color::white() : Color::fromRGB(0xFDF0D8));
        const std::string cells[] = { "VIP" + std::to_string(level + 1), std::to_string(amounts[level]) + "元", rewards[level] };
        for (int column = 0; column < 3; ++column) {
            const double x = left + width * columns[column];
            const double next = column == 2 ? left + width : left + width * columns[column + 1];
            text(canvas, cells[column], { x, y + textTop, next - x, 50 }, 36, column == 0 ? gold : rowInk, column == 0);
        }
    }
    text(canvas, "以上特权以游戏内实际为准", { 0, size.height - 110, size.width, 50 }, 32, Color::fromRGB(0x999999), false);
}

// The entrances, VIP mark and rebate icons of a game's detail page, and the demo game's screenshots
// and VIP table that the demo server serves.
void drawGameDetailArtwork(const Folders& folders)
{
    const auto& folder = folders.bundle;
    // 460 x 122 design pixels.
    const Size entrance { 153, 41 };
    write(folder, "detalis_entrance_discount", entrance, [entrance](Canvas& canvas, cairo_t* cr) {
        detailEntranceCard(canvas, cr, entrance, Color::fromRGB(0xFF7A45), Color::fromRGB(0xFFB347), "折", "折扣返利", "充值返利 折扣优惠");
    });
    write(folder, "detalis_entrance_coupons", entrance, [entrance](Canvas& canvas, cairo_t* cr) {
        detailEntranceCard(canvas, cr, entrance, Color::fromRGB(0x2F7BFF), Color::fromRGB(0x6FB6FF), "券", "代金券", "领券充值更划算");
    });
    // 120 x 38 design pixels: a gold pill with "VIP".
    write(folder, "vip_sign", { 40, 13 }, [](Canvas& canvas, cairo_t*) {
        canvas.fillLinearGradient({ 0, 0, 40, 13 }, 6.5, CornerMask::all(),
            { { Color::fromRGB(0xE2B25C), Color::fromRGB(0xF6D798) }, {}, { 0, 0 }, { 1, 0 } });
        text(canvas, "VIP", { 0, 0.5, 40, 12 }, 9.5, Color::fromRGB(0x5A3A0A));
    });
    // The rebate page's section marks, 62 design pixels.
    const Size mark { 21, 21 };
    write(folder, "ico_back", mark, [mark](Canvas& canvas, cairo_t*) { rebateBadge(canvas, mark, Color::fromRGB(0xFF7A45), "返"); });
    write(folder, "ico_discount", mark, [mark](Canvas& canvas, cairo_t*) { rebateBadge(canvas, mark, Color::fromRGB(0xFF5A5F), "折"); });
    write(folder, "ico_bangding", mark, [mark](Canvas& canvas, cairo_t*) { rebateBadge(canvas, mark, blue, "绑"); });
    // The star before each offer, 30 design pixels.
    write(folder, "ico_xing", { 10, 10 }, [](Canvas&, cairo_t* cr) {
        setColor(cr, Color::fromRGB(0xFFAB47));
        starPath(cr, 10);
        cairo_fill(cr);
    });

    const auto served = folders.serverImages / "game-detail";
    std::filesystem::create_directories(served);
    const Size wide { 1280, 720 };
    const Size upright { 720, 1280 };
    const SceneLook dusk { { Color::fromRGB(0x1B2A49), Color::fromRGB(0x7A4B8C), Color::fromRGB(0xF29E6D) }, Color::fromRGB(0xFFE9B0),
        { Color::fromRGB(0x3B2F5C), Color::fromRGB(0x2A2145), Color::fromRGB(0x17122B) }, "剑侠风云", "" };
    writePixels(served, "1001-shot-1.png", wide, [&](Canvas& canvas, cairo_t* cr) {
        auto look = dusk;
        look.tagline = "万人同屏 实时国战";
        gameScene(canvas, cr, wide, false, look);
    });
    writePixels(served, "1001-shot-2.png", upright, [&](Canvas& canvas, cairo_t* cr) {
        auto look = dusk;
        look.tagline = "御剑江湖 快意恩仇";
        gameScene(canvas, cr, upright, true, look);
    });
    // Every other game of the catalogue has a wide shot of its own, small: it shows a few points
    // high on the detail page, and there are many.
    const auto catalogue = readJson(folders.serverImages.parent_path() / "games.json");
    const auto tints = gameTints(catalogue);
    const Size smallWide { 560, 315 };
    for (const auto& game : catalogue.is_object() ? catalogue["games"] : nlohmann::json::array()) {
        const std::string id = game.value("game_id", "");
        if (id == "1001" || !tints.contains(id))
            continue;
        const auto look = catalogueLook(tints.at(id), game.value("game_name", ""), game.value("features", ""));
        writePixels(served, id + "-shot-1.png", smallWide,
            [&](Canvas& canvas, cairo_t* cr) { gameScene(canvas, cr, smallWide, false, look); });
    }
    // As tall against its width as the page between the bar and the home indicator of a 375 x 812
    // point phone (375 x 693), which shows it whole: it fills that page.
    const Size table { 1125, 2079 };
    writePixels(served, "1001-vip.png", table, [table](Canvas& canvas, cairo_t*) { demoVipTable(canvas, table); });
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
    // The information centre's timeline mark (54 design pixels): a clock face on the timeline's blue.
    write(folder, "information_img_time", { 18, 18 }, [white](Canvas&, cairo_t* cr) {
        setColor(cr, Color::fromRGB(0x2089FE));
        cairo_arc(cr, 9, 9, 9, 0, 2 * std::numbers::pi);
        cairo_fill(cr);
        roundPen(cr, white, 1.4);
        cairo_arc(cr, 9, 9, 5.6, 0, 2 * std::numbers::pi);
        cairo_stroke(cr);
        cairo_move_to(cr, 9, 5.6);
        cairo_line_to(cr, 9, 9);
        cairo_line_to(cr, 11.6, 10.4);
        cairo_stroke(cr);
    });
    drawGameDetailArtwork(folders);
    drawCommentArtwork(folders);
}

} // namespace artwork
