#pragma once

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Drawing.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/TextLayout.h"

#include <vector>

typedef struct _cairo cairo_t;

namespace platform::graphics {

class Bitmap;
class Image;
class PangoTextFrame;

// Draws in points on a Bitmap (whose surface carries the device scale) or on a given Cairo context.
// Every drawing call leaves the state as it found it; save/restore, translate, the clips and the
// transparency layers change it on purpose. Rounded shapes take a corner radius (cut to half the
// shorter side) and the corners it applies to.
class Canvas {
public:
    explicit Canvas(Bitmap& bitmap);
    // Draws through `context`, which must outlive the canvas; its current transform is the origin.
    explicit Canvas(cairo_t* context);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void save();
    void restore();
    void translate(double dx, double dy);

    // What is drawn until the matching end is composited at `alpha` as one picture, as a view's alpha
    // applies to its whole subtree. The end also restores the state saved at the begin.
    void beginTransparencyLayer(double alpha);
    void endTransparencyLayer();

    // Every pixel within the clip made transparent.
    void clear();

    void clipToRect(const Rect& rect);
    void clipToRoundedRect(const Rect& rect, double radius, CornerMask corners = CornerMask::all());

    void fillRect(const Rect& rect, Color color);
    // Rectangles that do not overlap, filled as one shape.
    void fillRects(const std::vector<Rect>& rects, Color color);
    void fillRoundedRect(const Rect& rect, double radius, CornerMask corners, Color color);
    void fillLinearGradient(const Rect& rect, double radius, CornerMask corners, const LinearGradient& gradient);
    // A border of `width` drawn inside the bounds, its outer edge following the rounded corners.
    void strokeRoundedBorder(const Rect& rect, double radius, CornerMask corners, Color color, double width);
    // A straight line of `width` with round ends.
    void strokeLine(Point from, Point to, Color color, double width);
    // The blurred shadow of a rounded rectangle (the shape itself is not drawn).
    void drawShadow(const Rect& rect, double radius, CornerMask corners, const Shadow& shadow);
    // Placed in the rect by `mode` (see placedRect); the image never draws outside it. `darkening` (0 to 1)
    // lays that much black over the image's opaque parts only, as a pressed button's image shows.
    void drawImage(const Image& image, const Rect& rect, ContentMode mode, double darkening = 0);
    // Top-aligned in the rect, laid out with the rect's size as the maximum (see TextLayout::draw).
    void drawText(const AttributedString& text, const Rect& rect, const TextLayout::Options& options);
    // Text laid out already, its top-left at `origin`.
    void drawText(const PangoTextFrame& frame, Point origin);

    cairo_t* context() const { return m_context; }

private:
    cairo_t* m_context;
    std::vector<double> m_layerAlphas;
};

} // namespace platform::graphics
