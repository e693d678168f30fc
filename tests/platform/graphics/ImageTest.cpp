#include "platform/core/Device.h"
#include "platform/core/FileIO.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Image.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform::graphics;
using platform::core::Device;
using platform::core::DeviceProfile;
using platform::core::FileIO;
using platform::testing::EnvironmentTest;

namespace {

// The colour of an image's pixel, read by drawing the image on a 1x bitmap.
Color pixelOf(const Image& image, int x, int y)
{
    Bitmap bitmap({ static_cast<double>(image.pixelWidth()), static_cast<double>(image.pixelHeight()) }, 1);
    Canvas(bitmap).drawImage(image, { 0, 0, bitmap.size().width, bitmap.size().height }, ContentMode::scaleToFill);
    return bitmap.pixelAt({ x + 0.5, y + 0.5 });
}

void expectNear(Color actual, Color expected, double tolerance = 0.02)
{
    EXPECT_NEAR(actual.red, expected.red, tolerance);
    EXPECT_NEAR(actual.green, expected.green, tolerance);
    EXPECT_NEAR(actual.blue, expected.blue, tolerance);
    EXPECT_NEAR(actual.alpha, expected.alpha, tolerance);
}

// A test image whose halves differ, so flips and crops show.
std::shared_ptr<Image> twoToneImage()
{
    Bitmap bitmap({ 8, 4 }, 1);
    Canvas canvas(bitmap);
    canvas.fillRect({ 0, 0, 4, 4 }, Color::fromRGB(0xFF0000));
    canvas.fillRect({ 4, 0, 4, 4 }, Color::fromRGB(0x0000FF, 0.5));
    return bitmap.toImage();
}

} // namespace

TEST(ImageTest, PngRoundTripKeepsPixelsAndAlpha)
{
    const auto original = twoToneImage();
    ASSERT_TRUE(original);
    const auto png = original->pngData();
    ASSERT_TRUE(png);
    EXPECT_EQ(png->substr(1, 3), "PNG");

    const auto decoded = Image::fromBytes(*png, 2);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixelWidth(), 8);
    EXPECT_EQ(decoded->pixelHeight(), 4);
    EXPECT_EQ(decoded->scale(), 2);
    EXPECT_EQ(decoded->size(), (Size { 4, 2 }));
    expectNear(pixelOf(*decoded, 1, 1), Color::fromRGB(0xFF0000));
    expectNear(pixelOf(*decoded, 6, 2), Color::fromRGB(0x0000FF, 0.5));
}

TEST(ImageTest, JpegRoundTripIsCloseAndOpaque)
{
    const auto original = Image::filled(16, 16, Color::fromRGB(0x2089FE));
    ASSERT_TRUE(original);
    const auto jpeg = original->jpegData(0.9);
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->substr(0, 3), "\xFF\xD8\xFF");

    const auto decoded = Image::fromBytes(*jpeg);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixelWidth(), 16);
    expectNear(pixelOf(*decoded, 8, 8), Color::fromRGB(0x2089FE), 0.03);

    // Lower quality gives fewer bytes for a detailed picture.
    const auto detailed = twoToneImage()->resized({ 64, 64 }, 1);
    ASSERT_TRUE(detailed);
    EXPECT_LT(detailed->jpegData(0.1)->size(), detailed->jpegData(1.0)->size());
    // Transparent pixels have nothing to keep: they come out black.
    expectNear(pixelOf(*Image::fromBytes(*Image::filled(4, 4, Color::clear())->jpegData(1)), 1, 1), Color::black(), 0.03);
}

TEST(ImageTest, AnythingButWholePngOrJpegGivesNull)
{
    const auto png = *twoToneImage()->pngData();
    const auto jpeg = *Image::filled(32, 32, Color::fromRGB(0x336699))->jpegData(0.8);

    EXPECT_FALSE(Image::fromBytes(""));
    EXPECT_FALSE(Image::fromBytes("GIF89a not supported"));
    EXPECT_FALSE(Image::fromBytes("<html>404</html>"));
    EXPECT_FALSE(Image::fromBytes(png.substr(0, 8)));
    EXPECT_FALSE(Image::fromBytes(jpeg.substr(0, 3)));

    // Every cut of each file is damaged, never a crash.
    for (const auto* file : { &png, &jpeg }) {
        for (std::size_t length = 0; length < file->size(); length += std::max<std::size_t>(1, file->size() / 97))
            EXPECT_FALSE(Image::fromBytes(file->substr(0, length))) << "cut at " << length;
    }

    // A flipped byte in the middle of the PNG's compressed data breaks its checksum.
    auto corrupt = png;
    corrupt[corrupt.size() / 2] = static_cast<char>(corrupt[corrupt.size() / 2] ^ 0x5A);
    EXPECT_FALSE(Image::fromBytes(corrupt));
}

TEST(ImageTest, AHugeDeclaredSizeIsRefusedBeforeDecoding)
{
    auto png = *Image::filled(1, 1, Color::white())->pngData();
    // Width and height in the header chunk: 30000 x 30000 pixels.
    const std::string huge = std::string("\x00\x00\x75\x30", 4);
    png.replace(16, 4, huge);
    png.replace(20, 4, huge);
    EXPECT_FALSE(Image::fromBytes(png));
}

TEST(ImageTest, FromFileReadsPngAndFailsOnMissingFiles)
{
    const auto folder = std::filesystem::temp_directory_path() / ("gamebox-image-" + Device::newUUID());
    ASSERT_TRUE(FileIO::writeAtomically(folder / "a.png", *Image::filled(3, 2, Color::white())->pngData()));
    const auto image = Image::fromFile(folder / "a.png", 3);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (Size { 1, 2.0 / 3 }));
    EXPECT_FALSE(Image::fromFile(folder / "missing.png"));
    std::filesystem::remove_all(folder);
}

TEST(ImageTest, FilledAndResizedSizesAndScales)
{
    EXPECT_FALSE(Image::filled(0, 4, Color::white()));
    EXPECT_FALSE(Image::filled(4, -1, Color::white()));

    const auto image = twoToneImage();
    const auto resized = image->resized({ 80, 80 }, 1);
    ASSERT_TRUE(resized);
    EXPECT_EQ(resized->pixelWidth(), 80);
    EXPECT_EQ(resized->pixelHeight(), 80);
    EXPECT_EQ(resized->size(), (Size { 80, 80 }));
    expectNear(pixelOf(*resized, 5, 40), Color::fromRGB(0xFF0000));
    expectNear(pixelOf(*resized, 75, 40), Color::fromRGB(0x0000FF, 0.5));

    const auto retina = image->resized({ 10.5, 4 }, 2);
    ASSERT_TRUE(retina);
    EXPECT_EQ(retina->pixelWidth(), 21);
    EXPECT_EQ(retina->pixelHeight(), 8);
    EXPECT_EQ(retina->scale(), 2);
    EXPECT_EQ(retina->size(), (Size { 10.5, 4 }));

    EXPECT_FALSE(image->resized({ 0, 10 }, 1));
    EXPECT_FALSE(image->resized({ 10, 10 }, 0));
}

class NamedImageTest : public EnvironmentTest {
protected:
    void put(const std::string& file, int pixels)
    {
        ASSERT_TRUE(FileIO::writeAtomically(env.bundleFolder() / file, *Image::filled(pixels, pixels, Color::white())->pngData()));
    }
};

TEST_F(NamedImageTest, PicksTheDeviceScaleThenTheOtherThenPlain)
{
    put("icon.png", 10);
    put("icon@2x.png", 20);
    put("icon@3x.png", 30);

    auto image = Image::named("icon");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 30);
    EXPECT_EQ(image->scale(), 3);
    EXPECT_EQ(image->size(), (Size { 10, 10 }));
    EXPECT_EQ(image->name(), "icon");

    Device::current().setProfile(DeviceProfile::classic());
    image = Image::named("icon");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 20);
    EXPECT_EQ(image->scale(), 2);

    std::filesystem::remove(env.bundleFolder() / "icon@2x.png");
    image = Image::named("icon");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->scale(), 3) << "the other scale before the plain file";

    std::filesystem::remove(env.bundleFolder() / "icon@3x.png");
    image = Image::named("icon");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->scale(), 1);
    EXPECT_EQ(image->size(), (Size { 10, 10 }));
}

TEST_F(NamedImageTest, ANameWithAnExtensionIsTakenAsItIs)
{
    put("banner@2x.png", 20);
    put("banner@3x.png", 30);
    auto image = Image::named("banner@2x.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 20);
    EXPECT_EQ(image->scale(), 2);

    put("photo.png", 7);
    image = Image::named("photo.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->scale(), 1);
    EXPECT_FALSE(Image::named("photo@3x.png"));
}

TEST_F(NamedImageTest, MissingOrDamagedImagesAreNull)
{
    EXPECT_FALSE(Image::named(""));
    EXPECT_FALSE(Image::named("nothing"));
    ASSERT_TRUE(FileIO::writeAtomically(env.bundleFolder() / "broken@3x.png", "not an image"));
    EXPECT_FALSE(Image::named("broken"));
    // A damaged best file falls back to a good one.
    put("broken@2x.png", 20);
    const auto image = Image::named("broken");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->scale(), 2);
}

TEST_F(NamedImageTest, RepeatedLookupsShareOneImageUntilTheFileChanges)
{
    put("tab@3x.png", 30);
    const auto first = Image::named("tab");
    const auto second = Image::named("tab");
    ASSERT_TRUE(first);
    EXPECT_EQ(first.get(), second.get());

    put("tab@3x.png", 60);
    const auto changed = Image::named("tab");
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->pixelWidth(), 60);
}
