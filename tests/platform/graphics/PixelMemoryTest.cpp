/*
 * Checks that surfaces made by PixelMemory can stand in for Cairo's own image surfaces: they start
 * clear, take drawing up to the last pixel, and give Cairo's status for sizes out of range. Pixels
 * are read straight from the surface memory after a flush. One test looks at the address itself,
 * because large surfaces have to start on a large page.
 */
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/PixelMemory.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

using namespace platform::graphics;

namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

Surface newSurface(int width, int height) { return { PixelMemory::newSurface(width, height), &cairo_surface_destroy }; }

// Walks stride times height bytes, so padding at the end of the rows has to be zero as well.
bool allClear(cairo_surface_t* surface)
{
    cairo_surface_flush(surface);
    const auto* pixels = cairo_image_surface_get_data(surface);
    const auto length = static_cast<std::size_t>(cairo_image_surface_get_stride(surface)) * cairo_image_surface_get_height(surface);
    for (std::size_t i = 0; i < length; ++i) {
        if (pixels[i] != 0)
            return false;
    }
    return true;
}

// Gives the ARGB32 word in native byte order. Copying the four bytes avoids reading them through a
// pointer of another type.
std::uint32_t pixelAt(cairo_surface_t* surface, int x, int y)
{
    cairo_surface_flush(surface);
    const auto* row = cairo_image_surface_get_data(surface) + static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface);
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
    return pixel;
}

} // namespace

TEST(PixelMemoryTest, SurfacesOfEverySizeStartClearAndTakeDrawingToTheirLastPixel)
{
    // Small ones from Cairo, mapped ones from the threshold on: under one large page, exactly whole
    // large pages, a full screen at 3x with a stretch past its last whole large page.
    const struct {
        int width;
        int height;
    } sizes[] = { { 1, 1 }, { 100, 40 }, { 512, 512 }, { 1024, 512 }, { 1125, 2436 }, { 1242, 2688 } };
    // At four bytes a pixel, 512 x 512 takes 1 MiB and 1024 x 512 exactly 2 MiB, while 1125 x 2436
    // takes 10,962,000 bytes, five times 2 MiB and a remainder.
    for (const auto& size : sizes) {
        SCOPED_TRACE(::testing::Message() << size.width << " x " << size.height);
        const auto surface = newSurface(size.width, size.height);
        ASSERT_EQ(cairo_surface_status(surface.get()), CAIRO_STATUS_SUCCESS);
        EXPECT_EQ(cairo_image_surface_get_format(surface.get()), CAIRO_FORMAT_ARGB32);
        EXPECT_EQ(cairo_image_surface_get_width(surface.get()), size.width);
        EXPECT_EQ(cairo_image_surface_get_height(surface.get()), size.height);
        EXPECT_TRUE(allClear(surface.get()));

        cairo_t* context = cairo_create(surface.get());
        cairo_set_source_rgb(context, 1, 0, 0);
        cairo_paint(context);
        cairo_destroy(context);
        EXPECT_EQ(pixelAt(surface.get(), 0, 0), 0xFFFF0000u);
        // The last pixel sits at the very end of the memory, so a surface backed by too few bytes
        // would fail here.
        EXPECT_EQ(pixelAt(surface.get(), size.width - 1, size.height - 1), 0xFFFF0000u);
    }
}

TEST(PixelMemoryTest, ALargeSurfacesPixelsStartOnALargePageSoThatItsWholeStretchesCanBeLargePages)
{
    const auto screen = newSurface(1125, 2436);
    const auto address = reinterpret_cast<std::uintptr_t>(cairo_image_surface_get_data(screen.get()));
    EXPECT_EQ(address % PixelMemory::largePage, 0u);
    // So does a frame of a full screen drawn by the renderer.
    const Bitmap frame({ 375, 812 }, 3);
    // 375 x 812 points at scale 3 are the same 1125 x 2436 pixels as above.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(cairo_image_surface_get_data(frame.surface())) % PixelMemory::largePage, 0u);
}

TEST(PixelMemoryTest, SizesPastCairosLimitsGetWhatCairoGivesThem)
{
    for (const auto& [width, height] : { std::pair { 0, 10 }, std::pair { 10, -1 }, std::pair { -5, -5 }, std::pair { 40000, 10 }, std::pair { 10, 40000 } }) {
        SCOPED_TRACE(::testing::Message() << width << " x " << height);
        const auto surface = newSurface(width, height);
        const Surface cairos(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), &cairo_surface_destroy);
        // The expected status is taken from Cairo for the same size, so the test doesn't have to
        // know which of these sizes Cairo accepts.
        EXPECT_EQ(cairo_surface_status(surface.get()), cairo_surface_status(cairos.get()));
        // Safe to draw on and let go, as Cairo's own.
        cairo_t* context = cairo_create(surface.get());
        // On a surface in an error state Cairo's context is in error too, and painting does
        // nothing.
        cairo_paint(context);
        cairo_destroy(context);
    }
    // The far ones are refused before any memory is taken.
    EXPECT_NE(cairo_surface_status(newSurface(40000, 40000).get()), CAIRO_STATUS_SUCCESS);
}
