#include "platform/graphics/Canvas.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/PangoTextFrame.h"
#include "platform/graphics/ScaledPictures.h"
#include "platform/graphics/ShadowPainter.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::graphics {

namespace {

void addRoundedRect(cairo_t* context, const Rect& rect, double radius, CornerMask corners)
{
    const double r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    if (!(r > 0) || corners == CornerMask::none()) {
        cairo_rectangle(context, rect.x(), rect.y(), rect.width(), rect.height());
        return;
    }
    constexpr double quarter = std::numbers::pi / 2;
    cairo_new_sub_path(context);
    if (corners.topLeft)
        cairo_arc(context, rect.minX() + r, rect.minY() + r, r, 2 * quarter, 3 * quarter);
    else
        cairo_move_to(context, rect.minX(), rect.minY());
    if (corners.topRight)
        cairo_arc(context, rect.maxX() - r, rect.minY() + r, r, 3 * quarter, 4 * quarter);
    else
        cairo_line_to(context, rect.maxX(), rect.minY());
    if (corners.bottomRight)
        cairo_arc(context, rect.maxX() - r, rect.maxY() - r, r, 0, quarter);
    else
        cairo_line_to(context, rect.maxX(), rect.maxY());
    if (corners.bottomLeft)
        cairo_arc(context, rect.minX() + r, rect.maxY() - r, r, quarter, 2 * quarter);
    else
        cairo_line_to(context, rect.minX(), rect.maxY());
    cairo_close_path(context);
}

void setColor(cairo_t* context, Color color) { cairo_set_source_rgba(context, color.red, color.green, color.blue, color.alpha); }

// Fills `placed` with the whole of an image surface, stretched to it.
void fillWithSurface(cairo_t* context, cairo_surface_t* surface, const Rect& placed)
{
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    cairo_save(context);
    cairo_rectangle(context, placed.x(), placed.y(), placed.width(), placed.height());
    cairo_translate(context, placed.x(), placed.y());
    cairo_scale(context, placed.width() / width, placed.height() / height);
    cairo_set_source_surface(context, surface, 0, 0);
    // Padding keeps the edges of a scaled image sharp instead of fading into transparency.
    cairo_pattern_set_extend(cairo_get_source(context), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(context), CAIRO_FILTER_GOOD);
    cairo_fill(context);
    cairo_restore(context);
}

} // namespace

Canvas::Canvas(Bitmap& bitmap)
    : m_context(cairo_create(bitmap.surface()))
{
}

Canvas::Canvas(cairo_t* context)
    : m_context(cairo_reference(context))
{
}

Canvas::~Canvas()
{
    // A layer left open still shows what was drawn in it.
    while (!m_layerAlphas.empty())
        endTransparencyLayer();
    cairo_destroy(m_context);
}

void Canvas::save() { cairo_save(m_context); }

void Canvas::restore() { cairo_restore(m_context); }

void Canvas::translate(double dx, double dy) { cairo_translate(m_context, dx, dy); }

void Canvas::beginTransparencyLayer(double alpha)
{
    cairo_push_group(m_context);
    m_layerAlphas.push_back(std::clamp(alpha, 0.0, 1.0));
}

void Canvas::endTransparencyLayer()
{
    if (m_layerAlphas.empty())
        return;
    const double alpha = m_layerAlphas.back();
    m_layerAlphas.pop_back();
    cairo_pop_group_to_source(m_context);
    cairo_paint_with_alpha(m_context, alpha);
}

void Canvas::clear()
{
    cairo_save(m_context);
    cairo_set_operator(m_context, CAIRO_OPERATOR_CLEAR);
    cairo_paint(m_context);
    cairo_restore(m_context);
}

void Canvas::clipToRect(const Rect& rect)
{
    cairo_rectangle(m_context, rect.x(), rect.y(), std::max(rect.width(), 0.0), std::max(rect.height(), 0.0));
    cairo_clip(m_context);
}

void Canvas::clipToRoundedRect(const Rect& rect, double radius, CornerMask corners)
{
    addRoundedRect(m_context, rect, radius, corners);
    cairo_clip(m_context);
}

void Canvas::fillRect(const Rect& rect, Color color) { fillRoundedRect(rect, 0, CornerMask::none(), color); }

void Canvas::fillRects(const std::vector<Rect>& rects, Color color)
{
    if (rects.empty() || color.isClear())
        return;
    cairo_save(m_context);
    for (const Rect& rect : rects) {
        if (!rect.isEmpty())
            cairo_rectangle(m_context, rect.x(), rect.y(), rect.width(), rect.height());
    }
    setColor(m_context, color);
    cairo_fill(m_context);
    cairo_restore(m_context);
}

void Canvas::fillRoundedRect(const Rect& rect, double radius, CornerMask corners, Color color)
{
    if (rect.isEmpty() || color.isClear())
        return;
    cairo_save(m_context);
    addRoundedRect(m_context, rect, radius, corners);
    setColor(m_context, color);
    cairo_fill(m_context);
    cairo_restore(m_context);
}

void Canvas::fillLinearGradient(const Rect& rect, double radius, CornerMask corners, const LinearGradient& gradient)
{
    if (rect.isEmpty() || gradient.colors.empty())
        return;
    const auto at = [&](Point unit) { return Point { rect.x() + unit.x * rect.width(), rect.y() + unit.y * rect.height() }; };
    const auto start = at(gradient.startPoint), end = at(gradient.endPoint);
    cairo_pattern_t* pattern = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
    const auto count = gradient.colors.size();
    const bool ownLocations = gradient.locations.size() == count;
    for (std::size_t i = 0; i < count; ++i) {
        const double evenly = count == 1 ? 0 : static_cast<double>(i) / static_cast<double>(count - 1);
        const double offset = ownLocations ? std::clamp(gradient.locations[i], 0.0, 1.0) : evenly;
        const auto& color = gradient.colors[i];
        cairo_pattern_add_color_stop_rgba(pattern, offset, color.red, color.green, color.blue, color.alpha);
    }
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_save(m_context);
    addRoundedRect(m_context, rect, radius, corners);
    cairo_set_source(m_context, pattern);
    cairo_fill(m_context);
    cairo_restore(m_context);
    cairo_pattern_destroy(pattern);
}

void Canvas::strokeLine(Point from, Point to, Color color, double width)
{
    if (color.isClear() || !(width > 0))
        return;
    cairo_save(m_context);
    cairo_move_to(m_context, from.x, from.y);
    cairo_line_to(m_context, to.x, to.y);
    cairo_set_line_width(m_context, width);
    cairo_set_line_cap(m_context, CAIRO_LINE_CAP_ROUND);
    setColor(m_context, color);
    cairo_stroke(m_context);
    cairo_restore(m_context);
}

void Canvas::strokeRoundedBorder(const Rect& rect, double radius, CornerMask corners, Color color, double width)
{
    if (rect.isEmpty() || color.isClear() || !(width > 0))
        return;
    cairo_save(m_context);
    addRoundedRect(m_context, rect, radius, corners);
    const Rect inner = rect.inset({ width, width, width, width });
    if (!inner.isEmpty())
        addRoundedRect(m_context, inner, std::max(0.0, radius - width), corners);
    cairo_set_fill_rule(m_context, CAIRO_FILL_RULE_EVEN_ODD);
    setColor(m_context, color);
    cairo_fill(m_context);
    cairo_restore(m_context);
}

void Canvas::drawShadow(const Rect& rect, double radius, CornerMask corners, const Shadow& shadow)
{
    ShadowPainter::paintRoundedRect(m_context, rect, radius, corners, shadow, [&](cairo_t* mask) {
        addRoundedRect(mask, rect, radius, corners);
        cairo_fill(mask);
    });
}

void Canvas::drawImage(const Image& image, const Rect& rect, ContentMode mode, double darkening)
{
    if (rect.isEmpty() || image.pixelWidth() <= 0 || image.pixelHeight() <= 0)
        return;
    const Rect placed = placedRect(mode, image.size(), rect);
    if (placed.isEmpty())
        return;
    cairo_save(m_context);
    clipToRect(rect);
    // A picture drawn smaller or larger than its pixels is scaled once to the pixels it covers and
    // kept; every frame after draws that copy pixel for pixel.
    if (cairo_surface_t* scaled = ScaledPictures::copyFor(image, m_context, placed.size)) {
        fillWithSurface(m_context, scaled, placed);
        cairo_surface_destroy(scaled);
    } else {
        fillWithSurface(m_context, image.surface(), placed);
    }
    if (darkening > 0) {
        cairo_translate(m_context, placed.x(), placed.y());
        cairo_scale(m_context, placed.width() / image.pixelWidth(), placed.height() / image.pixelHeight());
        cairo_rectangle(m_context, 0, 0, image.pixelWidth(), image.pixelHeight());
        cairo_clip(m_context);
        cairo_set_source_rgba(m_context, 0, 0, 0, std::min(darkening, 1.0));
        cairo_mask_surface(m_context, image.surface(), 0, 0);
    }
    cairo_restore(m_context);
}

void Canvas::drawText(const AttributedString& text, const Rect& rect, const TextLayout::Options& options)
{
    TextLayout::draw(m_context, text, rect, options);
}

void Canvas::drawText(const PangoTextFrame& frame, Point origin)
{
    frame.draw(m_context, origin);
}

} // namespace platform::graphics
