#include "platform/core/Device.h"
#include "platform/graphics/WebImageLoader.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

using namespace platform::graphics;
using platform::testing::EnvironmentTest;
using platform::testing::FakeReply;

namespace {

const std::string bannerURL = "https://img.example.com/banner/1.png";

std::string pngOf(int width, int height, Color color)
{
    return *Image::filled(width, height, color)->pngData();
}

// What one completion reported.
struct Delivery {
    std::shared_ptr<Image> image;
    int error { -1 };
};

class WebImageLoaderTest : public EnvironmentTest {
protected:
    void SetUp() override { env.server().route("/banner/1.png", FakeReply::bytes(pngOf(4, 2, Color::white()), "image/png")); }

    std::optional<Delivery> loadAndWait(WebImageLoader& loader, const std::string& url)
    {
        std::optional<Delivery> delivered;
        loader.load(url, [&](std::shared_ptr<Image> image, int error) { delivered = Delivery { std::move(image), error }; });
        env.pump();
        return delivered;
    }

    std::size_t downloads() { return env.server().requestsTo("/banner/1.png").size(); }

    std::filesystem::path folder() { return env.environment().files.caches() / "images-under-test"; }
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
    EXPECT_EQ(loader.load(bannerURL, [&](std::shared_ptr<Image> image, int) { again = std::move(image); }), 0u);
    EXPECT_EQ(again, first->image) << "delivered inside load(), before any turn of the loop";
    EXPECT_EQ(downloads(), 1u);
}

TEST_F(WebImageLoaderTest, ANewLoaderFindsTheImageOnDiskUnderTheHashOfItsAddress)
{
    {
        WebImageLoader loader(folder());
        ASSERT_TRUE(loadAndWait(loader, bannerURL)->image);
    }
    EXPECT_TRUE(std::filesystem::exists(folder() / WebImageLoader::cacheKey(bannerURL)));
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
    std::filesystem::create_directories(folder());
    {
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
    loader.load(bannerURL, [&](auto image, int) { delivered += image ? 1 : 0; });
    const auto cancelled = loader.load(bannerURL, [&](auto, int) { cancelledRan = true; });
    loader.load(bannerURL, [&](auto image, int) { delivered += image ? 1 : 0; });
    loader.cancel(cancelled);
    env.pump();

    EXPECT_EQ(delivered, 2);
    EXPECT_FALSE(cancelledRan);
    EXPECT_EQ(downloads(), 1u);
}

TEST_F(WebImageLoaderTest, ANewRequestForATargetReplacesItsEarlierOne)
{
    env.server().route("/banner/2.png", FakeReply::bytes(pngOf(8, 8, Color::black()), "image/png"));
    env.server().setHoldsReplies(true);
    WebImageLoader loader(folder());
    int slot = 0;
    const WebImageLoader::Target target { &slot, 0 };
    std::vector<int> widths;
    loader.load(bannerURL, target, [&](auto image, int) { widths.push_back(image->pixelWidth()); });
    loader.load("https://img.example.com/banner/2.png", target, [&](auto image, int) { widths.push_back(image->pixelWidth()); });

    // The newer reply first, then the older one: only the newer request hears back.
    env.server().deliverHeldReply(1);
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
    auto profile = platform::core::DeviceProfile::homeIndicator();
    profile.screenWidth = 10;
    profile.screenHeight = 20;
    profile.scale = 2;
    platform::core::Device::current().setProfile(profile);
    WebImageLoader loader(folder());
    EXPECT_EQ(loader.memoryLimit(), WebImageLoader::fullScreensInMemory * 3200u);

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
    EXPECT_EQ(WebImageLoader(folder()).memoryLimit(), WebImageLoader::fullScreensInMemory * 30u * 60 * 4);
}
