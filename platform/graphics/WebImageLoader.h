#pragma once

#include "platform/graphics/Image.h"

#include <compare>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::graphics {

// Why a web image did not come; the completion's error code is one of these (0 on success).
enum class WebImageError : int {
    none = 0,
    // Empty, or not an http or https address: nothing is loaded.
    invalidURL = 1000,
    // No HTTP answer (no connection, time-out).
    transport = 1001,
    // An answer outside 2xx.
    badStatus = 1002,
    // Bytes that are neither PNG nor JPEG, are damaged, or claim a picture over the pixel limit.
    notAnImage = 1003,
};

// Images from web addresses, each downloaded once with a GET through the environment's transport and
// then kept: in memory (the least recently used go first once their decoded bytes pass a limit of a
// few full screens of the device, since a decoded full-screen picture is many megabytes) and on disk
// in a folder of the caches directory, one file of the downloaded bytes per address, named by the
// SHA-256 of the address. Two requests for an address share one download.
//
// Pictures come from anyone, so none may cost more than a few screens: a download over
// maximumPictureBytes fails, and a picture whose header claims more than fullScreensPerPicture
// screens of pixels is refused before any pixel memory is taken. Decoding runs on the environment's
// picture queue, one picture after another, so the order of deliveries is the order of arrivals; the
// decoded bytes in flight (taken from the headers) stay within fullScreensDecoding screens, and a
// picture that would pass that waits for those before it.
//
// A memory hit completes at once, inside load(); anything else completes on a later turn of the run
// loop. A request may name a target (an image view, a button's image for a state): a new request for
// the same target cancels the earlier one, whose completion then never runs, so a reused cell never
// shows the picture of the row it showed before.
//
// Main thread only; completions run on the main thread. Pending work holds the loader weakly.
class WebImageLoader {
public:
    using Completion = std::function<void(std::shared_ptr<Image> image, int errorCode)>;
    using RequestId = std::uint64_t;
    // Something that shows one image at a time: an object and which of its images.
    struct Target {
        const void* owner { nullptr };
        int slot { 0 };
        auto operator<=>(const Target&) const = default;
    };

    // How many full screens of decoded pictures the memory keeps by default.
    static constexpr int fullScreensInMemory = 2;
    // The most pixels one picture may have, in full screens of the device.
    static constexpr int fullScreensPerPicture = 4;
    // The most decoded bytes on their way at once, in full screens of the device.
    static constexpr int fullScreensDecoding = 8;
    static constexpr std::size_t maximumPictureBytes = 10 * 1024 * 1024;

    // Keeps its files in "WebImageCache" under the environment's caches folder.
    WebImageLoader();
    // Without a limit, the memory keeps fullScreensInMemory screens of the environment's device.
    explicit WebImageLoader(std::filesystem::path diskFolder, std::optional<std::size_t> memoryLimitBytes = std::nullopt);
    ~WebImageLoader();
    WebImageLoader(const WebImageLoader&) = delete;
    WebImageLoader& operator=(const WebImageLoader&) = delete;

    // The environment's loader.
    static WebImageLoader& shared();

    // Returns the request's id, or 0 when it completed at once from memory.
    RequestId load(const std::string& url, Completion completion);
    RequestId load(const std::string& url, Target target, Completion completion);
    // The completion will not run; a download under way still fills the caches.
    void cancel(RequestId id);
    void cancel(Target target);

    std::shared_ptr<Image> memoryCachedImage(const std::string& url) const;
    // The decoded bytes the memory holds at most, and holds now.
    std::size_t memoryLimit() const;
    std::size_t memoryUsed() const;
    // The pixels one picture may have; the decoded bytes of the pictures being decoded now.
    long long pixelLimit() const;
    std::size_t bytesDecoding() const;
    bool isDiskCached(const std::string& url) const;
    // Drops the address's picture from memory (not from disk): for a large picture that will not be
    // shown again soon, so that its megabytes go as soon as nobody shows it.
    void removeFromMemory(const std::string& url);
    void clearMemoryCache();
    const std::filesystem::path& diskFolder() const;

    static bool isLoadableURL(const std::string& url);
    // The SHA-256 of the address in lower-case hexadecimal: the name of its file on disk.
    static std::string cacheKey(const std::string& url);

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace platform::graphics
