#pragma once

#include <optional>
#include <string>
#include <string_view>

typedef struct _cairo_surface cairo_surface_t;

namespace platform::graphics {

// PNG (read with libpng, written through Cairo) and JPEG (libjpeg) to and from ARGB32 surfaces.
// Decoding writes the pixels once, straight into the surface they are drawn from, with no second
// full-size copy on the way. Decoding never trusts its input: anything that is not a whole,
// well-formed image of a sane size gives null, never a crash.
class ImageCodec {
public:
    ImageCodec() = delete;

    // Larger images are refused before any pixel memory is taken.
    static constexpr long long maximumPixels = 64LL * 1024 * 1024;
    static constexpr int maximumSide = 32767;

    struct PixelSize {
        long long width;
        long long height;
        long long pixels() const { return width * height; }
    };

    // A new ARGB32 surface, or null. A picture of more than `pixelLimit` pixels (by its header) is
    // refused before any pixel memory is taken, so a small file that claims a huge picture costs
    // nothing.
    static cairo_surface_t* decode(std::string_view bytes, long long pixelLimit = maximumPixels);
    // The size a PNG or JPEG header claims, read without decoding; nothing when there is no readable
    // header.
    static std::optional<PixelSize> pixelSize(std::string_view bytes);
    static std::optional<std::string> encodePng(cairo_surface_t* surface);
    // quality 0...1.
    static std::optional<std::string> encodeJpeg(cairo_surface_t* surface, double quality);

private:
    static cairo_surface_t* decodePng(std::string_view bytes, long long pixelLimit);
    static cairo_surface_t* decodeJpeg(std::string_view bytes, long long pixelLimit);
};

} // namespace platform::graphics
