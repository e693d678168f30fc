#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

#include <filesystem>
#include <memory>

typedef struct _cairo_surface cairo_surface_t;

namespace platform::graphics {

class Image;

// A surface to draw on: ARGB32 pixels for a size in points at a scale (pixels per point, rounded up
// to whole pixels), starting fully transparent. The surface carries the scale, so drawing on it
// is in points. A size too large for a surface gives an unusable bitmap: it draws nothing and
// reads as clear.
class Bitmap {
public:
    Bitmap(Size size, double scale);
    ~Bitmap();
    // Has the memory of `count` bitmaps of that size made ready ahead, on a thread (see
    // PixelMemory::prepareSurfaces): a window's first frames and pictures, while the app launches.
    static void prepare(Size size, double scale, int count);
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    Size size() const { return m_size; }
    double scale() const { return m_scale; }
    int pixelWidth() const;
    int pixelHeight() const;
    bool isValid() const;

    // The colour of the pixel under a point (un-premultiplied); clear outside the bitmap.
    Color pixelAt(Point point) const;
    // False when the file cannot be written.
    bool writePng(const std::filesystem::path& path) const;
    // A copy of the pixels as an image of the same scale; null for an unusable bitmap.
    std::shared_ptr<Image> toImage() const;

    cairo_surface_t* surface() const { return m_surface; }

private:
    Size m_size;
    double m_scale;
    cairo_surface_t* m_surface;
};

} // namespace platform::graphics
