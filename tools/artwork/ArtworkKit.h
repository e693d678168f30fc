#pragma once

// What every drawing of the artwork tool shares: where pictures go, how they are written, pens, text
// and the few shapes that more than one picture uses. Each area of the app draws its own pictures in
// a file of its own (ShellArtwork.cpp, HomeArtwork.cpp, ...), called in turn by ArtworkMaker.cpp.

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Color.h"

#include <cairo.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace artwork {

using namespace platform::graphics;

struct Folders {
    std::filesystem::path bundle;        // resources/: the app's own images, by name
    std::filesystem::path serverImages;  // server/fixtures/images/: what the demo server's fixtures name
    std::filesystem::path demoPictures;  // scripts/: pictures the demo tour hands the app's photo picker
};

extern const Color grey;
extern const Color blue;

using Drawing = std::function<void(Canvas&, cairo_t*)>;

void setColor(cairo_t* cr, Color color);

// An image of the bundle: "<name>@2x.png" and "<name>@3x.png", `points` in size.
void write(const std::filesystem::path& folder, const std::string& name, Size points, const Drawing& draw);
// A picture whose size is given in pixels: one file at one pixel a point.
void writePixels(const std::filesystem::path& folder, const std::string& fileName, Size pixels, const Drawing& draw);
// Whether every file so far was written.
bool allWritten();
// The same picture, its samples unchanged, with no filter on its rows and zlib's strongest
// compression: for drawn pictures (runs of one colour, gradients down the page) the file comes out
// smaller than with libpng's choice of filters, and decoding skips undoing them, a pass of a byte
// at a time over the whole picture. Nothing when `png` cannot be read.
std::optional<std::string> withUnfilteredRows(std::string_view png);

// A fixture of the demo server, or a discarded value when it cannot be read.
nlohmann::json readJson(const std::filesystem::path& file);
// The tint of each game of the demo server's catalogue ("games.json"), by game id.
std::map<std::string, Color> gameTints(const nlohmann::json& catalogue);

// Round-ended strokes of `width` in `color`.
void roundPen(cairo_t* cr, Color color, double width);
// A close cross from corner to corner of `box`, in such strokes.
void cross(cairo_t* cr, Color color, double width, Rect box);
// Centred text, wrapped inside `rect`.
void text(Canvas& canvas, const std::string& words, Rect rect, double size, Color color, bool bold = true);
// Runs a drawing made for a `designSize`-point square inside `box`.
void drawScaled(cairo_t* cr, Rect box, double designSize, const std::function<void()>& draw);

// Shapes drawn in a 25-point square (the play button in 40).
void gamepad(cairo_t* cr, Color color);
void arrows(cairo_t* cr, Color color);
void bag(cairo_t* cr, Color color);
void person(cairo_t* cr, Color color);
void giftBox(cairo_t* cr, Color color);
void playButton(cairo_t* cr);

// The drawings of each area.
void drawShellArtwork(const Folders& folders);
void drawServerPictures(const Folders& folders);
void drawWebArtwork(const Folders& folders);
void drawHomeArtwork(const Folders& folders);
void drawRankingArtwork(const Folders& folders);
void drawGameArtwork(const Folders& folders);
void drawAccountArtwork(const Folders& folders);
void drawGiftArtwork(const Folders& folders);
void drawMineArtwork(const Folders& folders);
void drawMyGamesArtwork(const Folders& folders);
void drawWalletArtwork(const Folders& folders);
void drawVideoArtwork(const Folders& folders);

} // namespace artwork
