#include "platform/graphics/ShadowPainter.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <list>
#include <optional>
#include <tuple>
#include <utility>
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

namespace {

// Where a shadow's mask lies and how dense it is.
struct MaskPlan {
    double alpha { 0 };
    double density { 1 };
    double sigma { 0 };
    Rect area;
    int pixelWidth { 0 };
    int pixelHeight { 0 };
};

std::optional<MaskPlan> planMask(cairo_t* context, const Rect& bounds, const Shadow& shadow)
{
    MaskPlan plan;
    plan.alpha = std::clamp(shadow.color.alpha * shadow.opacity, 0.0, 1.0);
    if (!(plan.alpha > 0) || bounds.isEmpty())
        return std::nullopt;

    double dx = 1, dy = 0;
    cairo_user_to_device_distance(context, &dx, &dy);
    plan.density = std::hypot(dx, dy);
    if (!std::isfinite(plan.density) || plan.density <= 0)
        plan.density = 1;

    plan.sigma = std::max(shadow.radius, 0.0) / 2;
    const double pad = std::ceil(plan.sigma * 3) + 1;
    plan.area = bounds.inset({ -pad, -pad, -pad, -pad });
    if (plan.area.width() * plan.area.height() * plan.density * plan.density > maximumMaskPixels)
        plan.density = std::sqrt(maximumMaskPixels / (plan.area.width() * plan.area.height()));
    plan.pixelWidth = std::max(1, static_cast<int>(std::ceil(plan.area.width() * plan.density)));
    plan.pixelHeight = std::max(1, static_cast<int>(std::ceil(plan.area.height() * plan.density)));
    return plan;
}

// The shape drawn into an alpha mask over the plan's area and blurred; null when none could be made.
cairo_surface_t* blurredMask(const MaskPlan& plan, const std::function<void(cairo_t*)>& drawShape)
{
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, plan.pixelWidth, plan.pixelHeight);
    if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(mask);
        return nullptr;
    }
    cairo_surface_set_device_scale(mask, plan.density, plan.density);
    cairo_t* maskContext = cairo_create(mask);
    cairo_translate(maskContext, -plan.area.x(), -plan.area.y());
    cairo_set_source_rgba(maskContext, 0, 0, 0, 1);
    drawShape(maskContext);
    cairo_destroy(maskContext);
    blurAlpha(mask, plan.sigma * plan.density);
    return mask;
}

void paintMask(cairo_t* context, cairo_surface_t* mask, const MaskPlan& plan, const Shadow& shadow)
{
    cairo_save(context);
    cairo_set_source_rgba(context, shadow.color.red, shadow.color.green, shadow.color.blue, plan.alpha);
    cairo_mask_surface(context, mask, plan.area.x() + shadow.offset.width, plan.area.y() + shadow.offset.height);
    cairo_restore(context);
}

// The masks of the rounded rectangles drawn lately, the most recent first, up to a total size.
class RoundedMasks {
public:
    using Key = std::tuple<double, double, double, int, double, double>;

    ~RoundedMasks()
    {
        for (auto& [key, mask] : m_masks)
            cairo_surface_destroy(mask);
    }

    // A new reference to the kept mask, or null.
    cairo_surface_t* find(const Key& key)
    {
        for (auto it = m_masks.begin(); it != m_masks.end(); ++it) {
            if (it->first == key) {
                m_masks.splice(m_masks.begin(), m_masks, it);
                return cairo_surface_reference(it->second);
            }
        }
        return nullptr;
    }

    void keep(const Key& key, cairo_surface_t* mask)
    {
        const auto bytes = bytesOf(mask);
        if (bytes > maximumBytes)
            return;
        m_masks.emplace_front(key, cairo_surface_reference(mask));
        m_bytes += bytes;
        while (m_bytes > maximumBytes) {
            m_bytes -= bytesOf(m_masks.back().second);
            cairo_surface_destroy(m_masks.back().second);
            m_masks.pop_back();
        }
    }

private:
    // A screen's worth of card shadows at 3x.
    static constexpr std::size_t maximumBytes = 8 * 1024 * 1024;

    static std::size_t bytesOf(cairo_surface_t* mask)
    {
        return static_cast<std::size_t>(cairo_image_surface_get_stride(mask)) * static_cast<std::size_t>(cairo_image_surface_get_height(mask));
    }

    std::list<std::pair<Key, cairo_surface_t*>> m_masks;
    std::size_t m_bytes { 0 };
};

} // namespace

void ShadowPainter::paint(cairo_t* context, const Rect& bounds, const Shadow& shadow,
    const std::function<void(cairo_t*)>& drawShape)
{
    const auto plan = planMask(context, bounds, shadow);
    if (!plan)
        return;
    cairo_surface_t* mask = blurredMask(*plan, drawShape);
    if (!mask)
        return;
    paintMask(context, mask, *plan, shadow);
    cairo_surface_destroy(mask);
}

void ShadowPainter::paintRoundedRect(cairo_t* context, const Rect& bounds, double radius, CornerMask corners,
    const Shadow& shadow, const std::function<void(cairo_t*)>& drawShape)
{
    const auto plan = planMask(context, bounds, shadow);
    if (!plan)
        return;
    // The mask is drawn relative to its area, so where the shape lies does not matter, only its form.
    const int cornerBits = (corners.topLeft ? 1 : 0) | (corners.topRight ? 2 : 0) | (corners.bottomLeft ? 4 : 0) | (corners.bottomRight ? 8 : 0);
    const RoundedMasks::Key key { bounds.width(), bounds.height(), radius, cornerBits, plan->sigma, plan->density };
    // Each thread draws with masks of its own.
    thread_local RoundedMasks kept;
    cairo_surface_t* mask = kept.find(key);
    if (!mask) {
        mask = blurredMask(*plan, drawShape);
        if (!mask)
            return;
        kept.keep(key, mask);
    }
    paintMask(context, mask, *plan, shadow);
    cairo_surface_destroy(mask);
}

} // namespace platform::graphics
