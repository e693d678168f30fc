/*
 * Paints the video feed's icons, placeholders and covers. The icons and placeholders have fixed
 * names and go to the bundle folder, while the covers are driven by two JSON files beside the
 * server's image folder: one lists the videos, the other gives each game's name and colour.
 * drawVideoArtwork calls one writer per group, and the writers share no state beyond the constant
 * videoShade. Within a picture, backgrounds and halos come first, since later drawing covers them.
 */
#include "tools/artwork/ArtworkKit.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <map>
#include <numbers>

namespace artwork {

namespace {

// Shared by the dots in the comment bubble, the loading cover and the foot of the finished covers,
// so changing it alters all three.
const Color videoShade = Color::fromRGB(0x16181F);

// Never throws for bad JSON: the false argument turns exceptions off, and a missing, empty or
// malformed file gives a discarded value. That value is not an object, which is what the caller
// tests for.
nlohmann::json readVideoJson(const std::filesystem::path& file)
{
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

// A heart in a 25-point square.
void heart(cairo_t* cr)
{
    // Only builds the path, mirrored about x 12.5; the caller sets the colour and fills it.
    cairo_move_to(cr, 12.5, 21.5);
    cairo_curve_to(cr, 2, 14.5, 1.5, 8, 4.5, 5.5);
    cairo_curve_to(cr, 7.5, 3, 11, 4, 12.5, 7.5);
    cairo_curve_to(cr, 14, 4, 17.5, 3, 20.5, 5.5);
    cairo_curve_to(cr, 23.5, 8, 23, 14.5, 12.5, 21.5);
    cairo_close_path(cr);
}

// The soft dark halo that keeps a white icon readable on any picture.
void halo(cairo_t* cr, Rect box)
{
    // Must be drawn before the icon, which it would otherwise darken. It leaves its faint black as
    // the current colour, so the icon has to set its own. The radius comes from the width alone,
    // so the box should be square.
    cairo_set_source_rgba(cr, 0, 0, 0, 0.18);
    cairo_arc(cr, box.midX(), box.midY(), box.width() / 2, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
}

// The column of a video page: like (white, or red once liked), comment and share, 32 points square.
void writeColumnIcons(const std::filesystem::path& folder)
{
    const Size size { 32, 32 };
    // The halo fills the full 32 points, while the icon is kept 3 points inside it so that a dark
    // margin shows around the white.
    const Rect box { 3, 3, 26, 26 };
    for (const bool liked : { false, true }) {
        write(folder, liked ? "sp_btn_dzs" : "sp_btn_dzn", size, [=](Canvas&, cairo_t* cr) {
            halo(cr, { 0, 0, 32, 32 });
            drawScaled(cr, box, 25, [cr, liked] {
                heart(cr);
                setColor(cr, liked ? Color::fromRGB(0xFF3B5C) : Color::white());
                cairo_fill(cr);
            });
        });
    }
    write(folder, "sp_btn_comment", size, [=](Canvas&, cairo_t* cr) {
        halo(cr, { 0, 0, 32, 32 });
        drawScaled(cr, box, 25, [cr] {
            setColor(cr, Color::white());
            cairo_new_sub_path(cr);
            cairo_arc(cr, 12.5, 11.5, 9, 0, 2 * std::numbers::pi);
            cairo_fill(cr);
            // The bubble's tail overlaps the circle, and as both are white they merge into one
            // shape. The dots follow in a dark colour and so must come after both fills.
            cairo_move_to(cr, 6, 16);
            cairo_line_to(cr, 4, 22);
            cairo_line_to(cr, 11, 19);
            cairo_close_path(cr);
            cairo_fill(cr);
            setColor(cr, videoShade);
            for (const double x : { 8.5, 12.5, 16.5 }) {
                cairo_arc(cr, x, 11.5, 1.4, 0, 2 * std::numbers::pi);
                cairo_fill(cr);
            }
        });
    });
    write(folder, "sp_btn_share", size, [=](Canvas&, cairo_t* cr) {
        halo(cr, { 0, 0, 32, 32 });
        drawScaled(cr, box, 25, [cr] {
            setColor(cr, Color::white());
            // The arrow's head runs from y 4 to 20 with its tip at (23, 12). The shaft meets it at
            // y 15 and y 9, and its two curves meet at the tail's point, (2.5, 21.5).
            cairo_move_to(cr, 14, 4);
            cairo_line_to(cr, 23, 12);
            cairo_line_to(cr, 14, 20);
            cairo_line_to(cr, 14, 15);
            cairo_curve_to(cr, 9, 15, 5, 17, 2.5, 21.5);
            cairo_curve_to(cr, 3.5, 14, 7.5, 9.5, 14, 9);
            cairo_close_path(cr);
            cairo_fill(cr);
        });
    });
}

// The play mark over a paused video: a white triangle in a translucent ring.
void writePlayMark(const std::filesystem::path& folder)
{
    write(folder, "sp_btn_icon_pause", { 64, 64 }, [](Canvas&, cairo_t* cr) {
        cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
        cairo_arc(cr, 32, 32, 30, 0, 2 * std::numbers::pi);
        cairo_fill(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
        cairo_set_line_width(cr, 2.5);
        // The ring's outer edge is at 28.5 + 1.25 = 29.75, just inside the dark disc's radius of
        // 30, so the white line lies wholly on the shade.
        cairo_arc(cr, 32, 32, 28.5, 0, 2 * std::numbers::pi);
        cairo_stroke(cr);
        // The corners average to (32, 32), the ring's centre. The triangle is balanced by weight,
        // so its box sits slightly to the right.
        cairo_move_to(cr, 25, 19);
        cairo_line_to(cr, 46, 32);
        cairo_line_to(cr, 25, 45);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
}

// What shows while a picture loads: the cover's, dark with a film frame; a game icon's, a grey pad.
void writePlaceholders(const std::filesystem::path& folder)
{
    write(folder, "img_video_loading", { 180, 320 }, [](Canvas& canvas, cairo_t* cr) {
        canvas.fillLinearGradient({ 0, 0, 180, 320 }, 0, CornerMask::none(),
            { { Color::fromRGB(0x2A2E3A), videoShade }, {}, { 0.5, 0 }, { 0.5, 1 } });
        roundPen(cr, Color::white(0.35), 3);
        cairo_rectangle(cr, 60, 130, 60, 46);
        cairo_stroke(cr);
        // The six film holes gather in one path and are filled together after the loop. They lie 4
        // points inside the frame's left and right sides, and 6 inside its top and bottom.
        for (const double y : { 136.0, 150.0, 164.0 }) {
            cairo_rectangle(cr, 64, y, 6, 6);
            cairo_rectangle(cr, 110, y, 6, 6);
        }
        cairo_fill(cr);
        text(canvas, "视频加载中", { 0, 190, 180, 20 }, 12, Color::white(0.5), false);
    });
    write(folder, "placeholderimg", { 60, 60 }, [](Canvas& canvas, cairo_t* cr) {
        canvas.fillRect({ 0, 0, 60, 60 }, Color::fromRGB(0xE2E2E2));
        drawScaled(cr, { 15, 15, 30, 30 }, 25, [cr] { gamepad(cr, Color::fromRGB(0xB8BCC6)); });
    });
}

// The empty feed: a dim screen with a question of where the videos went.
void writeEmptyFeed(const std::filesystem::path& folder)
{
    write(folder, "sp_dz_icon_kong", { 180, 120 }, [](Canvas& canvas, cairo_t* cr) {
        const Color line = Color::fromRGB(0x4A5062);
        canvas.fillRoundedRect({ 40, 20, 100, 70 }, 10, CornerMask::all(), Color::fromRGB(0x2A2E3A));
        roundPen(cr, line, 3);
        cairo_rectangle(cr, 40, 20, 100, 70);
        cairo_stroke(cr);
        cairo_move_to(cr, 80, 42);
        cairo_line_to(cr, 100, 55);
        cairo_line_to(cr, 80, 68);
        cairo_close_path(cr);
        // Changing the colour keeps the current path, so the triangle built above is still there
        // to fill. Its middle, y 55, is the middle of the screen.
        setColor(cr, line);
        cairo_fill(cr);
        canvas.fillRoundedRect({ 60, 100, 60, 6 }, 3, CornerMask::all(), Color::fromRGB(0x2A2E3A));
    });
}

// The video tab's bullet-comment switch: a screen with lines of comments running across it, white
// while comments show, and greyed and struck through while they are off.
void writeBulletSwitch(const std::filesystem::path& folder)
{
    for (const bool on : { true, false }) {
        write(folder, on ? "sp_btn_bullet_on" : "sp_btn_bullet_off", { 24, 24 }, [on](Canvas&, cairo_t* cr) {
            const Color stateInk = on ? Color::white() : Color::white(0.55);
            roundPen(cr, stateInk, 1.8);
            const double r = 3;
            // Starts the outline without a line from an earlier point. The four arcs go clockwise
            // from the top left, cairo joins each to the next with a straight edge, and closing
            // the path adds the left side.
            cairo_new_sub_path(cr);
            cairo_arc(cr, 2 + r, 4 + r, r, std::numbers::pi, 1.5 * std::numbers::pi);
            cairo_arc(cr, 22 - r, 4 + r, r, 1.5 * std::numbers::pi, 2 * std::numbers::pi);
            cairo_arc(cr, 22 - r, 20 - r, r, 0, 0.5 * std::numbers::pi);
            cairo_arc(cr, 2 + r, 20 - r, r, 0.5 * std::numbers::pi, std::numbers::pi);
            cairo_close_path(cr);
            cairo_stroke(cr);
            setColor(cr, stateInk);
            const double lines[][2] = { { 6, 14 }, { 9, 18 }, { 6, 12 } };
            for (int row = 0; row < 3; ++row) {
                // The rows fall at y 8.2, 12 and 15.8, evenly spaced about the middle of a screen
                // that spans 4 to 20.
                const double y = 8.2 + row * 3.8;
                cairo_move_to(cr, lines[row][0], y);
                cairo_line_to(cr, lines[row][1], y);
            }
            cairo_stroke(cr);
            // The strike comes last and in full white, so it stands out from the screen and lines,
            // which are at 55% when off.
            if (!on) {
                roundPen(cr, Color::white(), 2);
                cairo_move_to(cr, 3, 22);
                cairo_line_to(cr, 21, 2);
                cairo_stroke(cr);
            }
        });
    }
}

// A video's cover: its game's tint fading to dark, the game's name and a play mark.
void videoCover(Canvas& canvas, cairo_t* cr, Size size, Color tint, const std::string& name)
{
    // The tint reaches the dark shade at 85% of the height, which is y 544 on a cover 640 tall.
    canvas.fillLinearGradient({ 0, 0, size.width, size.height }, 0, CornerMask::none(),
        { { tint, videoShade }, { 0, 0.85 }, { 0.5, 0 }, { 0.5, 1 } });
    // On a 640-tall cover the name's box runs from y 140.8 to 200.8 and the line under it ends at
    // 232.8, clear of the play button, which starts at 280.
    text(canvas, name, { 0, size.height * 0.22, size.width, 60 }, 40, Color::white());
    text(canvas, "精彩视频", { 0, size.height * 0.22 + 62, size.width, 30 }, 20, Color::white(0.75), false);
    drawScaled(cr, { size.width / 2 - 40, size.height / 2 - 40, 80, 80 }, 40, [cr] { playButton(cr); });
}

// The covers that fixtures/videos.json names under images/, in the tint of each video's game.
void writeVideoCovers(const std::filesystem::path& folder)
{
    // The JSON files are looked up in the parent of the image folder. The path must not end in a
    // separator, because parent_path would then return the image folder itself.
    const auto videos = readVideoJson(folder.parent_path() / "videos.json");
    const auto catalogue = readVideoJson(folder.parent_path() / "games.json");
    // The object tests come first because looking up a key in a discarded value would throw. If
    // either file cannot be used, a message is printed and no cover is written, but the run goes
    // on.
    if (!videos.is_object() || !videos["videos"].is_array() || !catalogue.is_object() || !catalogue["games"].is_array()) {
        std::fprintf(stderr, "no videos or game catalogue next to %s\n", folder.c_str());
        return;
    }
    // Indexed by id so that each video finds its game directly. If two games share an id, the
    // later one replaces the earlier.
    std::map<std::string, nlohmann::json> games;
    for (const auto& game : catalogue["games"])
        games[game.value("game_id", "")] = game;
    const std::string prefix = "{{BASE}}/images/";
    for (const auto& video : videos["videos"]) {
        const std::string cover = video.value("video_cover", "");
        // Covers held elsewhere are passed over. For one under the prefix, the rest is the path
        // inside the folder: "{{BASE}}/images/a/b.png" becomes a/b.png, and the folder a is
        // created if needed.
        if (!cover.starts_with(prefix))
            continue;
        const auto file = folder / cover.substr(prefix.size());
        std::filesystem::create_directories(file.parent_path());
        const auto& game = games[video.value("game_id", "")];
        // Base 16 accepts the 0x in front, so "0xFF7B34" is read as 16743220. A game without a
        // colour gets the blue default.
        const auto tint = Color::fromRGB(static_cast<std::uint32_t>(std::stoul(game.value("color", "0x2089FE"), nullptr, 16)));
        const std::string name = game.value("game_name", "");
        // The lambda holds references to tint and name, which last for this pass of the loop only,
        // so it must be run before the pass ends. The size appears twice and both must agree, as
        // the first sets the image and the second the layout.
        writePixels(file.parent_path(), file.filename().string(), { 360, 640 },
            [&](Canvas& canvas, cairo_t* cr) { videoCover(canvas, cr, { 360, 640 }, tint, name); });
    }
}

} // namespace

// The pictures of the video feed, its overlay and bullet comments, and the demo server's covers.
void drawVideoArtwork(const Folders& folders)
{
    writeColumnIcons(folders.bundle);
    writePlayMark(folders.bundle);
    writePlaceholders(folders.bundle);
    writeEmptyFeed(folders.bundle);
    writeBulletSwitch(folders.bundle);
    // The covers belong to the demo server's images and not to the app's bundle, hence the
    // different folder.
    writeVideoCovers(folders.serverImages);
}

} // namespace artwork
