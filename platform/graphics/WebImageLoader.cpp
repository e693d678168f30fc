/*
 * Turns an address into a decoded picture by trying memory, then the disk file, then the
 * transport, and hands the result to the requests still waiting for that address. Control runs
 * from load() through fetch(), readFromDisk() or download(), decode(), startDecoding() and
 * decoded() to resolve(), which calls finish() for each waiting id. All steps share one State,
 * which is touched on the main thread alone. Queued callbacks lock it only while they run, so work
 * that outlives the loader ends without effect.
 */
#include "platform/graphics/WebImageLoader.h"

#include "platform/core/Device.h"
#include "platform/core/Environment.h"
#include "platform/core/FileIO.h"
#include "platform/core/Hex.h"
#include "platform/core/Log.h"
#include "platform/core/MainQueue.h"
#include "platform/core/WorkQueue.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/core/RunLoop.h"
#include "platform/net/HttpTransport.h"
#include "platform/net/Url.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <list>
#include <map>
#include <optional>
#include <vector>

namespace platform::graphics {

namespace {

// Four bytes for each pixel, widened before multiplying so that the product is not formed in a
// narrower type: 1000 by 500 costs 2,000,000.
std::size_t costOf(const Image& image)
{
    return static_cast<std::size_t>(image.pixelWidth()) * static_cast<std::size_t>(image.pixelHeight()) * 4;
}

// Each side is rounded up to whole pixels on its own, and a negative side counts as 0. At scale 2,
// 400 by 800 points make 1,280,000 pixels, so four screens are 5,120,000.
std::size_t screensOfPixels(const core::DeviceProfile& device, int screens)
{
    const auto pixels = [&](double points) { return static_cast<std::size_t>(std::ceil(std::max(0.0, points * device.scale))); };
    return static_cast<std::size_t>(screens) * pixels(device.screenWidth) * pixels(device.screenHeight);
}

std::size_t screensOfPictures(const core::DeviceProfile& device, int screens)
{
    return screensOfPixels(device, screens) * 4;
}

} // namespace

struct WebImageLoader::State : std::enable_shared_from_this<WebImageLoader::State> {
    struct Request {
        std::string url;
        Completion completion;
        std::optional<Target> target;
    };
    struct Cached {
        std::shared_ptr<Image> image;
        std::size_t cost;
        std::list<std::string>::iterator recency;
    };

    std::filesystem::path folder;
    std::size_t memoryLimit;
    RequestId nextId { 1 };
    std::map<RequestId, Request> requests;
    std::map<Target, RequestId> targets;
    // Requests waiting for the one fetch of their address.
    std::map<std::string, std::vector<RequestId>> waiting;
    // Each address here has one node in `recency`, most recent first, and `memoryUsed` is the sum
    // of the entries' costs: whatever changes one of the three must change the others.
    std::map<std::string, Cached> memory;
    std::list<std::string> recency;
    std::size_t memoryUsed { 0 };

    // Bytes waiting for their turn to be decoded, in arrival order.
    struct Decoding {
        std::string url;
        std::string bytes;
        bool fromDisk;
        std::size_t cost;
    };
    long long pixelLimit { 0 };
    std::size_t decodeBudget { 0 };
    std::deque<Decoding> toDecode;
    // Counts the pictures handed over for decoding and not yet back on the main thread, not those
    // still in `toDecode`.
    std::size_t bytesDecoding { 0 };

    std::filesystem::path fileFor(const std::string& url) const { return folder / cacheKey(url); }

    std::shared_ptr<Image> fromMemory(const std::string& url)
    {
        auto found = memory.find(url);
        if (found == memory.end())
            return nullptr;
        recency.splice(recency.begin(), recency, found->second.recency);
        return found->second.image;
    }

    void dropFromMemory(const std::string& url)
    {
        if (auto old = memory.find(url); old != memory.end()) {
            memoryUsed -= old->second.cost;
            recency.erase(old->second.recency);
            memory.erase(old);
        }
    }

    void remember(const std::string& url, std::shared_ptr<Image> image)
    {
        // Without this, emplace() would leave an old entry in place while the new cost was added
        // on top.
        dropFromMemory(url);
        const std::size_t cost = costOf(*image);
        recency.push_front(url);
        memory.emplace(url, Cached { std::move(image), cost, recency.begin() });
        memoryUsed += cost;
        // The newest stays even when it alone is over the limit.
        while (memoryUsed > memoryLimit && recency.size() > 1) {
            // With a limit of 100, 60 held and 50 added, the total of 110 drops the older picture
            // and leaves 50. A picture still shown lives on through its own shared pointer.
            auto last = memory.find(recency.back());
            memoryUsed -= last->second.cost;
            memory.erase(last);
            recency.pop_back();
        }
    }

    void forget(RequestId id)
    {
        auto found = requests.find(id);
        if (found == requests.end())
            return;
        // The target's entry goes only if it still names this request, so a newer request keeps
        // its own.
        if (found->second.target) {
            auto target = targets.find(*found->second.target);
            if (target != targets.end() && target->second == id)
                targets.erase(target);
        }
        requests.erase(found);
    }

    void finish(RequestId id, const std::shared_ptr<Image>& image, WebImageError error)
    {
        auto found = requests.find(id);
        if (found == requests.end())
            return;
        // The completion is moved out and the request removed before the call, so a completion
        // that loads or cancels in turn finds this request already gone.
        auto completion = std::move(found->second.completion);
        forget(id);
        if (completion)
            completion(image, static_cast<int>(error));
    }

    void resolve(const std::string& url, const std::shared_ptr<Image>& image, WebImageError error)
    {
        auto found = waiting.find(url);
        if (found == waiting.end())
            return;
        // The list is taken out before any completion runs: one that asks for the same address
        // again then cannot grow the list being walked. Ids cancelled meanwhile, even by an
        // earlier completion, are skipped in finish().
        const auto ids = std::move(found->second);
        waiting.erase(found);
        // A completion may destroy the loader; this holds the state until the loop ends.
        auto keep = shared_from_this();
        for (RequestId id : ids)
            finish(id, image, error);
    }

    void fetch(const std::string& url)
    {
        auto runLoop = core::Environment::current().runLoop;
        if (std::filesystem::exists(fileFor(url))) {
            // Reading waits for a later turn, so load() has returned the id and recorded the
            // target before a completion can run.
            runLoop->post([weak = weak_from_this(), url] {
                if (auto self = weak.lock())
                    self->readFromDisk(url);
            });
            return;
        }
        download(url);
    }

    void readFromDisk(const std::string& url)
    {
        if (auto bytes = core::FileIO::read(fileFor(url))) {
            decode(url, std::move(*bytes), true);
            return;
        }
        download(url);
    }

    void download(const std::string& url)
    {
        auto transport = core::Environment::current().transport;
        if (!transport) {
            core::Environment::current().runLoop->post([weak = weak_from_this(), url] {
                if (auto self = weak.lock())
                    self->resolve(url, nullptr, WebImageError::transport);
            });
            return;
        }
        auto request = net::HttpRequest::get(url);
        request.traffic = net::HttpRequest::Traffic::bulk;
        request.maximumBodyBytes = maximumPictureBytes;
        transport->send(std::move(request), [weak = weak_from_this(), url](net::HttpResponse response) {
            if (auto self = weak.lock())
                self->downloaded(url, std::move(response));
        });
    }

    void downloaded(const std::string& url, net::HttpResponse response)
    {
        if (response.error) {
            resolve(url, nullptr, WebImageError::transport);
            return;
        }
        if (!response.isSuccessStatus()) {
            resolve(url, nullptr, WebImageError::badStatus);
            return;
        }
        decode(url, std::move(response.body), false);
    }

    // A picture whose header is unreadable or claims too many pixels fails here, before anything
    // is decoded; any other waits for its turn.
    void decode(const std::string& url, std::string bytes, bool fromDisk)
    {
        const auto size = ImageCodec::pixelSize(bytes);
        if (!size || size->width <= 0 || size->height <= 0 || size->pixels() > pixelLimit) {
            // Goes through decoded() rather than resolve(), so a bad disk file is replaced by a
            // download, while bad downloaded bytes end in notAnImage.
            decoded(url, nullptr, fromDisk, {});
            return;
        }
        toDecode.push_back({ url, std::move(bytes), fromDisk, static_cast<std::size_t>(size->pixels()) * 4 });
        startDecoding();
    }

    void startDecoding()
    {
        // The first in line always goes when nothing else is decoding, so any picture within the
        // pixel limit gets its turn.
        while (!toDecode.empty() && (bytesDecoding == 0 || bytesDecoding + toDecode.front().cost <= decodeBudget)) {
            // With a budget of eight screens and pictures of four, two are handed over and a third
            // waits. Only the front is considered, so a small picture does not overtake a large
            // one.
            auto job = std::move(toDecode.front());
            toDecode.pop_front();
            bytesDecoding += job.cost;
            // The task owns the bytes and a copy of the limit. The weak pointer is only passed
            // along, so the state is not locked, and cannot be destroyed, on the decoding thread.
            auto task = [weak = weak_from_this(), job = std::move(job), limit = pixelLimit]() mutable {
                // Off the main thread: nothing of the state is touched here.
                auto image = Image::fromBytes(job.bytes, limit, 1);
                core::MainQueue::post([weak, job = std::move(job), image = std::move(image)]() mutable {
                    if (auto self = weak.lock()) {
                        // The room is given back before completions run, as these may load more
                        // pictures; startDecoding() then serves those still in line.
                        self->bytesDecoding -= job.cost;
                        self->decoded(job.url, image, job.fromDisk, std::move(job.bytes));
                        self->startDecoding();
                    }
                });
            };
            auto& environment = core::Environment::current();
            if (environment.pictureDecoding)
                environment.pictureDecoding->async(std::move(task));
            else
                environment.runLoop->post(std::move(task));
        }
    }

    void decoded(const std::string& url, const std::shared_ptr<Image>& image, bool fromDisk, std::string bytes)
    {
        if (!image) {
            if (fromDisk) {
                // A damaged file is dropped and the image fetched again.
                std::error_code ignored;
                std::filesystem::remove(fileFor(url), ignored);
                // This cannot loop: downloaded bytes arrive with fromDisk false, so a second
                // failure resolves.
                download(url);
                return;
            }
            resolve(url, nullptr, WebImageError::notAnImage);
            return;
        }
        // Memory is filled before completions run, so one that loads the address again is answered
        // at once. A failed disk write is only logged and the picture still delivered.
        remember(url, image);
        if (!fromDisk && !core::FileIO::writeAtomically(fileFor(url), bytes))
            core::Log::warning("web image: cannot write to the disk cache");
        resolve(url, image, WebImageError::none);
    }
};

WebImageLoader::WebImageLoader()
    : WebImageLoader(core::Environment::current().files.caches() / "WebImageCache")
{
}

WebImageLoader::WebImageLoader(std::filesystem::path diskFolder, std::optional<std::size_t> memoryLimitBytes)
    : m_state(std::make_shared<State>())
{
    m_state->folder = std::move(diskFolder);
    const auto& device = core::Device::current().profile();
    // An explicit limit of 0 is kept, as only an absent one takes the default; the newest picture
    // still stays in memory then.
    m_state->memoryLimit = memoryLimitBytes.value_or(screensOfPictures(device, fullScreensInMemory));
    m_state->pixelLimit = static_cast<long long>(screensOfPixels(device, fullScreensPerPicture));
    m_state->decodeBudget = screensOfPictures(device, fullScreensDecoding);
}

WebImageLoader::~WebImageLoader() = default;

WebImageLoader& WebImageLoader::shared()
{
    return *core::Environment::current().shared<WebImageLoader>();
}

bool WebImageLoader::isLoadableURL(const std::string& url)
{
    const auto parts = net::Url::parse(url);
    return parts && (parts->scheme == "http" || parts->scheme == "https") && !parts->host.empty();
}

std::string WebImageLoader::cacheKey(const std::string& url)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(url.data(), url.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        return {};
    // The 32 digest bytes become 64 hexadecimal digits, so an address of any length or characters
    // gives a usable file name.
    return core::Hex::encode({ reinterpret_cast<const char*>(digest), length });
}

WebImageLoader::RequestId WebImageLoader::load(const std::string& url, Completion completion)
{
    State& state = *m_state;
    const RequestId id = state.nextId++;
    if (!isLoadableURL(url)) {
        // Registered although nothing is fetched, so the request can still be cancelled before the
        // posted failure runs.
        state.requests.emplace(id, State::Request { url, std::move(completion), std::nullopt });
        core::Environment::current().runLoop->post([weak = std::weak_ptr<State>(m_state), id] {
            if (auto self = weak.lock())
                self->finish(id, nullptr, WebImageError::invalidURL);
        });
        return id;
    }
    if (auto image = state.fromMemory(url)) {
        if (completion)
            completion(image, static_cast<int>(WebImageError::none));
        return 0;
    }
    state.requests.emplace(id, State::Request { url, std::move(completion), std::nullopt });
    auto& waiters = state.waiting[url];
    waiters.push_back(id);
    // Only the first waiter starts a fetch. Cancelled ids stay in the list, so if A is cancelled
    // and B then asks for the same address, the size is 2 and B joins the fetch under way.
    if (waiters.size() == 1)
        state.fetch(url);
    return id;
}

WebImageLoader::RequestId WebImageLoader::load(const std::string& url, Target target, Completion completion)
{
    cancel(target);
    const RequestId id = load(url, std::move(completion));
    // After a memory hit the id is 0, which no request has since ids start at 1, so no target is
    // recorded.
    if (auto found = m_state->requests.find(id); found != m_state->requests.end()) {
        found->second.target = target;
        m_state->targets[target] = id;
    }
    return id;
}

void WebImageLoader::cancel(RequestId id)
{
    m_state->forget(id);
}

void WebImageLoader::cancel(Target target)
{
    if (auto found = m_state->targets.find(target); found != m_state->targets.end())
        m_state->forget(found->second);
}

// Counts as a use: the picture moves to the front of the recency order, although the method is
// const.
std::shared_ptr<Image> WebImageLoader::memoryCachedImage(const std::string& url) const
{
    return m_state->fromMemory(url);
}

std::size_t WebImageLoader::memoryLimit() const
{
    return m_state->memoryLimit;
}

std::size_t WebImageLoader::memoryUsed() const
{
    return m_state->memoryUsed;
}

long long WebImageLoader::pixelLimit() const
{
    return m_state->pixelLimit;
}

std::size_t WebImageLoader::bytesDecoding() const
{
    return m_state->bytesDecoding;
}

bool WebImageLoader::isDiskCached(const std::string& url) const
{
    return std::filesystem::exists(m_state->fileFor(url));
}

void WebImageLoader::removeFromMemory(const std::string& url)
{
    m_state->dropFromMemory(url);
}

// Pictures still being fetched or decoded are unaffected and enter memory when they arrive.
void WebImageLoader::clearMemoryCache()
{
    m_state->memory.clear();
    m_state->recency.clear();
    m_state->memoryUsed = 0;
}

const std::filesystem::path& WebImageLoader::diskFolder() const
{
    return m_state->folder;
}

} // namespace platform::graphics
