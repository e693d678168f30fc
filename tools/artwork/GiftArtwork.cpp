#include "tools/artwork/ArtworkKit.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <map>
#include <numbers>

namespace artwork {

namespace {

// A pack's picture: a white gift box on its game's tint, with the pack's name below.
void packPicture(Canvas& canvas, cairo_t* cr, Color tint, const std::string& name)
{
    const Rect all { 0, 0, 180, 180 };
    const Color light { tint.red + (1 - tint.red) * 0.45, tint.green + (1 - tint.green) * 0.45, tint.blue + (1 - tint.blue) * 0.45, 1 };
    canvas.fillLinearGradient(all, 36, CornerMask::all(), { { light, tint }, {}, { 0, 0 }, { 1, 1 } });
    drawScaled(cr, { 45, 18, 90, 90 }, 25, [cr] { giftBox(cr, Color::white()); });
    text(canvas, name, { 8, 118, 164, 44 }, 30, Color::white());
}

// The pictures of the demo server's gift packs, one "gifts/<gift id>.png" each, in the tint of the
// pack's game.
void writePackPictures(const std::filesystem::path& folder)
{
    const auto gifts = readJson(folder.parent_path() / "gifts.json");
    const auto catalogue = readJson(folder.parent_path() / "games.json");
    if (!gifts.is_object() || !gifts["packs"].is_array() || !catalogue.is_object() || !catalogue["games"].is_array()) {
        std::fprintf(stderr, "no gift packs or game catalogue next to %s\n", folder.c_str());
        return;
    }
    const auto tintByGame = gameTints(catalogue);
    std::filesystem::create_directories(folder / "gifts");
    for (const auto& pack : gifts["packs"]) {
        const auto found = tintByGame.find(pack.value("game_id", ""));
        const Color tint = found != tintByGame.end() ? found->second : blue;
        const std::string name = pack.value("giftbag_name", "");
        writePixels(folder / "gifts", pack.value("gift_id", "0") + ".png", { 180, 180 },
            [&](Canvas& canvas, cairo_t* cr) { packPicture(canvas, cr, tint, name); });
    }
}

} // namespace

// The pictures of gift packs, claims and my gifts.
void drawGiftArtwork(const Folders& folders)
{
    writePackPictures(folders.serverImages);

    // The search icon of the stand-alone gift screen's bar: a dark magnifier, shown 20 points wide.
    write(folders.bundle, "information_btn_seach", { 20, 20 }, [](Canvas&, cairo_t* cr) {
        roundPen(cr, Color::fromRGB(0x333333), 2);
        cairo_arc(cr, 8.5, 8.5, 6.5, 0, 2 * std::numbers::pi);
        cairo_stroke(cr);
        cairo_move_to(cr, 13.5, 13.5);
        cairo_line_to(cr, 18.5, 18.5);
        cairo_stroke(cr);
    });
}

} // namespace artwork
