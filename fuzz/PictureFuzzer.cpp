// Any bytes as a picture from the web, under the limit a phone screen sets.
#include "platform/graphics/ImageCodec.h"

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using platform::graphics::ImageCodec;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)ImageCodec::pixelSize(bytes);
    // Four screens of 1125 x 2436 pixels, as the web image loader allows.
    if (cairo_surface_t* surface = ImageCodec::decode(bytes, 4LL * 1125 * 2436))
        cairo_surface_destroy(surface);
    return 0;
}
