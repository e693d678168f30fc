#include "platform/graphics/ScaledPictures.h"

#include "platform/graphics/Image.h"

#include <cairo.h>

#include <array>
#include <cmath>
#include <memory>
#include <utility>

namespace platform::graphics {

namespace {

// A copy larger than this many pixels (four full screens at 3x) is not worth keeping.
constexpr double largestCopy = 4.0 * 1125 * 2436;

// The copies of one picture, newest first, and the size it was last drawn at without one.
struct Copies {
    struct Copy {
        int width { 0 };
        int height { 0 };
        std::shared_ptr<Image> picture;
    };
    std::array<Copy, 2> kept;
    std::pair<int, int> drawnOnce { 0, 0 };
};

const cairo_user_data_key_t copiesKey {};

} // namespace

cairo_surface_t* ScaledPictures::copyFor(const Image& image, cairo_t* context, Size size)
{
    cairo_matrix_t matrix;
    cairo_get_matrix(context, &matrix);
    if (matrix.xy != 0 || matrix.yx != 0 || !(matrix.xx > 0) || !(matrix.yy > 0))
        return nullptr;
    double scaleX = 1, scaleY = 1;
    cairo_surface_get_device_scale(cairo_get_group_target(context), &scaleX, &scaleY);
    const double deviceWidth = size.width * matrix.xx * scaleX;
    const double deviceHeight = size.height * matrix.yy * scaleY;
    if (!std::isfinite(deviceWidth) || !std::isfinite(deviceHeight) || deviceWidth * deviceHeight > largestCopy)
        return nullptr;
    const int width = static_cast<int>(std::lround(deviceWidth));
    const int height = static_cast<int>(std::lround(deviceHeight));
    if (width <= 0 || height <= 0 || (width == image.pixelWidth() && height == image.pixelHeight()))
        return nullptr;

    cairo_surface_t* picture = image.surface();
    auto* copies = static_cast<Copies*>(cairo_surface_get_user_data(picture, &copiesKey));
    if (!copies) {
        copies = new Copies;
        if (cairo_surface_set_user_data(picture, &copiesKey, copies, [](void* data) { delete static_cast<Copies*>(data); })
            != CAIRO_STATUS_SUCCESS) {
            delete copies;
            return nullptr;
        }
    }
    auto& kept = copies->kept;
    if (kept[1].picture && kept[1].width == width && kept[1].height == height)
        std::swap(kept[0], kept[1]);
    if (!(kept[0].picture && kept[0].width == width && kept[0].height == height)) {
        // A picture drawn once (a video frame, a page's snapshot) is not worth a copy: it is made
        // when the picture comes to be drawn a second time at that size.
        if (copies->drawnOnce != std::pair { width, height }) {
            copies->drawnOnce = { width, height };
            return nullptr;
        }
        auto made = image.resized({ static_cast<double>(width), static_cast<double>(height) }, 1);
        if (!made)
            return nullptr;
        kept[1] = std::move(kept[0]);
        kept[0] = { width, height, std::move(made) };
    }
    return cairo_surface_reference(kept[0].picture->surface());
}

} // namespace platform::graphics
