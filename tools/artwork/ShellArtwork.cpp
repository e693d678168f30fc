/*
 * Paints the app shell's pictures with Canvas helpers and raw cairo calls, and passes each one to
 * write or writePixels as a name, a size and a drawing lambda. Both kinds of call act on the same
 * drawing, so a cairo transform or clip also moves or cuts what Canvas paints next, and later
 * calls cover earlier ones. A guide page therefore starts with guideFrame, which fills the page,
 * and the pages that show a phone place its contents by the rect that phone returns. Nothing is
 * kept between pictures. drawShellArtwork is the entry point and runs the whole set in one pass.
 */
#include "tools/artwork/ArtworkKit.h"

#include <cmath>
#include <numbers>
#include <tuple>
#include <vector>

namespace artwork {

namespace {

// Lays the page out for whatever size it is given. Widths, fonts and offsets grow with the width,
// while the group's top sits at 36% of the height, so taller screens get more room and not larger
// lettering. At 750 x 1334 the unit is 2, and the badge is 180 wide at x 285, y 480.24.
void launchPage(Canvas& canvas, Size size)
{
    const Rect all { 0, 0, size.width, size.height };
    // The last two points are fractions of the rect, from top middle to bottom middle, which makes
    // the gradient run straight down.
    canvas.fillLinearGradient(all, 0, CornerMask::none(),
        { { Color::fromRGB(0x2089FE), Color::fromRGB(0x5AB0FF) }, {}, { 0.5, 0 }, { 0.5, 1 } });
    const double unit = size.width / 375;
    canvas.fillRoundedRect({ size.width / 2 - 45 * unit, size.height * 0.36, 90 * unit, 90 * unit }, 22 * unit,
        CornerMask::all(), Color::white());
    text(canvas, "G", { size.width / 2 - 45 * unit, size.height * 0.36 + 14 * unit, 90 * unit, 70 * unit }, 52 * unit, blue);
    // The badge is 90 units tall, so an offset of 110 leaves a gap of 20 below it. This box is 40
    // tall and the next line starts at 150, directly under it.
    text(canvas, "gamebox", { 0, size.height * 0.36 + 110 * unit, size.width, 40 * unit }, 28 * unit, Color::white());
    text(canvas, "发现好玩的游戏", { 0, size.height * 0.36 + 150 * unit, size.width, 30 * unit }, 15 * unit,
        Color::white(0.85), false);
}

// The guide's pages share a layout in 375 x 812 points: a picture in the upper half over a soft
// disc of the page's colour, then the title and a line under it, clear of the dots and the button
// that the guide lays over the bottom.
struct GuideTone {
    Color main;
    // Used at partial alpha only: 0.35 for the foot of the page's gradient and 0.55 for the disc
    // behind the picture.
    Color light;
};

// Has to run before a page's own drawing, because its first fill covers the full page. The
// coordinates are fixed and nothing here scales, so the image must be written at 375 x 812. Title
// and line take up y 488 to 566, which leaves the picture the space above 488.
void guideFrame(Canvas& canvas, const GuideTone& tone, const std::string& title, const std::string& line)
{
    canvas.fillLinearGradient({ 0, 0, 375, 812 }, 0, CornerMask::none(), { { Color::white(), tone.light.withAlpha(0.35) }, {}, { 0.5, 0 }, { 0.5, 1 } });
    // A radius of half the side turns the square into a circle, centred on the page at x 187.5, y
    // 260.
    canvas.fillRoundedRect({ 37.5, 110, 300, 300 }, 150, CornerMask::all(), tone.light.withAlpha(0.55));
    text(canvas, title, { 0, 488, 375, 40 }, 26, Color::fromRGB(0x222222));
    text(canvas, line, { 0, 536, 375, 30 }, 15, Color::fromRGB(0x7E8494), false);
}

// A phone standing in the picture; answers the rect of its screen.
Rect phone(Canvas& canvas, Rect body, Color screen)
{
    // The shadow goes down first so that the body hides all but its spill around the edges.
    canvas.drawShadow(body, 26, CornerMask::all(), { Color::black(), { 0, 10 }, 0.18, 18 });
    canvas.fillRoundedRect(body, 26, CornerMask::all(), Color::fromRGB(0x1F2430));
    // The bezel is 7 points on each side. The guide's body of 151 x 290 at (112, 120) gives a
    // screen of 137 x 276 at (119, 127), and the pages' layouts depend on those numbers.
    const Rect inner { body.x() + 7, body.y() + 7, body.width() - 14, body.height() - 14 };
    canvas.fillRoundedRect(inner, 20, CornerMask::all(), screen);
    // The notch overlaps the top of the screen, so it must follow the screen's fill. Only its
    // lower corners are rounded, since its upper edge meets the bezel in the same colour.
    canvas.fillRoundedRect({ body.x() + body.width() / 2 - 22, body.y() + 7, 44, 11 }, 5.5, CornerMask::bottom(), Color::fromRGB(0x1F2430));
    return inner;
}

// Draws a four-pointed star. Both control points of each curve lie on the centre, which pulls the
// sides inwards between the tips. The size is the distance from centre to tip, so a size of 12
// spans 24 points. The path is not cleared first, so an unfinished path left on cr would be filled
// along with the star. The colour stays set on cr afterwards.
void sparkle(cairo_t* cr, Point centre, double size, Color color)
{
    setColor(cr, color);
    cairo_move_to(cr, centre.x, centre.y - size);
    cairo_curve_to(cr, centre.x, centre.y, centre.x, centre.y, centre.x + size, centre.y);
    cairo_curve_to(cr, centre.x, centre.y, centre.x, centre.y, centre.x, centre.y + size);
    cairo_curve_to(cr, centre.x, centre.y, centre.x, centre.y, centre.x - size, centre.y);
    cairo_curve_to(cr, centre.x, centre.y, centre.x, centre.y, centre.x, centre.y - size);
    cairo_fill(cr);
}

// Games: a phone full of game icons, a gamepad before it.
void gamesPage(Canvas& canvas, cairo_t* cr)
{
    const GuideTone tone { blue, Color::fromRGB(0xCFE4FF) };
    guideFrame(canvas, tone, "海量手游 随心畅玩", "精选热门游戏，一键下载");
    const Rect screen = phone(canvas, { 112, 120, 151, 290 }, Color::white());

    // One colour for each of the twelve icons. The loop below counts to 12 by hand, so the list
    // and that bound must change together.
    const Color icons[] = { Color::fromRGB(0xFF7B34), Color::fromRGB(0x2089FE), Color::fromRGB(0x34C77B), Color::fromRGB(0xFFC233),
        Color::fromRGB(0x7B61FF), Color::fromRGB(0xFF4D6D), Color::fromRGB(0x13C2C2), Color::fromRGB(0xFF9F1C), Color::fromRGB(0x3D5AFE),
        Color::fromRGB(0xF5576C), Color::fromRGB(0x00B894), Color::fromRGB(0x6C5CE7) };
    // With a screen 137 wide, 10 points are kept free at each side and a cell is (137 - 20) / 3 =
    // 39. The icon inside it is 31 square, with 4 points free on its left and right.
    const double cell = (screen.width() - 20) / 3;
    for (int index = 0; index < 12; ++index) {
        const double x = screen.x() + 10 + cell * (index % 3) + 4;
        // Rows are 39 + 12 = 51 apart, starting at y 153, 204, 255 and 306. The last name strip
        // ends at 345, which is 14 points above the download bar at 359.
        const double y = screen.y() + 26 + (cell + 12) * (index / 3);
        const Rect icon { x, y, cell - 8, cell - 8 };
        canvas.fillLinearGradient(icon, 10, CornerMask::all(), { { icons[index], icons[index].withAlpha(0.75) }, {}, { 0, 0 }, { 1, 1 } });
        // The marks change colour, line width and line cap. Saving here and restoring after the
        // switch keeps those settings from reaching the next icon or the gamepad.
        cairo_save(cr);
        // A white mark on each icon: a star, a ball, a sword's blade, by turns.
        setColor(cr, Color::white(0.9));
        const double cx = x + icon.width() / 2;
        const double cy = y + icon.height() / 2;
        // The remainder that picks the mark is also the column, so each column repeats one mark:
        // stars on the left, balls in the middle, blades on the right.
        switch (index % 3) {
        case 0:
            sparkle(cr, { cx, cy }, icon.width() * 0.3, Color::white(0.9));
            break;
        case 1:
            cairo_arc(cr, cx, cy, icon.width() * 0.2, 0, 2 * std::numbers::pi);
            cairo_fill(cr);
            break;
        default:
            cairo_move_to(cr, cx - icon.width() * 0.22, cy + icon.width() * 0.22);
            cairo_line_to(cr, cx + icon.width() * 0.18, cy - icon.width() * 0.18);
            cairo_set_line_width(cr, 3.5);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
            break;
        }
        cairo_restore(cr);
        // Stands for the game's name: a strip 4 points below the icon and 23 wide, inset by 4 at
        // both ends.
        canvas.fillRoundedRect({ x + 4, y + cell - 4, cell - 16, 4 }, 2, CornerMask::all(), Color::fromRGB(0xDADDE3));
    }
    // The "download" bar at the bottom of the phone's screen.
    canvas.fillRoundedRect({ screen.x() + 16, screen.maxY() - 44, screen.width() - 32, 26 }, 13, CornerMask::all(), blue);
    text(canvas, "立即下载", { screen.x() + 16, screen.maxY() - 40, screen.width() - 32, 20 }, 12, Color::white());

    // A gamepad in a white disc, before the phone.
    const Rect disc { 218, 300, 96, 96 };
    canvas.drawShadow(disc, 48, CornerMask::all(), { blue, { 0, 8 }, 0.3, 16 });
    canvas.fillRoundedRect(disc, 48, CornerMask::all(), Color::white());
    // The box lies 12 points inside the disc on every side, which keeps the gamepad clear of the
    // round edge.
    drawScaled(cr, { 230, 312, 72, 72 }, 25, [cr] { gamepad(cr, blue); });

    sparkle(cr, { 84, 170 }, 12, Color::fromRGB(0xFFC233));
    sparkle(cr, { 300, 150 }, 8, blue.withAlpha(0.6));
    sparkle(cr, { 70, 330 }, 7, blue.withAlpha(0.45));
}

// Gifts: a gift box with its lid lifting and the code cards coming out of it.
void giftsPage(Canvas& canvas, cairo_t* cr)
{
    const Color giftOrange = Color::fromRGB(0xFF7B34);
    const GuideTone tone { giftOrange, Color::fromRGB(0xFFE0CC) };
    guideFrame(canvas, tone, "福利礼包 天天领取", "独家礼包码，领取即用");

    // Two code cards fanning out of the box.
    const struct {
        double angle;
        double x;
        const char* code;
        Color colour;
    } cards[] = { { -0.22, 96, "VIP-6688", Color::fromRGB(0xFFC233) }, { 0.18, 176, "GB-2024", Color::fromRGB(0x2089FE) } };
    // The cards are painted before the box and lid, which then cover their lower ends and make
    // them seem to rise out of it. The second card overlaps the first for the same reason of
    // order.
    for (const auto& card : cards) {
        cairo_save(cr);
        // Moves the origin to the card's centre, turns it, then steps back by half of 104 x 140,
        // so the card turns about its middle and can be drawn from (0, 0). The first card is
        // centred at (148, 222) and leans left by 0.22 radians, about 12.6 degrees. Turning before
        // the first move would swing the card around the page's corner.
        cairo_translate(cr, card.x + 52, 222);
        cairo_rotate(cr, card.angle);
        cairo_translate(cr, -52, -70);
        canvas.drawShadow({ 0, 0, 104, 140 }, 12, CornerMask::all(), { Color::black(), { 0, 6 }, 0.12, 10 });
        canvas.fillRoundedRect({ 0, 0, 104, 140 }, 12, CornerMask::all(), Color::white());
        // Uses the card's own radius on the top corners only, so the band follows the card's
        // outline and ends in a straight edge.
        canvas.fillRoundedRect({ 0, 0, 104, 46 }, 12, CornerMask::top(), card.colour);
        text(canvas, "礼包码", { 0, 12, 104, 24 }, 15, Color::white());
        text(canvas, card.code, { 0, 62, 104, 22 }, 14, Color::fromRGB(0x222222));
        cairo_restore(cr);
    }

    // The box, its ribbon and bow, and the lid lifted above it.
    const Rect box { 97, 298, 181, 116 };
    canvas.drawShadow(box, 10, CornerMask::all(), { giftOrange, { 0, 10 }, 0.3, 18 });
    canvas.fillLinearGradient(box, 10, CornerMask::bottom(), { { giftOrange, Color::fromRGB(0xFF5A1F) }, {}, { 0.5, 0 }, { 0.5, 1 } });
    // The box is centred on the page at x 187.5, and the ribbon covers 14 points to either side of
    // that line.
    canvas.fillRect({ box.x() + box.width() / 2 - 14, box.y(), 28, box.height() }, Color::fromRGB(0xFFD66B));
    const Rect lid { 85, 262, 205, 38 };
    cairo_save(cr);
    // The same move, turn and step back as for the cards, about the lid's centre at (187.5, 281).
    // The turn of -0.08 radians raises the right end by about 8 points. Ribbon and bow are drawn
    // before the restore, in the lid's own coordinates, so they tilt with it.
    cairo_translate(cr, lid.x() + lid.width() / 2, lid.y() + lid.height() / 2);
    cairo_rotate(cr, -0.08);
    cairo_translate(cr, -lid.width() / 2, -lid.height() / 2);
    canvas.fillLinearGradient({ 0, 0, lid.width(), lid.height() }, 8, CornerMask::all(),
        { { Color::fromRGB(0xFF9A5C), giftOrange }, {}, { 0.5, 0 }, { 0.5, 1 } });
    canvas.fillRect({ lid.width() / 2 - 16, 0, 32, lid.height() }, Color::fromRGB(0xFFD66B));
    // The bow's two loops.
    roundPen(cr, Color::fromRGB(0xFFD66B), 9);
    // The sign mirrors one curve about the lid's middle. Each loop starts and ends at the same
    // point, 2 points above the lid, and its control points lie higher still, where y is negative.
    for (const double side : { -1.0, 1.0 }) {
        cairo_new_path(cr);
        cairo_move_to(cr, lid.width() / 2, -2);
        cairo_curve_to(cr, lid.width() / 2 + side * 30, -34, lid.width() / 2 + side * 44, -4, lid.width() / 2, -2);
        cairo_stroke(cr);
    }
    cairo_restore(cr);

    // Coins and sparkles around it.
    for (const auto& [x, y, r] : std::vector<std::tuple<double, double, double>> { { 70, 392, 17 }, { 316, 392, 13 }, { 300, 150, 10 } }) {
        // A coin is two discs on one centre. For a radius of 17 the lighter one has a radius of
        // 11.56, which leaves a darker rim of 5.44.
        canvas.fillRoundedRect({ x - r, y - r, 2 * r, 2 * r }, r, CornerMask::all(), Color::fromRGB(0xFFC233));
        canvas.fillRoundedRect({ x - r * 0.68, y - r * 0.68, 1.36 * r, 1.36 * r }, r * 0.68, CornerMask::all(), Color::fromRGB(0xFFD66B));
        text(canvas, "¥", { x - r, y - r * 0.72, 2 * r, 2 * r }, r * 1.1, Color::fromRGB(0xE08A00));
    }
    sparkle(cr, { 80, 200 }, 11, giftOrange.withAlpha(0.7));
    sparkle(cr, { 318, 260 }, 8, Color::fromRGB(0xFFC233));
}

// Videos: a phone playing a game's video, bullet comments flying across, a liked heart.
void videosPage(Canvas& canvas, cairo_t* cr)
{
    const Color violet = Color::fromRGB(0x7B61FF);
    const GuideTone tone { violet, Color::fromRGB(0xE2DCFF) };
    guideFrame(canvas, tone, "精彩视频 一刷就看", "热门游戏视频，边看边聊");
    const Rect screen = phone(canvas, { 112, 120, 151, 290 }, Color::fromRGB(0x111522));

    // The video: a dusk sky over hills.
    const Rect video { screen.x(), screen.y() + 70, screen.width(), 136 };
    // The middle colour sits at 60% of the height, so the pink falls low in the sky, near the
    // hills.
    canvas.fillLinearGradient(video, 0, CornerMask::none(),
        { { Color::fromRGB(0x5B3FD9), Color::fromRGB(0xFF7B9C), Color::fromRGB(0xFFC98B) }, { 0, 0.6, 1 }, { 0.5, 0 }, { 0.5, 1 } });
    cairo_save(cr);
    // The clip holds for all drawing until the restore below. The play button and the comments
    // come after that restore because the comments reach beyond the video.
    canvas.clipToRect(video);
    setColor(cr, Color::fromRGB(0x2B2060));
    cairo_move_to(cr, video.x(), video.maxY());
    cairo_line_to(cr, video.x(), video.maxY() - 40);
    cairo_line_to(cr, video.x() + 45, video.maxY() - 78);
    cairo_line_to(cr, video.x() + 85, video.maxY() - 38);
    cairo_line_to(cr, video.x() + 110, video.maxY() - 60);
    cairo_line_to(cr, video.maxX(), video.maxY() - 26);
    cairo_line_to(cr, video.maxX(), video.maxY());
    cairo_close_path(cr);
    cairo_fill(cr);
    // The hills' fill has already emptied the path, so this arc starts afresh with no line joining
    // it to them. The sun's lowest point is at y 247 and the highest hill at 255, so they do not
    // touch.
    cairo_arc(cr, video.x() + 100, video.y() + 36, 14, 0, 2 * std::numbers::pi);
    setColor(cr, Color::fromRGB(0xFFF1C9));
    cairo_fill(cr);
    cairo_restore(cr);
    // The play button, the progress line and the caption under the video.
    drawScaled(cr, { screen.x() + screen.width() / 2 - 22, video.y() + video.height() / 2 - 22, 44, 44 }, 40, [cr] { playButton(cr); });
    canvas.fillRect({ video.x(), video.maxY() + 6, video.width(), 3 }, Color::white(0.25));
    // Painted over the pale track at the same place: 40% of 137, or 54.8 points, shows as played.
    canvas.fillRect({ video.x(), video.maxY() + 6, video.width() * 0.4, 3 }, violet);
    canvas.fillRoundedRect({ screen.x() + 12, video.maxY() + 22, 90, 8 }, 4, CornerMask::all(), Color::white(0.7));
    canvas.fillRoundedRect({ screen.x() + 12, video.maxY() + 38, 60, 8 }, 4, CornerMask::all(), Color::white(0.4));

    // Bullet comments drifting across the phone and beyond it.
    const struct {
        double x;
        double y;
        const char* words;
        Color colour;
    } comments[] = { { 46, 150, "这关太难了", Color::fromRGB(0xFF7B34) }, { 196, 186, "666", violet },
        { 60, 226, "求游戏名字！", Color::fromRGB(0x2089FE) }, { 214, 262, "已下载", Color::fromRGB(0x34C77B) } };
    for (const auto& comment : comments) {
        // The pill is as wide as its words plus 24 points. The font size of 12 measured here has
        // to match the size passed to text below, or the pill would stop fitting its words.
        const double width = 24 + TextLayout::measure(comment.words, Font::system(12, Font::Weight::bold), {}).width;
        // The height of 26 goes with the radius of 13 used below, which makes both ends half
        // circles.
        const Rect pill { comment.x, comment.y, width, 26 };
        canvas.drawShadow(pill, 13, CornerMask::all(), { Color::black(), { 0, 4 }, 0.12, 8 });
        canvas.fillRoundedRect(pill, 13, CornerMask::all(), Color::white());
        text(canvas, comment.words, { pill.x(), pill.y() + 4, pill.width(), 20 }, 12, comment.colour);
    }

    // A liked heart with its count.
    const Rect heartDisc { 238, 318, 72, 72 };
    canvas.drawShadow(heartDisc, 36, CornerMask::all(), { violet, { 0, 8 }, 0.3, 14 });
    canvas.fillRoundedRect(heartDisc, 36, CornerMask::all(), Color::white());
    setColor(cr, Color::fromRGB(0xFF4D6D));
    const double hx = heartDisc.x() + 36;
    const double hy = heartDisc.y() + 30;
    // Starts at the lower tip (274, 366), curves up the left side to the notch at (274, 340) and
    // returns down the right with mirrored control points. The count's box begins at y 368, just
    // under the tip.
    cairo_move_to(cr, hx, hy + 18);
    cairo_curve_to(cr, hx - 26, hy + 2, hx - 16, hy - 20, hx, hy - 8);
    cairo_curve_to(cr, hx + 16, hy - 20, hx + 26, hy + 2, hx, hy + 18);
    cairo_fill(cr);
    text(canvas, "1.2万", { heartDisc.x(), heartDisc.y() + 50, heartDisc.width(), 16 }, 10, Color::fromRGB(0x7E8494));

    sparkle(cr, { 76, 330 }, 10, violet.withAlpha(0.6));
    sparkle(cr, { 300, 140 }, 9, Color::fromRGB(0xFFC233));
}

} // namespace

// Tab icons, the game tab's mode buttons and search glass, the back arrow, the update card, launch
// images and the app's own first-run guide.
void drawShellArtwork(const Folders& folders)
{
    const auto& folder = folders.bundle;
    // The icon functions are called here without drawScaled, so their own coordinates are the
    // image's points and this size has to match the 25 given to drawScaled for the gamepad
    // elsewhere. The play button likewise gets 40 x 40.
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
        // A selected button has larger, darker words set 3 points higher. Its text box ends at y
        // 30, clear of the bar at 31, and the bar is centred: 24 + 21 + 24 = 69.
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
        // The handle starts at (8, 8), about 4.24 from the centre. The ring's stroke reaches 3.8 +
        // 0.75 = 4.55, so the two join without a gap.
        cairo_arc(cr, 5, 5, 3.8, 0, 2 * std::numbers::pi);
        cairo_stroke(cr);
        cairo_move_to(cr, 8, 8);
        cairo_line_to(cr, 11, 11);
        cairo_stroke(cr);
    });

    // The back arrow of every pushed page's own bar.
    write(folder, "registration_btn_close", { 10, 17 }, [](Canvas&, cairo_t* cr) {
        // A pen 2 points wide reaches 1 point beyond the path. Keeping the path 1.5 from the edges
        // leaves half a point free, so the tips are not cut off.
        roundPen(cr, Color::fromRGB(0x222222), 2);
        cairo_move_to(cr, 8.5, 1.5);
        cairo_line_to(cr, 1.5, 8.5);
        cairo_line_to(cr, 8.5, 15.5);
        cairo_stroke(cr);
    });

    // The update prompt's card and its close cross.
    write(folder, "update_bg", { 258, 321 }, [](Canvas& canvas, cairo_t*) {
        // White fills the whole card first and the gradient then covers the top 140 points,
        // leaving the lower 181 white.
        canvas.fillRect({ 0, 0, 258, 321 }, Color::white());
        canvas.fillLinearGradient({ 0, 0, 258, 140 }, 0, CornerMask::none(),
            { { Color::fromRGB(0x2089FE), Color::fromRGB(0x62B2FF) }, {}, { 0, 0 }, { 1, 1 } });
        canvas.fillRoundedRect({ 22, 30, 70, 70 }, 35, CornerMask::all(), Color::white(0.25));
        // Shares its centre (57, 65) with the pale disc beneath it.
        canvas.fillRoundedRect({ 40, 48, 34, 34 }, 8, CornerMask::all(), Color::white());
        text(canvas, "↑", { 40, 50, 34, 30 }, 22, blue);
    });
    write(folder, "update_btn_close", { 14, 14 }, [](Canvas&, cairo_t* cr) {
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        cairo_set_line_width(cr, 2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, 2, 2);
        cairo_line_to(cr, 12, 12);
        // A second move starts a separate line in the same path, so one stroke draws both arms of
        // the cross.
        cairo_move_to(cr, 12, 2);
        cairo_line_to(cr, 2, 12);
        cairo_stroke(cr);
    });

    // Launch images: the bundle's own, and one per screen size of the machine table, in pixels.
    write(folder, "LaunchImage", { 375, 812 }, [](Canvas& canvas, cairo_t*) { launchPage(canvas, { 375, 812 }); });
    // These names carry their .png ending because they go to writePixels, while the names passed
    // to write have none.
    const struct {
        const char* name;
        int width;
        int height;
    } launches[] = { { "LaunchImage_750_1334.png", 750, 1334 }, { "LaunchImage_828_1792.png", 828, 1792 },
        { "LaunchImage_1242_2208.png", 1242, 2208 }, { "LaunchImage_1125_2436.png", 1125, 2436 },
        { "LaunchImage_1242_2688.png", 1242, 2688 } };
    for (const auto& launch : launches) {
        // The same size serves as the image size and as the layout size, so the artwork is drawn
        // at full resolution and not enlarged. At 1125 x 2436 the unit is 3 and the page is
        // exactly the 375 x 812 one, three times as large.
        const Size pixels { double(launch.width), double(launch.height) };
        writePixels(folder, launch.name, pixels, [pixels](Canvas& canvas, cairo_t*) { launchPage(canvas, pixels); });
    }

    // The first-run guide's own three pages, shown when the server gives none: the games, the gift
    // packs and the videos that the app offers.
    write(folder, "guild_img_1one", { 375, 812 }, [](Canvas& canvas, cairo_t* cr) { gamesPage(canvas, cr); });
    write(folder, "guild_img_2two", { 375, 812 }, [](Canvas& canvas, cairo_t* cr) { giftsPage(canvas, cr); });
    write(folder, "guild_img_3three", { 375, 812 }, [](Canvas& canvas, cairo_t* cr) { videosPage(canvas, cr); });
}

} // namespace artwork
