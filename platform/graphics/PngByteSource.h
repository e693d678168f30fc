#pragma once

#include <png.h>

#include <cstddef>
#include <string_view>

namespace platform::graphics {

// A PNG file in memory that libpng reads as it would read a file. The bytes are not copied: they
// must outlive the reading.
class PngByteSource {
public:
    explicit PngByteSource(std::string_view bytes)
        : m_bytes(bytes)
    {
    }

    // Makes `png` read from these bytes; a read past their end is a libpng error, as a truncated
    // file's would be.
    void feed(png_structp png);

private:
    static void read(png_structp png, png_bytep data, png_size_t length);

    std::string_view m_bytes;
    std::size_t m_position { 0 };
};

} // namespace platform::graphics
