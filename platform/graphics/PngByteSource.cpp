#include "platform/graphics/PngByteSource.h"

#include <cstring>

namespace platform::graphics {

void PngByteSource::feed(png_structp png)
{
    png_set_read_fn(png, this, read);
}

void PngByteSource::read(png_structp png, png_bytep data, png_size_t length)
{
    auto* source = static_cast<PngByteSource*>(png_get_io_ptr(png));
    if (source->m_bytes.size() - source->m_position < length)
        png_error(png, "truncated");
    std::memcpy(data, source->m_bytes.data() + source->m_position, length);
    source->m_position += length;
}

} // namespace platform::graphics
