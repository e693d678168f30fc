#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace platform::graphics {

// A decoded bitmap with its scale (pixels per point). Immutable once made; share it by pointer.
class Image {
public:
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // A bundle image by name: "name@3x.png" or "name@2x.png" as the device's scale asks, else
    // "name.png" (a name with an extension is taken as it is). Null when there is none.
    static std::shared_ptr<Image> named(const std::string& name);
    // PNG or JPEG; null when the data is neither or is damaged.
    static std::shared_ptr<Image> fromFile(const std::filesystem::path& path, double scale = 1);
    static std::shared_ptr<Image> fromBytes(const std::string& bytes, double scale = 1);
    // A solid image, for tests and placeholders.
    static std::shared_ptr<Image> filled(int pixelWidth, int pixelHeight, Color color, double scale = 1);

    int pixelWidth() const;
    int pixelHeight() const;
    double scale() const { return m_scale; }
    // In points: pixels divided by scale.
    Size size() const;
    // The bundle name it was loaded by, if any (for outlines and tests).
    const std::string& name() const { return m_name; }

    std::optional<std::string> pngData() const;
    // quality 0...1.
    std::optional<std::string> jpegData(double quality) const;
    // Redrawn to `size` points at `scale`.
    std::shared_ptr<Image> resized(Size size, double scale) const;

    // An ARGB32 surface, for drawing.
    cairo_surface_t* surface() const { return m_surface; }

private:
    Image(cairo_surface_t* surface, double scale, std::string name);
    friend class ImageCodec;

    cairo_surface_t* m_surface;
    double m_scale;
    std::string m_name;
};

} // namespace platform::graphics
