#include "platform/graphics/ShadowPainter.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace platform::graphics {

namespace {

// A mask larger than this many pixels is made at a lower density; a shadow is soft anyway.
constexpr double maximumMaskPixels = 16.0 * 1024 * 1024;

// The half-widths of three box blurs whose sum approximates a Gaussian of deviation `sigma`.
std::array<int, 3> boxRadii(double sigma)
{
    constexpr int passes = 3;
    const double ideal = std::sqrt(12 * sigma * sigma / passes + 1);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const double mIdeal = (12 * sigma * sigma - passes * lower * lower - 4 * passes * lower - 3 * passes) / (-4.0 * lower - 4);
    const int lowerCount = static_cast<int>(std::lround(mIdeal));
    std::array<int, 3> radii {};
    for (int i = 0; i < passes; ++i)
        radii[static_cast<std::size_t>(i)] = ((i < lowerCount ? lower : upper) - 1) / 2;
    return radii;
}

// One box pass along a line of `count` samples `step` apart; outside the line is transparent.
void boxLine(std::uint8_t* start, int count, int step, int radius, std::vector<int>& scratch)
{
    scratch.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        scratch[static_cast<std::size_t>(i)] = start[i * step];
    const int window = 2 * radius + 1;
    int sum = 0;
    for (int i = 0; i <= std::min(radius, count - 1); ++i)
        sum += scratch[static_cast<std::size_t>(i)];
    for (int i = 0; i < count; ++i) {
        start[i * step] = static_cast<std::uint8_t>((sum + window / 2) / window);
        const int entering = i + radius + 1;
        const int leaving = i - radius;
        if (entering < count)
            sum += scratch[static_cast<std::size_t>(entering)];
        if (leaving >= 0)
            sum -= scratch[static_cast<std::size_t>(leaving)];
    }
}

void blurAlpha(cairo_surface_t* mask, double sigmaPixels)
{
    if (sigmaPixels < 0.3)
        return;
    cairo_surface_flush(mask);
    auto* data = cairo_image_surface_get_data(mask);
    const int width = cairo_image_surface_get_width(mask);
    const int height = cairo_image_surface_get_height(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    std::vector<int> scratch;
    for (int radius : boxRadii(sigmaPixels)) {
        if (radius <= 0)
            continue;
        for (int y = 0; y < height; ++y)
            boxLine(data + y * stride, width, 1, radius, scratch);
        for (int x = 0; x < width; ++x)
            boxLine(data + x, height, stride, radius, scratch);
    }
    cairo_surface_mark_dirty(mask);
}

} // namespace

void ShadowPainter::paint(cairo_t* context, const Rect& bounds, const Shadow& shadow,
    const std::function<void(cairo_t*)>& drawShape)
{
    const double alpha = std::clamp(shadow.color.alpha * shadow.opacity, 0.0, 1.0);
    if (!(alpha > 0) || bounds.isEmpty())
        return;

    double dx = 1, dy = 0;
    cairo_user_to_device_distance(context, &dx, &dy);
    double density = std::hypot(dx, dy);
    if (!std::isfinite(density) || density <= 0)
        density = 1;

    const double sigma = std::max(shadow.radius, 0.0) / 2;
    const double pad = std::ceil(sigma * 3) + 1;
    const Rect area = bounds.inset({ -pad, -pad, -pad, -pad });
    if (area.width() * area.height() * density * density > maximumMaskPixels)
        density = std::sqrt(maximumMaskPixels / (area.width() * area.height()));
    const int pixelWidth = std::max(1, static_cast<int>(std::ceil(area.width() * density)));
    const int pixelHeight = std::max(1, static_cast<int>(std::ceil(area.height() * density)));

    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, pixelWidth, pixelHeight);
    if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(mask);
        return;
    }
    cairo_surface_set_device_scale(mask, density, density);
    cairo_t* maskContext = cairo_create(mask);
    cairo_translate(maskContext, -area.x(), -area.y());
    cairo_set_source_rgba(maskContext, 0, 0, 0, 1);
    drawShape(maskContext);
    cairo_destroy(maskContext);

    blurAlpha(mask, sigma * density);

    cairo_save(context);
    cairo_set_source_rgba(context, shadow.color.red, shadow.color.green, shadow.color.blue, alpha);
    cairo_mask_surface(context, mask, area.x() + shadow.offset.width, area.y() + shadow.offset.height);
    cairo_restore(context);
    cairo_surface_destroy(mask);
}

} // namespace platform::graphics
