#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace platform::graphics {

// A decoded bitmap with its scale (pixels per point). Immutable once made; share it by pointer. Any
// thread may make and read images.
class Image {
public:
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // A bundle image by name. A name without an image extension looks for "name@3x.png" and
    // "name@2x.png", the one of the device's scale first, then "name.png" (on a 1x device
    // "name.png" comes first); a name with one is taken as it is. The scale comes from the file's
    // "@Nx" suffix. Null when there is none or it does not decode. Decoded images are shared while
    // anyone holds them, and read again when the file changes.
    static std::shared_ptr<Image> named(const std::string& name);
    // Starts reading and decoding the file `named(name)` would read first on the environment's
    // picture queue (nothing without one), for a picture about to be shown: a full-screen one takes
    // tens of milliseconds to decode, which then pass while the caller goes on. The first `named`
    // takes it, waiting for what is left of the work; until then it is held.
    static void prepareNamed(const std::string& name);
    // PNG or JPEG; null when the data is neither or is damaged (a truncated file is damaged).
    static std::shared_ptr<Image> fromFile(const std::filesystem::path& path, double scale = 1);
    static std::shared_ptr<Image> fromBytes(const std::string& bytes, double scale = 1);
    // The same for bytes from outside: null, before any pixel memory is taken, for a picture of
    // more than `pixelLimit` pixels.
    static std::shared_ptr<Image> fromBytes(const std::string& bytes, long long pixelLimit, double scale);
    // A solid image, for tests and placeholders; null for a size that is not positive.
    static std::shared_ptr<Image> filled(int pixelWidth, int pixelHeight, Color color, double scale = 1);
    // A copy of a Cairo image surface's pixels; null when the surface is unusable.
    static std::shared_ptr<Image> fromSurface(cairo_surface_t* surface, double scale);
    // The pixels of a Cairo ARGB32 image surface themselves, without a copy (a picture that is big
    // and made anew each time): the image holds a reference on the surface, whose maker keeps the
    // pixels unchanged while the image lives; the surface's own density is set aside for `scale`.
    // Null when the surface is unusable or of another format (`fromSurface` copies those).
    static std::shared_ptr<Image> sharingSurface(cairo_surface_t* surface, double scale);

    int pixelWidth() const;
    int pixelHeight() const;
    double scale() const { return m_scale; }
    // In points: pixels divided by scale.
    Size size() const;
    // The bundle name it was loaded by, if any (for outlines and tests).
    const std::string& name() const { return m_name; }

    std::optional<std::string> pngData() const;
    // quality 0...1. JPEG keeps no alpha: transparent pixels come out black.
    std::optional<std::string> jpegData(double quality) const;
    // Redrawn to `size` points at `scale` (pixels rounded up); null for an empty size.
    std::shared_ptr<Image> resized(Size size, double scale) const;
    // The pixels of the rectangle (in pixels, cut to the image) at the same scale; null when nothing
    // of it lies inside.
    std::shared_ptr<Image> cropped(int x, int y, int width, int height) const;
    // Whether every pixel holds the same colour: a picture of a plain fill and nothing on it.
    bool isOneColour() const;

    // An ARGB32 surface (premultiplied), for drawing. Never written to.
    cairo_surface_t* surface() const { return m_surface; }

private:
    Image(cairo_surface_t* surface, double scale, std::string name);
    // Takes ownership of a surface just made; null (and the surface destroyed) when making it failed.
    static std::shared_ptr<Image> adopt(cairo_surface_t* surface, double scale, std::string name = {});

    cairo_surface_t* m_surface;
    double m_scale;
    std::string m_name;
};

} // namespace platform::graphics
