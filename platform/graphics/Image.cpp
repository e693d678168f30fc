/*
 * Makes shared images from bundle files, encoded bytes, plain colours and Cairo surfaces, and
 * derives resized or cropped ones from them. The factories end in `adopt`, which takes over a
 * Cairo surface and turns a failed one into null, so a surface can be made and painted before its
 * status is checked. `named` turns a name into candidate files and asks one process-wide cache,
 * which hands out an image again while it is alive and its file unchanged. `prepareNamed` puts a
 * pending decode into that same cache for a later `named` to collect. A mutex guards the cache's
 * entries; reading, decoding and waiting happen outside it.
 */
#include "platform/graphics/Image.h"

#include "platform/core/Bundle.h"
#include "platform/core/Device.h"
#include "platform/core/Environment.h"
#include "platform/core/FileIO.h"
#include "platform/core/WorkQueue.h"
#include "platform/graphics/ImageCodec.h"

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <future>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform::graphics {

namespace {

// Zero, negative, infinite and NaN scales become 1, so `size` can divide by the stored scale.
double validScale(double scale) { return std::isfinite(scale) && scale > 0 ? scale : 1; }

bool hasImageExtension(const std::string& name)
{
    auto extension = std::filesystem::path(name).extension().string();
    // The lambda takes an unsigned char because `tolower` is undefined for negative values, which
    // a plain char may hold for non-ASCII bytes.
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
    return extension == ".png" || extension == ".jpg" || extension == ".jpeg";
}

// "icon@2x.png" is a 2x image, "icon.png" a 1x one.
double scaleOfFile(const std::string& file)
{
    const auto stem = std::filesystem::path(file).stem().string();
    if (stem.ends_with("@3x"))
        return 3;
    if (stem.ends_with("@2x"))
        return 2;
    return 1;
}

// The files that may hold a named image, best first, as the device's scale asks.
std::vector<std::string> candidateFiles(const std::string& name, double deviceScale)
{
    if (hasImageExtension(name))
        return { name };
    const auto plain = name + ".png", twice = name + "@2x.png", thrice = name + "@3x.png";
    // The thresholds lie halfway between the densities: a scale of 2 tries @2x, @3x, plain; 2.5
    // already starts with @3x; 1.25 starts with the plain file.
    if (deviceScale >= 2.5)
        return { thrice, twice, plain };
    if (deviceScale >= 1.5)
        return { twice, thrice, plain };
    return { plain, twice, thrice };
}

// Named images stay shared while someone holds them; an entry is only trusted while the file is
// unchanged, so a bundle edited during a run is read again.
class NamedImageCache {
public:
    using Decoder = std::function<std::shared_ptr<Image>(const std::string& bytes)>;

    // Tries three sources in turn: an image still alive, a decode started by `prepare`, then the
    // file itself. Null means the file could not be examined, read or decoded; no entry is stored
    // then, so the next call tries again.
    std::shared_ptr<Image> load(const std::filesystem::path& path, const std::string& name, const Decoder& decode)
    {
        std::error_code error;
        const auto modified = std::filesystem::last_write_time(path, error);
        const auto size = std::filesystem::file_size(path, error);
        if (error)
            return nullptr;
        // The name is part of the key because an image carries the name it was loaded by: "icon"
        // and "icon.png" may lead to the same file but get an image each.
        const auto key = path.string() + '\n' + name;
        std::shared_future<std::shared_ptr<Image>> ahead;
        {
            std::lock_guard lock(m_mutex);
            auto found = m_entries.find(key);
            if (found != m_entries.end() && found->second.modified == modified && found->second.size == size) {
                if (auto image = found->second.image.lock())
                    return image;
                // Moves the pending decode out of the entry, so the cache stops holding its
                // result. From here the caller's pointer keeps the image alive, and the entry has
                // only a weak one.
                ahead = std::exchange(found->second.ahead, {});
            }
        }
        // Decoded ahead, or being decoded: what is left of that work, rather than all of it again.
        if (ahead.valid()) {
            // May block until the worker is done, so the mutex is not held here and other names
            // can still be loaded. A null result falls through to reading the file again below.
            if (auto image = ahead.get()) {
                std::lock_guard lock(m_mutex);
                m_entries[key] = { modified, size, image, {} };
                return image;
            }
        }
        auto bytes = core::FileIO::read(path);
        if (!bytes)
            return nullptr;
        auto image = decode(*bytes);
        if (!image)
            return nullptr;
        std::lock_guard lock(m_mutex);
        // The sweep runs only from 256 entries on and drops those with neither a living image nor
        // a pending decode. Entries in use stay, so the map can grow past that number.
        if (m_entries.size() >= 256)
            std::erase_if(m_entries, [](const auto& entry) { return entry.second.image.expired() && !entry.second.ahead.valid(); });
        m_entries[key] = { modified, size, image, {} };
        return image;
    }

    // Starts reading and decoding the file on `queue`; the image is held until load takes it.
    void prepare(const std::filesystem::path& path, const std::string& name, Decoder decode, core::WorkQueue& queue)
    {
        std::error_code error;
        const auto modified = std::filesystem::last_write_time(path, error);
        const auto size = std::filesystem::file_size(path, error);
        if (error)
            return;
        const auto key = path.string() + '\n' + name;
        // The task owns copies of the path and the decoder, since it runs after this call has
        // returned. It is shared because a packaged task can only be moved, while a closure
        // holding a pointer to it can be copied.
        auto task = std::make_shared<std::packaged_task<std::shared_ptr<Image>()>>([path, decode = std::move(decode)] {
            const auto bytes = core::FileIO::read(path);
            return bytes ? decode(*bytes) : nullptr;
        });
        {
            std::lock_guard lock(m_mutex);
            // Nothing is started when the unchanged file already has a living image or a pending
            // decode, so repeated calls do not queue the same work twice.
            auto found = m_entries.find(key);
            if (found != m_entries.end() && found->second.modified == modified && found->second.size == size
                && (!found->second.image.expired() || found->second.ahead.valid()))
                return;
            // The future is stored before the task is queued, so a `load` arriving in between
            // finds it and waits instead of decoding on its own.
            m_entries[key] = { modified, size, {}, task->get_future().share() };
        }
        queue.async([task] { (*task)(); });
    }

private:
    // Modification time and size together stand for the file's state; if either differs, both the
    // image and the pending decode are passed over. The weak pointer lets an image die with its
    // last user.
    struct Entry {
        std::filesystem::file_time_type modified;
        std::uintmax_t size;
        std::weak_ptr<Image> image;
        // A decode started ahead of the first use; held until that use takes it.
        std::shared_future<std::shared_ptr<Image>> ahead;
    };
    std::mutex m_mutex;
    std::unordered_map<std::string, Entry> m_entries;
};

// `named` and `prepareNamed` must reach the same cache, or prepared work would never be found. The
// local static is built on first use, which C++ makes thread-safe.
NamedImageCache& namedImages()
{
    static NamedImageCache cache;
    return cache;
}

} // namespace

Image::Image(cairo_surface_t* surface, double scale, std::string name)
    : m_surface(surface)
    , m_scale(validScale(scale))
    , m_name(std::move(name))
{
}

// Gives back the one reference the image owns; a surface shared with others lives on until they
// release theirs.
Image::~Image() { cairo_surface_destroy(m_surface); }

// The surface's reference passes to this function whatever the outcome, so callers must not
// destroy it afterwards. Cairo reports a failed creation through a surface in an error state,
// which is why the status is checked besides null.
std::shared_ptr<Image> Image::adopt(cairo_surface_t* surface, double scale, std::string name)
{
    if (!surface)
        return nullptr;
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // The constructor is private, so `std::make_shared` could not call it.
    return std::shared_ptr<Image>(new Image(surface, scale, std::move(name)));
}

std::shared_ptr<Image> Image::named(const std::string& name)
{
    if (name.empty())
        return nullptr;
    const auto& bundle = core::Bundle::current();
    // A candidate that is absent or does not decode gives way to the next one.
    for (const auto& file : candidateFiles(name, core::Device::current().profile().scale)) {
        const auto path = bundle.pathForResource(file);
        if (!path)
            continue;
        // Capturing by reference works because `load` calls the decoder before it returns. The
        // scale is that of the file found, not the device's: a 40-pixel "@2x" file and a 20-pixel
        // plain one both measure 20 points.
        const auto decode = [&](const std::string& bytes) { return adopt(ImageCodec::decode(bytes), scaleOfFile(file), name); };
        if (auto image = namedImages().load(*path, name, decode))
            return image;
    }
    return nullptr;
}

void Image::prepareNamed(const std::string& name)
{
    // A reference to the environment's own queue pointer; without a queue nothing is prepared and
    // `named` does the whole work itself.
    const auto& queue = core::Environment::current().pictureDecoding;
    if (name.empty() || !queue)
        return;
    const auto& bundle = core::Bundle::current();
    for (const auto& file : candidateFiles(name, core::Device::current().profile().scale)) {
        const auto path = bundle.pathForResource(file);
        if (!path)
            continue;
        // The decoder runs on the queue's worker: it holds copies, not the environment.
        auto decode = [scale = scaleOfFile(file), name](const std::string& bytes) { return adopt(ImageCodec::decode(bytes), scale, name); };
        namedImages().prepare(*path, name, std::move(decode), *queue);
        // Only the first file that exists is prepared, even if it later fails to decode; `named`
        // then goes on to the other candidates.
        return;
    }
}

std::shared_ptr<Image> Image::fromFile(const std::filesystem::path& path, double scale)
{
    const auto bytes = core::FileIO::read(path);
    return bytes ? fromBytes(*bytes, scale) : nullptr;
}

std::shared_ptr<Image> Image::fromBytes(const std::string& bytes, double scale)
{
    return adopt(ImageCodec::decode(bytes), scale);
}

std::shared_ptr<Image> Image::fromBytes(const std::string& bytes, long long pixelLimit, double scale)
{
    // The codec takes the smaller of this limit and its own maximum, so a large `pixelLimit`
    // cannot raise that maximum.
    return adopt(ImageCodec::decode(bytes, pixelLimit), scale);
}

std::shared_ptr<Image> Image::filled(int pixelWidth, int pixelHeight, Color color, double scale)
{
    if (pixelWidth <= 0 || pixelHeight <= 0 || pixelWidth > ImageCodec::maximumSide || pixelHeight > ImageCodec::maximumSide)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight);
    cairo_t* context = cairo_create(surface);
    cairo_set_source_rgba(context, color.red, color.green, color.blue, color.alpha);
    // SOURCE replaces the pixels, alpha included, instead of blending the colour over them.
    cairo_set_operator(context, CAIRO_OPERATOR_SOURCE);
    cairo_paint(context);
    cairo_destroy(context);
    return adopt(surface, scale);
}

std::shared_ptr<Image> Image::sharingSurface(cairo_surface_t* surface, double scale)
{
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE
        || cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32 || cairo_image_surface_get_width(surface) <= 0
        || cairo_image_surface_get_height(surface) <= 0)
        return nullptr;
    // Pixel for pixel, as a copy is: the image's own scale says how dense it is.
    cairo_surface_set_device_scale(surface, 1, 1);
    // `adopt` takes over a reference, so one is added for it and the caller keeps its own.
    return adopt(cairo_surface_reference(surface), scale);
}

std::shared_ptr<Image> Image::fromSurface(cairo_surface_t* source, double scale)
{
    if (!source || cairo_surface_status(source) != CAIRO_STATUS_SUCCESS || cairo_surface_get_type(source) != CAIRO_SURFACE_TYPE_IMAGE)
        return nullptr;
    const int width = cairo_image_surface_get_width(source);
    const int height = cairo_image_surface_get_height(source);
    if (width <= 0 || height <= 0)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Pixel for pixel, whatever density the source declares.
    double deviceX = 1, deviceY = 1;
    // Cairo measures a surface in units of its device scale: 200 pixels at scale 2 span 100 units,
    // which would cover only 100 pixels of a copy at scale 1. Giving the copy the same scale while
    // painting makes them 200 again; it is reset to 1 afterwards.
    cairo_surface_get_device_scale(source, &deviceX, &deviceY);
    cairo_surface_set_device_scale(surface, deviceX, deviceY);
    cairo_t* context = cairo_create(surface);
    cairo_set_source_surface(context, source, 0, 0);
    cairo_set_operator(context, CAIRO_OPERATOR_SOURCE);
    cairo_paint(context);
    cairo_destroy(context);
    cairo_surface_set_device_scale(surface, 1, 1);
    return adopt(surface, scale);
}

int Image::pixelWidth() const { return cairo_image_surface_get_width(m_surface); }

int Image::pixelHeight() const { return cairo_image_surface_get_height(m_surface); }

Size Image::size() const { return { pixelWidth() / m_scale, pixelHeight() / m_scale }; }

std::optional<std::string> Image::pngData() const { return ImageCodec::encodePng(m_surface); }

std::optional<std::string> Image::jpegData(double quality) const { return ImageCodec::encodeJpeg(m_surface, quality); }

std::shared_ptr<Image> Image::resized(Size size, double scale) const
{
    // A bad scale gives null here rather than falling back to 1, and non-finite values must be
    // stopped before they are cast to integers.
    if (!std::isfinite(size.width) || !std::isfinite(size.height) || !std::isfinite(scale) || scale <= 0)
        return nullptr;
    // A hair below a whole pixel is that pixel, not the next one.
    const auto pixels = [&](double points) { return static_cast<long long>(std::ceil(points * scale - 1e-9)); };
    // 10.2 points at scale 2 are 20.4, so 21 pixels; a product of 20.0000000001, off by rounding
    // error alone, stays 20.
    const auto width = pixels(size.width), height = pixels(size.height);
    if (width <= 0 || height <= 0 || width > ImageCodec::maximumSide || height > ImageCodec::maximumSide)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height));
    cairo_t* context = cairo_create(surface);
    // The factors come from the rounded pixel counts, so the source reaches the last row and
    // column exactly. Width and height scale separately, and the proportions may change.
    cairo_scale(context, static_cast<double>(width) / pixelWidth(), static_cast<double>(height) / pixelHeight());
    cairo_set_source_surface(context, m_surface, 0, 0);
    // Filter and extend belong to the pattern that `cairo_set_source_surface` has just made, so
    // they must be set after it. PAD repeats the border pixels; without it, samples beyond the
    // edge would be transparent and soften the borders.
    cairo_pattern_set_filter(cairo_get_source(context), CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(context), CAIRO_EXTEND_PAD);
    cairo_set_operator(context, CAIRO_OPERATOR_SOURCE);
    cairo_paint(context);
    cairo_destroy(context);
    return adopt(surface, scale);
}

bool Image::isOneColour() const
{
    // Cairo requires a flush before a surface's memory is read directly.
    cairo_surface_flush(m_surface);
    const unsigned char* data = cairo_image_surface_get_data(m_surface);
    const int stride = cairo_image_surface_get_stride(m_surface);
    const int width = pixelWidth();
    const int height = pixelHeight();
    // A picture without pixels counts as one colour.
    if (!data || width <= 0 || height <= 0)
        return true;
    std::uint32_t first = 0;
    std::memcpy(&first, data, sizeof first);
    for (int row = 0; row < height; ++row) {
        // Rows are stepped by stride, which may be more than width times 4. Whole words are
        // compared, so a difference in alpha alone counts too.
        const unsigned char* pixels = data + static_cast<std::ptrdiff_t>(row) * stride;
        for (int column = 0; column < width; ++column) {
            std::uint32_t pixel = 0;
            std::memcpy(&pixel, pixels + static_cast<std::ptrdiff_t>(column) * 4, sizeof pixel);
            if (pixel != first)
                return false;
        }
    }
    return true;
}

std::shared_ptr<Image> Image::cropped(int x, int y, int width, int height) const
{
    // The sums are done in 64 bits so that x + width cannot overflow. With x = -10 and width = 30
    // on a 100-pixel image, left is 0 and right is 20, leaving 20 pixels. A negative width or
    // height ends as null below.
    const long long left = std::max<long long>(x, 0), top = std::max<long long>(y, 0);
    const long long right = std::min<long long>(static_cast<long long>(x) + width, pixelWidth());
    const long long bottom = std::min<long long>(static_cast<long long>(y) + height, pixelHeight());
    if (right <= left || bottom <= top)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(right - left), static_cast<int>(bottom - top));
    cairo_t* context = cairo_create(surface);
    // Shifting the source by the negative offset puts its pixel (left, top) at the new surface's
    // origin.
    cairo_set_source_surface(context, m_surface, -static_cast<double>(left), -static_cast<double>(top));
    cairo_set_operator(context, CAIRO_OPERATOR_SOURCE);
    cairo_paint(context);
    cairo_destroy(context);
    return adopt(surface, m_scale);
}

} // namespace platform::graphics
