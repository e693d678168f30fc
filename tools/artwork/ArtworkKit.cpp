/*
 * Turns drawing callbacks into PNG files and supplies the pens and shapes those callbacks share.
 * Both ways of writing a picture meet in one routine that renders a bitmap, encodes it, encodes it
 * again without row filters and stores the bytes. A failure there sets a flag for the whole run
 * and lets later pictures go ahead, so the flag is worth reading only after the last one. The
 * shapes draw straight onto the caller's cairo context and, unless wrapped in a save and restore,
 * leave their colour and pen settings behind.
 */
#include "tools/artwork/ArtworkKit.h"

#include "platform/core/FileIO.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/PngByteSource.h"

#include <png.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <vector>

namespace artwork {

namespace {

// Set when a file could not be written, so that the run ends with a failure.
bool anyWriteFailed = false;

void writePng(const std::filesystem::path& file, Size points, double scale, const Drawing& draw)
{
    Bitmap bitmap(points, scale);
    Canvas canvas(bitmap);
    draw(canvas, canvas.context());
    // Each step yields nothing if the one before it failed, so a bad bitmap, a failed encoding and
    // a failed write all end in the same message and flag.
    const auto cairos = bitmap.isValid() ? ImageCodec::encodePng(bitmap.surface()) : std::nullopt;
    const auto bytes = cairos ? withUnfilteredRows(*cairos) : std::nullopt;
    if (!bytes || !platform::core::FileIO::writeAtomically(file, *bytes)) {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
        anyWriteFailed = true;
    }
}

// libpng hands over the file in pieces, and the io pointer is the string given to
// png_set_write_fn, so each piece is appended.
void writePngBytes(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// The output is in memory. A null callback would let libpng fall back to its stdio flush, which
// takes the io pointer for a FILE.
void flushNothing(png_structp) { }

} // namespace

// Reads the whole picture into memory, then passes its rows to a second libpng structure for
// writing. The rows and palette belong to the reader, so it must outlive the write.
std::optional<std::string> withUnfilteredRows(std::string_view png)
{
    // The source and the output are built before the setjmp calls, so that a jump back does not
    // skip their destructors.
    platform::graphics::PngByteSource source { png };
    std::string output;
    png_structp reader = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop readInfo = reader ? png_create_info_struct(reader) : nullptr;
    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop writeInfo = writer ? png_create_info_struct(writer) : nullptr;
    // Both destroy calls accept null structures, so this also cleans up after a creation that
    // failed halfway.
    const auto destroy = [&] {
        png_destroy_read_struct(&reader, &readInfo, nullptr);
        png_destroy_write_struct(&writer, &writeInfo);
    };
    // An info structure is made only when its owner exists, so these two checks cover all four
    // pointers.
    if (!readInfo || !writeInfo) {
        destroy();
        return std::nullopt;
    }
    // libpng's errors jump back here, from the reader's calls or the writer's.
    if (setjmp(png_jmpbuf(reader))) {
        destroy();
        return std::nullopt;
    }
    // Reader and writer each have their own jump buffer, and both must be set before any call
    // below can fail.
    if (setjmp(png_jmpbuf(writer))) {
        destroy();
        return std::nullopt;
    }
    source.feed(reader);
    // The samples as the file holds them, row by row, with no transformation.
    png_read_png(reader, readInfo, PNG_TRANSFORM_IDENTITY, nullptr);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colorType = 0;
    int interlace = 0;
    png_get_IHDR(reader, readInfo, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    png_set_write_fn(writer, &output, writePngBytes, flushNothing);
    png_set_IHDR(writer, writeInfo, width, height, bitDepth, colorType, interlace, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_colorp palette = nullptr;
    int paletteSize = 0;
    // Only palette images have this chunk. The header, palette and rows are all that is carried
    // over; other chunks are not copied.
    if (png_get_PLTE(reader, readInfo, &palette, &paletteSize))
        png_set_PLTE(writer, writeInfo, palette, paletteSize);
    png_set_filter(writer, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(writer, 9);
    // This stores the reader's row pointers without copying the samples, hence destroy comes only
    // after png_write_png.
    png_set_rows(writer, writeInfo, png_get_rows(reader, readInfo));
    png_write_png(writer, writeInfo, PNG_TRANSFORM_IDENTITY, nullptr);
    destroy();
    return output;
}

// The extern declarations in the header give these constants external linkage; a const at
// namespace scope would otherwise be private to this file.
const Color grey = Color::fromRGB(0x7E8494);
const Color blue = Color::fromRGB(0x2089FE);

void setColor(cairo_t* cr, Color color)
{
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
}

// The drawing runs once per scale and works in points both times: 100 by 73 points gives 200 by
// 146 and 300 by 219 pixels.
void write(const std::filesystem::path& folder, const std::string& name, Size points, const Drawing& draw)
{
    for (const int scale : { 2, 3 })
        writePng(folder / (name + "@" + std::to_string(scale) + "x.png"), points, scale, draw);
}

bool allWritten()
{
    return !anyWriteFailed;
}

void writePixels(const std::filesystem::path& folder, const std::string& fileName, Size pixels,
    const Drawing& draw)
{
    writePng(folder / fileName, pixels, 1, draw);
}

// The false argument turns a parse error into a discarded value instead of an exception. A file
// that cannot be opened reads as empty input and ends the same way.
nlohmann::json readJson(const std::filesystem::path& file)
{
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

std::map<std::string, Color> gameTints(const nlohmann::json& catalogue)
{
    std::map<std::string, Color> tints;
    // A discarded value is not an object, so an unreadable catalogue gives an empty map.
    if (!catalogue.is_object() || !catalogue["games"].is_array())
        return tints;
    // Colours are read in base 16, which accepts the 0x prefix. A game without one gets 0x2089FE,
    // and a repeated id keeps the last colour.
    for (const auto& game : catalogue["games"])
        tints[game.value("game_id", "")] = Color::fromRGB(static_cast<std::uint32_t>(std::stoul(game.value("color", "0x2089FE"), nullptr, 16)));
    return tints;
}

void roundPen(cairo_t* cr, Color color, double width)
{
    setColor(cr, color);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
}

// The round caps reach past the box by half the width, so a width of 2 needs 1 point of room
// around it.
void cross(cairo_t* cr, Color color, double width, Rect box)
{
    roundPen(cr, color, width);
    cairo_move_to(cr, box.minX(), box.minY());
    cairo_line_to(cr, box.maxX(), box.maxY());
    cairo_move_to(cr, box.maxX(), box.minY());
    cairo_line_to(cr, box.minX(), box.maxY());
    cairo_stroke(cr);
}

void gamepad(cairo_t* cr, Color color)
{
    setColor(cr, color);
    cairo_new_path(cr);
    const double r = 5;
    cairo_arc(cr, 7.5, 12.5, r, std::numbers::pi / 2, 3 * std::numbers::pi / 2);
    // Cairo adds a full turn when the end angle is below the start, so this draws the right half
    // circle. It also joins the arcs with a straight edge, giving a pill from x 2.5 to 22.5.
    cairo_arc(cr, 17.5, 12.5, r, 3 * std::numbers::pi / 2, std::numbers::pi / 2);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    // The two bars share the centre 7.5, 12.5 and form a plus.
    cairo_rectangle(cr, 5.2, 11.7, 4.6, 1.6);
    cairo_rectangle(cr, 6.7, 10.2, 1.6, 4.6);
    cairo_fill(cr);
    cairo_arc(cr, 16.5, 11, 1.1, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    cairo_arc(cr, 19, 13.5, 1.1, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
}

// Each arrow has a single barb, and the second is the first turned half round about 12.5, 12.5.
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
    // With y growing downwards, pi to 2 pi is the upper half of the circle: the handle above the
    // bag's top edge at 9.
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
    // The shoulders peak at 21 - 8 = 13, half a point below the head, which ends at 12.5.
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

void text(Canvas& canvas, const std::string& words, Rect rect, double size, Color color, bool bold)
{
    TextAttributes style;
    style.font = Font::system(size, bold ? Font::Weight::bold : Font::Weight::regular);
    style.color = color;
    TextLayout::Options options;
    options.alignment = TextAlignment::center;
    options.numberOfLines = 0;
    canvas.drawText(AttributedString(words, style), rect, options);
}

// The move comes before the scaling so that the box's origin is not scaled. For a box at -1, -1 of
// 20 by 20 and a design size of 25, the factor is 0.8, and the point 12.5, 8 lands on 9, 5.4. Line
// widths shrink with it.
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
    // Without a new sub-path cairo would join the two loops of the bow with a line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 15, 5.4, 2.4, 0, 2 * std::numbers::pi);
    cairo_stroke(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_rectangle(cr, 11.3, 8, 2.4, 14);
    // This band fills the gap between the lid, which ends at 8 + 3.2 = 11.2, and the box, which
    // starts at 12.
    cairo_rectangle(cr, 3, 11.2, 19, 0.8);
    cairo_fill(cr);
}

} // namespace artwork
