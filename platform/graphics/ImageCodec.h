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

    // A new ARGB32 surface, or null.
    static cairo_surface_t* decode(std::string_view bytes);
    static std::optional<std::string> encodePng(cairo_surface_t* surface);
    // quality 0...1.
    static std::optional<std::string> encodeJpeg(cairo_surface_t* surface, double quality);

private:
    static cairo_surface_t* decodePng(std::string_view bytes);
    static cairo_surface_t* decodeJpeg(std::string_view bytes);
};

} // namespace platform::graphics
