#include "platform/graphics/SharedPicture.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Image.h"

#include <cairo.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace platform::graphics {

namespace {

// Larger than any screen at any scale: a layout beyond it is not a picture.
constexpr long long largestPicture = 16384LL * 16384LL;

bool isUsable(const SharedPicture::Layout& layout)
{
    return layout.width > 0 && layout.height > 0 && static_cast<long long>(layout.width) * layout.height <= largestPicture
        && layout.stride == cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, layout.width) && layout.scale > 0
        && std::isfinite(layout.scale);
}

std::size_t byteCount(const SharedPicture::Layout& layout)
{
    return static_cast<std::size_t>(layout.stride) * static_cast<std::size_t>(layout.height);
}

struct Mapping {
    void* address;
    std::size_t length;
    std::function<void()> released;
};

const cairo_user_data_key_t mappingKey {};

} // namespace

namespace {

// Shared memory for a picture of `layout`, mapped for writing into `pixels`: `reuse` when it is of
// that length, else new; empty when there is none to be had. Memory used before has its pages
// already: new memory takes thousands of them, each zeroed, for a screen.
core::UniqueDescriptor makeMemory(const SharedPicture::Layout& layout, void*& pixels, core::UniqueDescriptor reuse)
{
    const std::size_t length = byteCount(layout);
    struct stat facts {};
    core::UniqueDescriptor memory;
    if (reuse && ::fstat(reuse.get(), &facts) == 0 && static_cast<std::size_t>(facts.st_size) == length)
        memory = std::move(reuse);
    else
        memory.reset(::memfd_create("picture", MFD_CLOEXEC));
    if (!memory || ::ftruncate(memory.get(), static_cast<off_t>(length)) != 0)
        return {};
    // Every page is written: taken in one go rather than one fault at a time (thousands for a screen).
    pixels = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, memory.get(), 0);
    if (pixels == MAP_FAILED)
        return {};
    return memory;
}

} // namespace

core::UniqueDescriptor SharedPicture::copy(const Image& image, Layout& layout, core::UniqueDescriptor reuse)
{
    cairo_surface_t* source = image.surface();
    layout = { image.pixelWidth(), image.pixelHeight(), cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, image.pixelWidth()),
        image.scale() };
    if (!isUsable(layout) || cairo_image_surface_get_format(source) != CAIRO_FORMAT_ARGB32)
        return {};
    void* pixels = nullptr;
    auto memory = makeMemory(layout, pixels, std::move(reuse));
    if (!memory)
        return {};
    cairo_surface_flush(source);
    const auto* from = cairo_image_surface_get_data(source);
    const int fromStride = cairo_image_surface_get_stride(source);
    auto* to = static_cast<unsigned char*>(pixels);
    const auto rowBytes = static_cast<std::size_t>(layout.width) * 4;
    for (int row = 0; row < layout.height; ++row)
        std::memcpy(to + static_cast<std::ptrdiff_t>(row) * layout.stride, from + static_cast<std::ptrdiff_t>(row) * fromStride, rowBytes);
    ::munmap(pixels, byteCount(layout));
    return memory;
}

core::UniqueDescriptor SharedPicture::draw(Size size, double scale, const std::function<bool(Canvas&)>& paint, Layout& layout,
    core::UniqueDescriptor reuse)
{
    layout = { static_cast<int>(std::lround(size.width * scale)), static_cast<int>(std::lround(size.height * scale)), 0, scale };
    layout.stride = layout.width > 0 ? cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, layout.width) : 0;
    if (!isUsable(layout))
        return {};
    void* pixels = nullptr;
    auto memory = makeMemory(layout, pixels, std::move(reuse));
    if (!memory)
        return {};
    const std::size_t length = byteCount(layout);
    // Memory used before holds its last picture: the canvas starts clear.
    std::memset(pixels, 0, length);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(static_cast<unsigned char*>(pixels), CAIRO_FORMAT_ARGB32,
        layout.width, layout.height, layout.stride);
    cairo_t* context = cairo_create(surface);
    cairo_scale(context, scale, scale);
    bool drawn;
    {
        Canvas canvas(context);
        drawn = paint(canvas);
    }
    cairo_destroy(context);
    cairo_surface_flush(surface);
    const bool usable = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    ::munmap(pixels, length);
    if (!drawn || !usable)
        return {};
    return memory;
}

std::shared_ptr<Image> SharedPicture::open(const core::UniqueDescriptor& descriptor, const Layout& layout,
    std::function<void()> released)
{
    if (!descriptor || !isUsable(layout))
        return nullptr;
    const std::size_t length = byteCount(layout);
    struct stat facts {};
    if (::fstat(descriptor.get(), &facts) != 0 || facts.st_size < 0 || static_cast<std::size_t>(facts.st_size) < length)
        return nullptr;
    // Private: nothing here writes to a picture, and if anything did, the sender's pixels would stay as
    // they are.
    void* pixels = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_POPULATE, descriptor.get(), 0);
    if (pixels == MAP_FAILED)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(static_cast<unsigned char*>(pixels), CAIRO_FORMAT_ARGB32,
        layout.width, layout.height, layout.stride);
    auto* mapping = new Mapping { pixels, length, std::move(released) };
    const auto unmap = [](void* data) {
        std::unique_ptr<Mapping> held(static_cast<Mapping*>(data));
        ::munmap(held->address, held->length);
        if (held->released)
            held->released();
    };
    if (cairo_surface_set_user_data(surface, &mappingKey, mapping, unmap) != CAIRO_STATUS_SUCCESS) {
        unmap(mapping);
        cairo_surface_destroy(surface);
        return nullptr;
    }
    auto image = Image::sharingSurface(surface, layout.scale);
    cairo_surface_destroy(surface);
    return image;
}

} // namespace platform::graphics
