#include "platform/graphics/PixelMemory.h"

#include <cairo.h>

#include <sys/mman.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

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

// The bytes of a surface's pixels when it gets a mapping of its own; 0 when it does not.
std::size_t ownMappingLength(int width, int height)
{
    // Cairo's own limits: a size past them gets Cairo's error surface, before any memory is taken.
    constexpr int cairoLargestSide = 32767;
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    if (width <= 0 || height <= 0 || width > cairoLargestSide || height > cairoLargestSide || stride <= 0)
        return 0;
    const std::size_t length = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
    return length < static_cast<std::size_t>(PixelMemory::ownMappingFrom) ? 0 : length;
}

// The memory made ready for the next surfaces of its length, and the thread that faults it in and
// later gives back what no surface took.
class PreparedPixels {
public:
    ~PreparedPixels()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_ending = true;
        }
        m_changed.notify_all();
        if (m_worker.joinable())
            m_worker.join();
        for (void* address : m_addresses)
            ::munmap(address, m_length);
    }

    void prepare(std::size_t length, int count)
    {
        const std::lock_guard lock(m_mutex);
        if (m_worker.joinable() || m_ending)
            return;
        m_length = length;
        for (int i = 0; i < count; ++i) {
            if (void* address = mapAligned(length))
                m_addresses.push_back(address);
        }
        if (!m_addresses.empty())
            m_worker = std::thread([this, addresses = m_addresses, length] { fault(addresses, length); });
    }

    // Prepared memory of that length, if any is left; null otherwise.
    void* take(std::size_t length)
    {
        void* taken = nullptr;
        {
            const std::lock_guard lock(m_mutex);
            if (m_addresses.empty() || m_length != length)
                return nullptr;
            taken = m_addresses.back();
            m_addresses.pop_back();
        }
        m_changed.notify_all();
        return taken;
    }

private:
    void fault(const std::vector<void*>& addresses, std::size_t length)
    {
        // The kernel faults the pages in without writing them, so a surface that took the memory
        // meanwhile may already be drawing into it; once it is gone, the advice fails harmlessly.
        // A large page at a time: the advice holds the process's memory map, which every other
        // thread's mapping of memory or files waits for. The last one is taken first.
        for (auto address = addresses.rbegin(); address != addresses.rend(); ++address) {
            for (std::size_t offset = 0; offset < length; offset += PixelMemory::largePage) {
#ifdef MADV_POPULATE_WRITE
                ::madvise(static_cast<char*>(*address) + offset, std::min<std::size_t>(PixelMemory::largePage, length - offset), MADV_POPULATE_WRITE);
#endif
            }
        }
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::duration<double>(PixelMemory::holdSeconds), [&] { return m_ending || m_addresses.empty(); });
        for (void* address : m_addresses)
            ::munmap(address, length);
        m_addresses.clear();
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<void*> m_addresses;
    std::size_t m_length { 0 };
    bool m_ending { false };
    std::thread m_worker;
};

PreparedPixels& preparedPixels()
{
    static PreparedPixels prepared;
    return prepared;
}

} // namespace

void PixelMemory::prepareSurfaces(int width, int height, int count)
{
    if (const std::size_t length = ownMappingLength(width, height); length > 0 && count > 0)
        preparedPixels().prepare(length, count);
}

cairo_surface_t* PixelMemory::newSurface(int width, int height)
{
    const std::size_t length = ownMappingLength(width, height);
    if (length == 0)
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    void* address = preparedPixels().take(length);
    if (!address)
        address = mapAligned(length);
    if (!address)
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, -1, -1);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(static_cast<unsigned char*>(address), CAIRO_FORMAT_ARGB32, width, height, stride);
    auto* mapped = new MappedPixels { address, length };
    if (cairo_surface_set_user_data(surface, &mappedPixelsKey, mapped, unmapPixels) != CAIRO_STATUS_SUCCESS)
        unmapPixels(mapped);
    return surface;
}

} // namespace platform::graphics
