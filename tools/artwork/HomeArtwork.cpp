#include "tools/artwork/ArtworkKit.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace artwork {

namespace {

const Color orange = Color::fromRGB(0xFFAB47);
const Color red = Color::fromRGB(0xFF6551);

// A lighter or darker shade of a colour: towards white for a positive amount, black for a negative.
Color shade(Color color, double amount)
{
    const double target = amount > 0 ? 1 : 0;
    const double part = std::abs(amount);
    return { color.red + (target - color.red) * part, color.green + (target - color.green) * part,
        color.blue + (target - color.blue) * part, color.alpha };
}

// The announcement ticker's loudspeaker, in a 25-point square.
void loudspeaker(cairo_t* cr, Color color)
{
    setColor(cr, color);
    cairo_move_to(cr, 3, 9);
    cairo_line_to(cr, 8, 9);
    cairo_line_to(cr, 15, 3);
    cairo_line_to(cr, 15, 22);
    cairo_line_to(cr, 8, 16);
    cairo_line_to(cr, 3, 16);
    cairo_close_path(cr);
    cairo_fill(cr);
    roundPen(cr, color, 2);
    cairo_arc(cr, 15, 12.5, 5, -std::numbers::pi / 4, std::numbers::pi / 4);
    cairo_stroke(cr);
    cairo_arc(cr, 15, 12.5, 9, -std::numbers::pi / 4, std::numbers::pi / 4);
    cairo_stroke(cr);
}

// A tag chip of the recommended cards: a pill with a darker round end that holds the chip's number.
void chip(Canvas& canvas, Size size, Color tone)
{
    const double radius = size.height / 2;
    canvas.fillLinearGradient({ 0, 0, size.width, size.height }, radius, CornerMask::all(),
        { { tone, shade(tone, 0.25) }, {}, { 0, 0.5 }, { 1, 0.5 } });
    canvas.fillRoundedRect({ 0, 0, size.height, size.height }, radius, CornerMask::all(), shade(tone, -0.15));
}

// The ribbon over the first recommended card: a band reaching past the card's left edge, its end
// folded back under the card.
void ribbon(Canvas& canvas, cairo_t* cr, Size size)
{
    const double fold = size.height * 0.22;
    const double band = size.height - fold;
    setColor(cr, Color::fromRGB(0xB8431F));
    cairo_move_to(cr, 0, band);
    cairo_line_to(cr, fold * 1.6, band);
    cairo_line_to(cr, fold * 1.6, size.height);
    cairo_close_path(cr);
    cairo_fill(cr);
    canvas.fillLinearGradient({ 0, 0, size.width, band }, band / 2, CornerMask { false, true, false, true },
        { { Color::fromRGB(0xFF5E3A), Color::fromRGB(0xFF9A44) }, {}, { 0, 0.5 }, { 1, 0.5 } });
    text(canvas, "今日推荐", { 0, band * 0.14, size.width * 0.92, band * 0.75 }, band * 0.56, Color::white());
}

// A picture of the demo server's feed: a banner or an advert row. The words sit on the left over a
// gradient, a round badge with one character on the right, and a button under the words.
struct Poster {
    Color from;
    Color to;
    std::string title;
    std::string line;
    std::string badge;
    std::string button;
};

void poster(Canvas& canvas, cairo_t* cr, Size size, const Poster& look)
{
    const double unit = size.height / 100;
    canvas.fillLinearGradient({ 0, 0, size.width, size.height }, 0, CornerMask::none(),
        { { look.from, look.to }, {}, { 0, 0 }, { 1, 1 } });
    // Soft rings behind the badge.
    cairo_set_line_width(cr, 4 * unit);
    for (const double ring : { 46.0, 64.0 }) {
        cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
        cairo_arc(cr, size.width - 36 * unit, 50 * unit, ring * unit, 0, 2 * std::numbers::pi);
        cairo_stroke(cr);
    }
    const double badge = 56 * unit;
    const Rect badgeBox { size.width - 36 * unit - badge / 2, 50 * unit - badge / 2, badge, badge };
    canvas.drawShadow(badgeBox, badge / 2, CornerMask::all(), { Color::black(), { 0, 2 * unit }, 0.25, 6 * unit });
    canvas.fillRoundedRect(badgeBox, badge / 2, CornerMask::all(), Color::white(0.95));
    text(canvas, look.badge, { badgeBox.x(), badgeBox.y() + 8 * unit, badge, 40 * unit }, 30 * unit, shade(look.from, -0.2));

    const double left = 8 * unit;
    // The words take the room left of the badge.
    const double width = badgeBox.x() - left - 6 * unit;
    TextAttributes titleStyle;
    titleStyle.font = Font::system(15 * unit, Font::Weight::bold);
    titleStyle.color = Color::white();
    titleStyle.shadow = Shadow { Color::black(), { 0, 1 * unit }, 0.25, 3 * unit };
    TextLayout::Options options;
    options.alignment = TextAlignment::left;
    options.numberOfLines = 1;
    canvas.drawText(AttributedString(look.title, titleStyle), { left, 18 * unit, width, 24 * unit }, options);
    TextAttributes lineStyle;
    lineStyle.font = Font::system(8.5 * unit);
    lineStyle.color = Color::white(0.9);
    canvas.drawText(AttributedString(look.line, lineStyle), { left, 46 * unit, width, 14 * unit }, options);
    const Rect button { left, 66 * unit, 34 * unit, 14 * unit };
    canvas.fillRoundedRect(button, 7 * unit, CornerMask::all(), Color::fromRGB(0xFFE082));
    text(canvas, look.button, { button.x(), button.y() + 2 * unit, button.width(), 10 * unit }, 7.5 * unit,
        shade(look.from, -0.35));
}

// An article's cover: a card in its kind's tone (or its game's tint), a faint ring, its kind in a
// pill and its title in large letters, so that no two articles look alike.
void articleCover(Canvas& canvas, cairo_t* cr, Size size, Color tone, const std::string& kind, const std::string& title)
{
    // Flat colours keep the file small: there are many covers.
    canvas.fillRect({ 0, 0, size.width, size.height }, tone);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.16);
    cairo_set_line_width(cr, 14);
    cairo_arc(cr, size.width - 30, 18, 58, 0, 2 * std::numbers::pi);
    cairo_stroke(cr);
    const Rect pill { 10, 10, 46, 22 };
    canvas.fillRoundedRect(pill, 11, CornerMask::all(), Color::white(0.92));
    text(canvas, kind, { pill.x(), pill.y() + 2, pill.width(), 18 }, 13, shade(tone, -0.3));
    TextAttributes style;
    style.font = Font::system(20, Font::Weight::bold);
    style.color = Color::white();
    TextLayout::Options options;
    options.alignment = TextAlignment::left;
    options.numberOfLines = 2;
    canvas.drawText(AttributedString(title, style), { 12, 44, size.width - 24, 88 }, options);
}

// A title as a cover shows it: without the days it names, which the server gives from the day it
// serves the article ("{{CN_DAY:2}}停服维护" is "停服维护"), while a picture drawn once would show
// the day it was drawn for ever.
std::string withoutDays(std::string title)
{
    for (const std::string_view token : { "{{CN_DAY:", "{{DAY:", "{{DATE:" }) {
        for (auto at = title.find(token); at != std::string::npos; at = title.find(token, at)) {
            const auto end = title.find("}}", at);
            title.erase(at, end == std::string::npos ? std::string::npos : end + 2 - at);
        }
    }
    return title;
}

// The covers of the demo server's articles, one "articles/<article id>.png" each, in the tone of
// the article's kind, or the tint of its game.
void writeArticleCovers(const std::filesystem::path& folder)
{
    const auto articles = readJson(folder.parent_path() / "articles" / "articles.json");
    const auto catalogue = readJson(folder.parent_path() / "games.json");
    if (!articles.is_object() || !articles["articles"].is_array() || !catalogue.is_object() || !catalogue["games"].is_array()) {
        std::fprintf(stderr, "no articles or game catalogue next to %s\n", folder.c_str());
        return;
    }
    const auto tintByGame = gameTints(catalogue);
    // By category: "2" news, "3" activities, "4" notices, "5" guides.
    const std::map<std::string, std::pair<Color, const char*>> kinds { { "2", { orange, "资讯" } }, { "3", { red, "活动" } },
        { "4", { Color::fromRGB(0x2089FE), "公告" } }, { "5", { Color::fromRGB(0x34C77B), "攻略" } } };
    std::filesystem::create_directories(folder / "articles");
    const Size cover { 276, 142 };
    for (const auto& article : articles["articles"]) {
        const auto kind = kinds.contains(article.value("category", "")) ? kinds.at(article.value("category", "")) : kinds.at("2");
        const auto game = tintByGame.find(article.value("game_id", ""));
        const Color tone = game != tintByGame.end() ? game->second : kind.first;
        const std::string title = withoutDays(article.value("post_title", ""));
        writePixels(folder / "articles", article.value("article_id", "0") + ".png", cover,
            [&](Canvas& canvas, cairo_t* cr) { articleCover(canvas, cr, cover, tone, kind.second, title); });
    }
}

// The feed's pictures on the demo server, under "feed/": banners as wide as a phone's screen and
// advert rows, at the pixel sizes a phone would load.
void writeFeedPictures(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    struct Named {
        const char* file;
        Poster look;
    };
    const Size banner { 1080, 490 };
    const std::vector<Named> banners {
        { "banner-spring.png", { Color::fromRGB(0xD7261E), Color::fromRGB(0xFF8A3D), "新春狂欢 福利大放送",
                                   "每日登录领礼包，7 天送 888 元宝", "福", "立即参与" } },
        { "banner-1001.png", { Color::fromRGB(0x1B3A6B), Color::fromRGB(0xE8553D), "剑侠风云 全新资料片",
                                 "御剑九州今日上线，万人同屏再战江湖", "剑", "查看详情" } },
        { "banner-weekly.png", { Color::fromRGB(0x12877A), Color::fromRGB(0x4FD1A5), "每周上新 好游先玩",
                                   "编辑精选，每周五准时更新", "新", "敬请期待" } },
        { "banner-h5.png", { Color::fromRGB(0x5B3CC4), Color::fromRGB(0xB06BF2), "H5 小游戏 即点即玩",
                               "无需下载，疯狂赛车等你来战", "玩", "马上开玩" } },
        { "banner-recharge.png", { Color::fromRGB(0x0B6E4F), Color::fromRGB(0x2FB67C), "充值中心 支付有礼",
                                     "支付宝、微信支付任选，即充即到", "充", "去充值" } },
    };
    for (const auto& each : banners)
        writePixels(folder, each.file, banner, [&](Canvas& canvas, cairo_t* cr) { poster(canvas, cr, banner, each.look); });
    const Size advert { 1000, 370 };
    const std::vector<Named> adverts {
        { "advert-1005.png", { Color::fromRGB(0x0F2350), Color::fromRGB(0x2D6CDF), "星际远征 新赛季开启",
                                 "组队讨伐星际巨兽，赢取限定战舰", "星", "去看看" } },
        { "advert-booking.png", { Color::fromRGB(0xF5761A), Color::fromRGB(0xFFB547), "新游预约 首发有礼",
                                    "预约即领首发礼包，上线提醒不错过", "约", "去预约" } },
        { "advert-1009.png", { Color::fromRGB(0x1E8E3E), Color::fromRGB(0x7ED957), "疯狂赛车 点开就玩",
                                 "不用下载，一秒进入赛道", "车", "去玩" } },
    };
    for (const auto& each : adverts)
        writePixels(folder, each.file, advert, [&](Canvas& canvas, cairo_t* cr) { poster(canvas, cr, advert, each.look); });
}

} // namespace

// The pictures of the game tab's feed, lists, rankings and search.
void drawHomeArtwork(const Folders& folders)
{
    const auto& folder = folders.bundle;
    // The ticker's icon (40 x 36 design pixels).
    write(folder, "gonggao", { 14, 12.5 }, [](Canvas&, cairo_t* cr) {
        drawScaled(cr, { 0.5, 0, 12.5, 12.5 }, 25, [cr] { loudspeaker(cr, Color::fromRGB(0xFF3736)); });
    });
    // The articles header's icon (49 x 46): a blue notice sheet with its lines, and its "更多" arrow
    // (20 x 35): a grey chevron.
    write(folder, "my_list_ico_announcement", { 17, 16 }, [](Canvas& canvas, cairo_t* cr) {
        canvas.fillRoundedRect({ 1, 0.5, 15, 15 }, 3, CornerMask::all(), Color::fromRGB(0x2089FE));
        roundPen(cr, Color::white(), 1.6);
        for (const double y : { 5.0, 8.5, 12.0 }) {
            cairo_move_to(cr, 5, y);
            cairo_line_to(cr, y == 12.0 ? 9.5 : 12, y);
        }
        cairo_stroke(cr);
    });
    write(folder, "my_list_btn_more", { 7, 12 }, [](Canvas&, cairo_t* cr) {
        roundPen(cr, Color::fromRGB(0x999999), 1.5);
        cairo_move_to(cr, 1.5, 1.5);
        cairo_line_to(cr, 5.5, 6);
        cairo_line_to(cr, 1.5, 10.5);
        cairo_stroke(cr);
    });
    // The recommended cards' tag chips (255 x 70) and the first card's ribbon (365 x 92).
    const Size chipSize { 85, 23 };
    const Color chipTones[] = { orange, Color::fromRGB(0x21A9FF), red };
    for (int index = 0; index < 3; ++index) {
        write(folder, "my_list_bg_list" + std::to_string(index + 1), chipSize,
            [&](Canvas& canvas, cairo_t*) { chip(canvas, chipSize, chipTones[index]); });
    }
    const Size ribbonSize { 121, 30 };
    write(folder, "my_list_ico_recommond", ribbonSize, [&](Canvas& canvas, cairo_t* cr) { ribbon(canvas, cr, ribbonSize); });

    writeFeedPictures(folders.serverImages / "feed");
    writeArticleCovers(folders.serverImages);
}

} // namespace artwork
