/*
 * Drives a WebImageLoader against the environment's fake server and a folder below its cache
 * directory. A typical test routes a reply by path, loads its address, pumps the environment, then
 * compares the delivered picture and error with what the memory cache, the disk and the server's
 * request log show. A second loader on the same folder stands for a relaunch, since it shares the
 * files but not the memory. The later tests block the picture queue or shrink the device screen
 * first, because the loader's limits follow from the screen size.
 */
#include "platform/core/Device.h"
#include "platform/core/WorkQueue.h"
#include "platform/graphics/WebImageLoader.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <future>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

using namespace platform::graphics;
using platform::testing::EnvironmentTest;
using platform::testing::FakeReply;

namespace {

// The path must stay equal to the one routed in SetUp() and counted by downloads().
const std::string bannerURL = "https://img.example.com/banner/1.png";

std::string pngOf(int width, int height, Color color)
{
    return *Image::filled(width, height, color)->pngData();
}

// What one completion reported.
struct Delivery {
    std::shared_ptr<Image> image;
    // Starts at -1 because a successful load reports 0, so a Delivery that was never filled in
    // cannot pass for a success.
    int error { -1 };
};

class WebImageLoaderTest : public EnvironmentTest {
protected:
    void SetUp() override { env.server().route("/banner/1.png", FakeReply::bytes(pngOf(4, 2, Color::white()), "image/png")); }

    // Returns nothing if the callback had not run when env.pump() returned, which keeps "no
    // answer" apart from "answered without a picture". The callback writes to a local by
    // reference, so this suits loads that finish within the pump; tests that hold replies or
    // decoding call load() themselves.
    std::optional<Delivery> loadAndWait(WebImageLoader& loader, const std::string& url)
    {
        std::optional<Delivery> delivered;
        loader.load(url, [&](std::shared_ptr<Image> image, int error) { delivered = Delivery { std::move(image), error }; });
        env.pump();
        return delivered;
    }

    std::size_t downloads() { return env.server().requestsTo("/banner/1.png").size(); }

    // Gives the same path on each call within a test, so a second loader finds what the first one
    // stored.
    std::filesystem::path folder() { return env.environment().files.caches() / "images-under-test"; }

    // A screen of a few points, so that a few small pictures fill it; answers the profile set.
    static platform::core::DeviceProfile useSmallScreen(double width, double height, double scale)
    {
        auto profile = platform::core::DeviceProfile::homeIndicator();
        profile.screenWidth = width;
        profile.screenHeight = height;
        profile.scale = scale;
        platform::core::Device::current().setProfile(profile);
        // The caller gets a copy: changing it has no effect until it is passed to setProfile()
        // again.
        return profile;
    }
};

} // namespace

TEST_F(WebImageLoaderTest, DownloadsOnceThenAnswersFromMemoryAtOnce)
{
    WebImageLoader loader(folder());
    auto first = loadAndWait(loader, bannerURL);
    ASSERT_TRUE(first);
    ASSERT_NE(first->image, nullptr);
    EXPECT_EQ(first->error, 0);
    EXPECT_EQ(first->image->pixelWidth(), 4);
    EXPECT_EQ(env.server().lastRequestTo("/banner/1.png")->method, platform::net::HttpRequest::Method::get);

    std::shared_ptr<Image> again;
    // A load answered from memory returns 0. The value returned for a pending load is what
    // cancel() takes.
    EXPECT_EQ(loader.load(bannerURL, [&](std::shared_ptr<Image> image, int) { again = std::move(image); }), 0u);
    // Compares pointers, not pixels: the second caller shares the very picture the first one
    // received.
    EXPECT_EQ(again, first->image) << "delivered inside load(), before any turn of the loop";
    EXPECT_EQ(downloads(), 1u);
}

TEST_F(WebImageLoaderTest, ANewLoaderFindsTheImageOnDiskUnderTheHashOfItsAddress)
{
    {
        // The inner scope destroys this loader and its memory cache, so the later delivery has to
        // come from the file.
        WebImageLoader loader(folder());
        ASSERT_TRUE(loadAndWait(loader, bannerURL)->image);
    }
    EXPECT_TRUE(std::filesystem::exists(folder() / WebImageLoader::cacheKey(bannerURL)));
    // The check above uses cacheKey() on both sides and would hold for any naming scheme. This
    // fixed pair pins the function itself: if it changed, files stored under the earlier names
    // would no longer be found.
    EXPECT_EQ(WebImageLoader::cacheKey("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

    WebImageLoader relaunched(folder());
    EXPECT_TRUE(relaunched.isDiskCached(bannerURL));
    auto delivered = loadAndWait(relaunched, bannerURL);
    ASSERT_TRUE(delivered);
    ASSERT_NE(delivered->image, nullptr);
    EXPECT_EQ(delivered->image->pixelHeight(), 2);
    EXPECT_EQ(downloads(), 1u);
}

TEST_F(WebImageLoaderTest, ADamagedDiskFileIsFetchedAgain)
{
    // No loader has run yet, and an ofstream does not create missing directories.
    std::filesystem::create_directories(folder());
    {
        // Written under the name the loader will look up; the scope closes the stream, so the text
        // is flushed before the load reads it.
        std::ofstream damaged(folder() / WebImageLoader::cacheKey(bannerURL));
        damaged << "not an image";
    }
    WebImageLoader loader(folder());
    auto delivered = loadAndWait(loader, bannerURL);
    ASSERT_TRUE(delivered && delivered->image);
    EXPECT_EQ(downloads(), 1u);
}

TEST_F(WebImageLoaderTest, FailuresReportAnErrorAndCacheNothing)
{
    struct Case {
        const char* path;
        FakeReply reply;
        WebImageError expected;
    };
    // One failure for each stage: an error status, no reply at all, and a good reply whose bytes
    // are not a picture.
    const Case cases[] = {
        { "/missing.png", FakeReply::text("gone", 404), WebImageError::badStatus },
        { "/offline.png", FakeReply::transportFailure(), WebImageError::transport },
        { "/page.png", FakeReply::text("<html></html>"), WebImageError::notAnImage },
    };
    WebImageLoader loader(folder());
    for (const Case& c : cases) {
        env.server().route(c.path, c.reply);
        const std::string url = std::string("https://img.example.com") + c.path;
        auto delivered = loadAndWait(loader, url);
        ASSERT_TRUE(delivered) << c.path;
        EXPECT_EQ(delivered->image, nullptr) << c.path;
        EXPECT_EQ(delivered->error, static_cast<int>(c.expected)) << c.path;
        EXPECT_FALSE(loader.isDiskCached(url)) << c.path;
        EXPECT_EQ(loader.memoryCachedImage(url), nullptr) << c.path;
    }
}

TEST_F(WebImageLoaderTest, AnEmptyOrInvalidAddressLoadsNothing)
{
    WebImageLoader loader(folder());
    // In turn: empty, no scheme, a scheme that is not accepted, and a scheme without a host. Each
    // still gets its callback.
    for (const std::string url : { "", "banner.png", "ftp://img.example.com/a.png", "https://" }) {
        auto delivered = loadAndWait(loader, url);
        ASSERT_TRUE(delivered) << url;
        EXPECT_EQ(delivered->image, nullptr);
        EXPECT_EQ(delivered->error, static_cast<int>(WebImageError::invalidURL)) << url;
    }
    EXPECT_TRUE(env.server().requests().empty());
}

TEST_F(WebImageLoaderTest, RequestsForOneAddressShareADownloadAndCancelledOnesStaySilent)
{
    WebImageLoader loader(folder());
    int delivered = 0;
    bool cancelledRan = false;
    // The three loads are made before the pump, so the second and third find the first one still
    // pending and join its download.
    loader.load(bannerURL, [&](auto image, int) { delivered += image ? 1 : 0; });
    const auto cancelled = loader.load(bannerURL, [&](auto, int) { cancelledRan = true; });
    loader.load(bannerURL, [&](auto image, int) { delivered += image ? 1 : 0; });
    // Cancelling the middle request must not stop the shared download, as the other two still wait
    // for it.
    loader.cancel(cancelled);
    env.pump();

    EXPECT_EQ(delivered, 2);
    EXPECT_FALSE(cancelledRan);
    EXPECT_EQ(downloads(), 1u);
}

TEST_F(WebImageLoaderTest, ANewRequestForATargetReplacesItsEarlierOne)
{
    // 8 pixels wide against the banner's 4, so the recorded width tells which request was
    // answered.
    env.server().route("/banner/2.png", FakeReply::bytes(pngOf(8, 8, Color::black()), "image/png"));
    env.server().setHoldsReplies(true);
    WebImageLoader loader(folder());
    int slot = 0;
    // Both loads pass this same target, which is what makes the second replace the first. The
    // value of slot is never read.
    const WebImageLoader::Target target { &slot, 0 };
    std::vector<int> widths;
    loader.load(bannerURL, target, [&](auto image, int) { widths.push_back(image->pixelWidth()); });
    loader.load("https://img.example.com/banner/2.png", target, [&](auto image, int) { widths.push_back(image->pixelWidth()); });

    // The newer reply first, then the older one: only the newer request hears back.
    env.server().deliverHeldReply(1);
    // Taking index 1 first means the older reply is at index 0 whether or not the server renumbers
    // what is left.
    env.server().deliverHeldReply(0);
    env.pump();
    EXPECT_EQ(widths, std::vector<int> { 8 });
    // The older download still filled the cache.
    EXPECT_NE(loader.memoryCachedImage(bannerURL), nullptr);
}

TEST_F(WebImageLoaderTest, MemoryKeepsTheRecentImagesWithinItsLimit)
{
    // Each 4 x 2 image costs 32 bytes: room for two.
    WebImageLoader loader(folder(), 70);
    for (int i = 1; i <= 3; ++i)
        env.server().route("/m" + std::to_string(i) + ".png", FakeReply::bytes(pngOf(4, 2, Color::white()), "image/png"));
    // After m1 and m2 the cache holds 64 bytes. Looking up m1 leaves m2 the least recently used,
    // so when m3 would bring the total to 96, over 70, m2 goes and 64 remain.
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(loadAndWait(loader, "https://img.example.com/m" + std::to_string(i) + ".png")->image);
        if (i == 2)
            loader.memoryCachedImage("https://img.example.com/m1.png"); // used again: now the most recent
    }
    EXPECT_NE(loader.memoryCachedImage("https://img.example.com/m1.png"), nullptr);
    EXPECT_EQ(loader.memoryCachedImage("https://img.example.com/m2.png"), nullptr);
    EXPECT_NE(loader.memoryCachedImage("https://img.example.com/m3.png"), nullptr);
}

TEST_F(WebImageLoaderTest, MemoryHoldsAFewFullScreensOfTheDevice)
{
    // 10 x 20 points at 2x: a full-screen picture is 20 x 40 pixels, 3200 bytes decoded.
    auto profile = useSmallScreen(10, 20, 2);
    WebImageLoader loader(folder());
    EXPECT_EQ(loader.memoryLimit(), WebImageLoader::fullScreensInMemory * 3200u);

    // One picture more than fits, so exactly one has to go.
    const int pictures = WebImageLoader::fullScreensInMemory + 1;
    for (int i = 1; i <= pictures; ++i) {
        env.server().route("/s" + std::to_string(i) + ".png", FakeReply::bytes(pngOf(20, 40, Color::white()), "image/png"));
        ASSERT_TRUE(loadAndWait(loader, "https://img.example.com/s" + std::to_string(i) + ".png")->image);
        EXPECT_LE(loader.memoryUsed(), loader.memoryLimit());
    }
    // The first, least recently used, went to make room.
    EXPECT_EQ(loader.memoryCachedImage("https://img.example.com/s1.png"), nullptr);
    for (int i = 2; i <= pictures; ++i)
        EXPECT_NE(loader.memoryCachedImage("https://img.example.com/s" + std::to_string(i) + ".png"), nullptr) << i;

    // A bigger screen keeps as many of its own full-screen pictures.
    profile.scale = 3;
    platform::core::Device::current().setProfile(profile);
    // At 3x the same 10 x 20 points are 30 x 60 pixels, 7200 bytes at 4 bytes a pixel. A new
    // loader is built to read the limit for the new profile.
    EXPECT_EQ(WebImageLoader(folder()).memoryLimit(), WebImageLoader::fullScreensInMemory * 30u * 60 * 4);
}

namespace {

// `bytes` with the size its header claims replaced: a small file that promises a huge picture.
std::string claimingSize(std::string bytes, std::uint32_t width, std::uint32_t height)
{
    // Writes the low 16 bits, high byte first, as JPEG stores its sizes: 8192 becomes 0x20, 0x00.
    const auto put16 = [&](std::size_t at, std::uint32_t value) {
        bytes[at] = static_cast<char>(value >> 8);
        bytes[at + 1] = static_cast<char>(value);
    };
    // A PNG has an 8-byte signature, then the header chunk's 4-byte length and 4-byte type, so the
    // width starts at byte 16 and the height at byte 20, each 4 bytes, high byte first.
    if (bytes.starts_with("\x89PNG")) {
        for (int i = 0; i < 4; ++i) {
            bytes[16 + i] = static_cast<char>(width >> (24 - 8 * i));
            bytes[20 + i] = static_cast<char>(height >> (24 - 8 * i));
        }
        return bytes;
    }
    // A JPEG's frame header: FF C0 (or C2, progressive), length, precision, height, width.
    for (std::size_t at = 2; at + 9 < bytes.size(); ++at) {
        if (static_cast<unsigned char>(bytes[at]) == 0xFF
            && (static_cast<unsigned char>(bytes[at + 1]) == 0xC0 || static_cast<unsigned char>(bytes[at + 1]) == 0xC2)) {
            // From the marker: 2 bytes of marker, 2 of length and 1 of precision put the height at
            // +5 and the width at +7. The last byte written is at +8, which the loop's bound keeps
            // inside the string.
            put16(at + 5, height);
            put16(at + 7, width);
            return bytes;
        }
    }
    // Empty means no frame header was found; the caller asserts against it, so a picture left
    // unpatched cannot slip through.
    return {};
}

// A picture queue installed in the environment and held busy until released (or the test ends), so
// a test sees what waits for decoding.
class HeldPictureQueue {
public:
    explicit HeldPictureQueue(platform::core::Environment& environment)
        : m_environment(environment)
        , m_queue(std::make_shared<platform::core::WorkQueue>("pictures-under-test", 1, environment.runLoop))
    {
        m_environment.pictureDecoding = m_queue;
        // The blocking task is queued here, ahead of any decoding. It owns its shared future and
        // so reads no member of this object while it waits.
        m_queue->async([held = m_release.get_future().share()] { held.wait(); });
    }
    ~HeldPictureQueue()
    {
        // Needed for tests that never call release() or leave early on a failed assertion;
        // otherwise the task would still be waiting when the queue is given up.
        release();
        m_environment.pictureDecoding.reset();
    }
    HeldPictureQueue(const HeldPictureQueue&) = delete;
    HeldPictureQueue& operator=(const HeldPictureQueue&) = delete;

    void release()
    {
        // Both a test and the destructor may call this, and setting a promise twice throws.
        if (!m_released)
            m_release.set_value();
        m_released = true;
    }

private:
    platform::core::Environment& m_environment;
    std::shared_ptr<platform::core::WorkQueue> m_queue;
    std::promise<void> m_release;
    bool m_released { false };
};

} // namespace

TEST_F(WebImageLoaderTest, APictureClaimingMoreThanFourScreensIsRefusedBeforeItIsDecoded)
{
    // Declared before the loader, so the queue is in place when the loader is built and outlives
    // it.
    HeldPictureQueue decoding(env.environment());
    WebImageLoader loader(folder());
    // 375 x 812 points at 3x, four times.
    EXPECT_EQ(loader.pixelLimit(), 4LL * 1125 * 2436);
    const auto png = pngOf(4, 2, Color::white());
    const auto jpeg = *Image::filled(4, 2, Color::white())->jpegData(0.8);
    // The limit is 10,962,000 pixels. 8192 x 8192 is far above it, while 2250 x 4873 is
    // 10,964,250, a single row too many, which tests the edge.
    const std::pair<const char*, std::string> bombs[] = {
        { "/bomb.png", claimingSize(png, 8192, 8192) },
        { "/bomb.jpg", claimingSize(jpeg, 8192, 8192) },
        { "/wide.png", claimingSize(png, 2250, 4873) },
    };
    for (const auto& [path, bytes] : bombs) {
        SCOPED_TRACE(path);
        ASSERT_FALSE(bytes.empty());
        env.server().route(path, FakeReply::bytes(bytes, "image/png"));
        std::optional<Delivery> delivered;
        loader.load(std::string("https://img.example.com") + path, [&](std::shared_ptr<Image> image, int error) {
            delivered = Delivery { std::move(image), error };
        });
        // The picture queue is held: the refusal comes with the bytes, before anything is decoded.
        env.pump();
        ASSERT_TRUE(delivered);
        EXPECT_EQ(delivered->image, nullptr);
        EXPECT_EQ(delivered->error, static_cast<int>(WebImageError::notAnImage));
        // Zero shows that the refused picture was never counted towards the decoding budget.
        EXPECT_EQ(loader.bytesDecoding(), 0u);
    }
}

TEST_F(WebImageLoaderTest, APictureDownloadOverItsLimitFails)
{
    // One byte over the limit. The bytes are no picture either, so the transport error, not
    // notAnImage, shows that the size stopped the download first.
    env.server().route("/huge.png", FakeReply::bytes(std::string(WebImageLoader::maximumPictureBytes + 1, 'x'), "image/png"));
    WebImageLoader loader(folder());
    auto delivered = loadAndWait(loader, "https://img.example.com/huge.png");
    ASSERT_TRUE(delivered);
    EXPECT_EQ(delivered->image, nullptr);
    EXPECT_EQ(delivered->error, static_cast<int>(WebImageError::transport));
    EXPECT_FALSE(loader.isDiskCached("https://img.example.com/huge.png"));
}

TEST_F(WebImageLoaderTest, PicturesAreDecodedOnThePictureQueueWithinABudgetOfBytes)
{
    // 10 x 10 points at 1x: a picture may have 400 pixels, and 3200 decoded bytes may be on their way.
    useSmallScreen(10, 10, 1);
    HeldPictureQueue decoding(env.environment());
    WebImageLoader loader(folder());

    // Sized before the loads and not resized after, as the callbacks write into its elements by
    // index.
    std::vector<std::optional<Delivery>> delivered(3);
    for (int i = 0; i < 3; ++i) {
        const std::string path = "/p" + std::to_string(i) + ".png";
        env.server().route(path, FakeReply::bytes(pngOf(20, 15, Color::white()), "image/png"));
        loader.load("https://img.example.com" + path, [&delivered, i](std::shared_ptr<Image> image, int error) {
            delivered[static_cast<std::size_t>(i)] = Delivery { std::move(image), error };
        });
    }
    env.pump();
    // Two pictures of 1200 bytes fit the budget; the third waits for them.
    EXPECT_EQ(loader.bytesDecoding(), 2400u);
    EXPECT_FALSE(delivered[0] || delivered[1] || delivered[2]);

    decoding.release();
    // Decoding now runs on the queue's own thread, so the test waits on a condition instead of
    // pumping once. It asserts because the loop below dereferences each delivery.
    ASSERT_TRUE(env.runUntil([&] { return delivered[0] && delivered[1] && delivered[2]; }));
    for (const auto& delivery : delivered)
        EXPECT_EQ(delivery->image->pixelWidth(), 20);
    EXPECT_EQ(loader.bytesDecoding(), 0u);
}
