#include "platform/graphics/Bitmap.h"

#include "platform/core/FileIO.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/PixelMemory.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform::graphics {

namespace {

int pixelsFor(double points, double scale)
{
    const double pixels = std::ceil(points * scale - 1e-9);
    return std::isfinite(pixels) ? static_cast<int>(std::clamp(pixels, 0.0, 1e6)) : 0;
}

double usableScale(double scale) { return std::isfinite(scale) && scale > 0 ? scale : 1; }

} // namespace

Bitmap::Bitmap(Size size, double scale)
    : m_size(size)
    , m_scale(usableScale(scale))
    , m_surface(PixelMemory::newSurface(pixelsFor(size.width, m_scale), pixelsFor(size.height, m_scale)))
{
    cairo_surface_set_device_scale(m_surface, m_scale, m_scale);
}

void Bitmap::prepare(Size size, double scale, int count)
{
    scale = usableScale(scale);
    PixelMemory::prepareSurfaces(pixelsFor(size.width, scale), pixelsFor(size.height, scale), count);
}

Bitmap::~Bitmap() { cairo_surface_destroy(m_surface); }

bool Bitmap::isValid() const { return cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS; }

int Bitmap::pixelWidth() const { return isValid() ? cairo_image_surface_get_width(m_surface) : 0; }

int Bitmap::pixelHeight() const { return isValid() ? cairo_image_surface_get_height(m_surface) : 0; }

Color Bitmap::pixelAt(Point point) const
{
    const double x = std::floor(point.x * m_scale), y = std::floor(point.y * m_scale);
    if (!(x >= 0 && y >= 0 && x < pixelWidth() && y < pixelHeight()))
        return Color::clear();
    cairo_surface_flush(m_surface);
    const auto* row = cairo_image_surface_get_data(m_surface) + static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(m_surface);
    const std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(row)[static_cast<std::ptrdiff_t>(x)];
    const double alpha = (pixel >> 24) / 255.0;
    if (alpha <= 0)
        return Color::clear();
    const auto channel = [&](int shift) { return std::min(1.0, ((pixel >> shift) & 0xFF) / 255.0 / alpha); };
    return { channel(16), channel(8), channel(0), alpha };
}

bool Bitmap::writePng(const std::filesystem::path& path) const
{
    if (!isValid())
        return false;
    const auto bytes = ImageCodec::encodePng(m_surface);
    return bytes && core::FileIO::writeAtomically(path, *bytes);
}

std::shared_ptr<Image> Bitmap::toImage() const { return isValid() ? Image::fromSurface(m_surface, m_scale) : nullptr; }

} // namespace platform::graphics
