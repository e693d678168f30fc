#include "platform/graphics/PixelMemory.h"

#include <cairo.h>

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

namespace platform::graphics {

namespace {

struct MappedPixels {
    void* address;
    std::size_t length;
};

const cairo_user_data_key_t mappedPixelsKey {};

void unmapPixels(void* pixels)
{
    auto* mapped = static_cast<MappedPixels*>(pixels);
    ::munmap(mapped->address, mapped->length);
    delete mapped;
}

// `length` bytes mapped on a large page's boundary, so that each of its whole 2 MB stretches can be
// one large page; null when there is no memory. The slack mapped to find the boundary goes back at
// once.
void* mapAligned(std::size_t length)
{
    constexpr std::size_t alignment = PixelMemory::largePage;
    const std::size_t padded = length + alignment;
    void* mapped = ::mmap(nullptr, padded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + alignment - 1) & ~(std::uintptr_t { alignment } - 1);
    const std::size_t pageSize = 4096;
    const std::uintptr_t end = (aligned + length + pageSize - 1) & ~(std::uintptr_t { pageSize } - 1);
    if (aligned > start)
        ::munmap(mapped, aligned - start);
    if (start + padded > end)
        ::munmap(reinterpret_cast<void*>(end), start + padded - end);
    const std::size_t wholeLargePages = length / alignment * alignment;
    // Only advice: where the system has no large pages to give, small ones serve as before.
    if (wholeLargePages > 0)
        ::madvise(reinterpret_cast<void*>(aligned), wholeLargePages, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

} // namespace

cairo_surface_t* PixelMemory::newSurface(int width, int height)
{
    // Cairo's own limits: a size past them gets Cairo's error surface, before any memory is taken.
    constexpr int cairoLargestSide = 32767;
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    if (width <= 0 || height <= 0 || width > cairoLargestSide || height > cairoLargestSide || stride <= 0)
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    const std::size_t length = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
    if (length < static_cast<std::size_t>(ownMappingFrom))
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    void* address = mapAligned(length);
    if (!address)
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, -1, -1);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(static_cast<unsigned char*>(address), CAIRO_FORMAT_ARGB32, width, height, stride);
    auto* mapped = new MappedPixels { address, length };
    if (cairo_surface_set_user_data(surface, &mappedPixelsKey, mapped, unmapPixels) != CAIRO_STATUS_SUCCESS)
        unmapPixels(mapped);
    return surface;
}

} // namespace platform::graphics
