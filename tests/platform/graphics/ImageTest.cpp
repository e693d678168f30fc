/*
 * Checks how images are decoded, encoded, resized, wrapped around a Cairo surface and looked up by
 * name, mostly by comparing pixels. The helpers build the inputs, either a two-colour picture
 * drawn on a canvas or PNG bytes written through libpng from repeatable samples. Decoded pixels
 * come back in two ways: as colours compared with a tolerance, or as raw ARGB32 words that must
 * equal what Cairo's PNG reader gives. The lookup tests write files into the test environment's
 * bundle folder and then ask for them by name, so the order of writes, removals and lookups within
 * a test matters.
 */
#include "platform/core/Device.h"
#include "platform/core/Environment.h"
#include "platform/core/FileIO.h"
#include "platform/core/WorkQueue.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/testing/TestEnvironment.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace platform::graphics;
using platform::core::Device;
using platform::core::DeviceProfile;
using platform::core::Environment;
using platform::core::FileIO;
using platform::core::WorkQueue;
using platform::testing::EnvironmentTest;

namespace {

// The colour of an image's pixel, read by drawing the image on a 1x bitmap.
Color pixelOf(const Image& image, int x, int y)
{
    // The bitmap has the image's size in pixels at scale 1, so one image pixel lands on one bitmap
    // pixel whatever the image's own scale is.
    Bitmap bitmap({ static_cast<double>(image.pixelWidth()), static_cast<double>(image.pixelHeight()) }, 1);
    Canvas(bitmap).drawImage(image, { 0, 0, bitmap.size().width, bitmap.size().height }, ContentMode::scaleToFill);
    // The half steps aim at the middle of the pixel rather than at the corner it shares with its
    // neighbours.
    return bitmap.pixelAt({ x + 0.5, y + 0.5 });
}

// The default tolerance of 0.02 is about five steps of an 8-bit channel, enough for the rounding
// of values such as an alpha of 0.5, which has no exact 8-bit form.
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
    // The right half is half transparent, so a round trip that loses alpha, or mixes up
    // premultiplied and plain colours, shows up here.
    canvas.fillRect({ 4, 0, 4, 4 }, Color::fromRGB(0x0000FF, 0.5));
    return bitmap.toImage();
}

// A PNG file of any kind libpng writes, with rows of made-up samples.
struct PngKind {
    const char* name;
    int colorType;
    // Bits per sample, not per pixel: RGB at 8 takes 24 bits a pixel, and a palette index at 2
    // takes two bits.
    int bitDepth;
    bool interlaced { false };
    // For a palette this gives each entry its own alpha; for grey and RGB it declares one single
    // shade or colour as transparent.
    bool transparentEntries { false };
};

// libpng calls this for each piece of output. The string it appends to is the one writePng
// registers as the io pointer.
void appendToString(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// A string has nothing to flush, but the function must exist: given a null, libpng uses its own
// flush, which takes the io pointer for a FILE.
void noFlush(png_structp) { }

// Encodes a picture of the given kind into a string. The samples come from a fixed seed, so the
// same kind and size give the same file on every run.
std::string writePng(const PngKind& kind, int width, int height)
{
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point. The result is then an empty string,
    // which the calling test asserts against.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &bytes, appendToString, noFlush);
    png_set_IHDR(png, info, width, height, kind.bitDepth, kind.colorType,
        kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // One entry for every index the bit depth can hold, so all sample bits name a real entry: 4
    // entries at 2 bits, 16 at 4, 256 at 8. The cap keeps 16-bit kinds within the arrays.
    const int paletteSize = 1 << std::min(kind.bitDepth, 8);
    png_color palette[256];
    png_byte alphas[256];
    for (int i = 0; i < 256; ++i) {
        // The casts wrap modulo 256, which spreads the colours: entry 40 has red 280 - 256 = 24,
        // green 215 and blue 520 - 512 = 8.
        palette[i] = { static_cast<png_byte>(i * 7), static_cast<png_byte>(255 - i), static_cast<png_byte>(i * 13) };
        alphas[i] = static_cast<png_byte>(i * 37);
    }
    // The palette and the transparency must be set before png_write_info, which writes both chunks
    // ahead of the image data.
    if (kind.colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_PLTE(png, info, palette, paletteSize);
    if (kind.transparentEntries) {
        png_color_16 transparent {};
        // All channels get the same value because libpng reads gray for grey images and the other
        // three for RGB ones.
        transparent.red = transparent.green = transparent.blue = transparent.gray = 3;
        // Palettes use the alpha table, one value for each entry. The other kinds pass a count of
        // zero, so only the single transparent colour counts.
        png_set_tRNS(png, info, alphas, kind.colorType == PNG_COLOR_TYPE_PALETTE ? paletteSize : 0, &transparent);
    }
    png_write_info(png, info);
    // Rows are packed, so narrow samples share bytes: 13 pixels of 1 bit take 2 bytes, and so do 5
    // pixels of 2 bits.
    const png_size_t rowBytes = png_get_rowbytes(png, info);
    std::uint32_t seed = 12345;
    std::vector<png_byte> row(rowBytes);
    // Seven passes for Adam7, one otherwise. libpng wants the whole picture again in each pass and
    // picks out the pixels that belong to it.
    for (int pass = 0; pass < png_set_interlace_handling(png); ++pass) {
        // Starting over from the same seed repeats the same rows in every pass. Without it the
        // passes of an interlaced file would come from different pictures.
        seed = 12345;
        for (int y = 0; y < height; ++y) {
            for (auto& byte : row) {
                // The multiplication overflows on purpose; unsigned arithmetic wraps, so the
                // sequence is the same on every platform.
                seed = seed * 1103515245 + 12345;
                // Low samples now and then, so the one transparent colour (3) turns up.
                byte = (seed >> 24) % 5 == 0 ? 3 : static_cast<png_byte>(seed >> 16);
            }
            png_write_row(png, row.data());
        }
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// Cairo's read callback. The closure is a view of the bytes not yet read, and its front moves on
// with each call; when fewer bytes are left than asked for, nothing is copied and the read fails.
cairo_status_t readFromString(void* closure, unsigned char* data, unsigned int length)
{
    auto* rest = static_cast<std::string_view*>(closure);
    if (rest->size() < length)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, rest->data(), length);
    rest->remove_prefix(length);
    return CAIRO_STATUS_SUCCESS;
}

// What Cairo's own PNG reader makes of a file, as premultiplied ARGB32 words.
std::vector<std::uint32_t> cairoPixels(const std::string& png)
{
    std::string_view rest(png);
    cairo_surface_t* read = cairo_image_surface_create_from_png_stream(readFromString, &rest);
    const int width = cairo_image_surface_get_width(read), height = cairo_image_surface_get_height(read);
    // Cairo's reader may give another format, such as RGB24 for opaque files, whose top byte has
    // no meaning. Drawing onto ARGB32 gives such pixels a real alpha of 255, so the words can be
    // compared.
    cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* context = cairo_create(argb);
    cairo_set_source_surface(context, read, 0, 0);
    // Copies colour and alpha as they are instead of blending them with what is on the target.
    cairo_set_operator(context, CAIRO_OPERATOR_SOURCE);
    cairo_paint(context);
    cairo_destroy(context);
    // Cairo asks for a flush before a surface's memory is read directly, so that pending drawing
    // has reached it.
    cairo_surface_flush(argb);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < height; ++y) {
        // The stride is in bytes and may exceed the row's pixels, so the step is made on the byte
        // pointer before the cast.
        const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(argb) + y * cairo_image_surface_get_stride(argb));
        pixels.insert(pixels.end(), row, row + width);
    }
    cairo_surface_destroy(argb);
    cairo_surface_destroy(read);
    return pixels;
}

// Reads the words straight from the image's surface, without drawing, so no rounding comes in
// between. It takes four bytes a pixel for granted, and the surface stays the image's own, so it
// isn't destroyed here.
std::vector<std::uint32_t> pixelsOf(const Image& image)
{
    cairo_surface_t* surface = image.surface();
    cairo_surface_flush(surface);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < image.pixelHeight(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface));
        pixels.insert(pixels.end(), row, row + image.pixelWidth());
    }
    return pixels;
}

} // namespace

TEST(ImageTest, EveryKindOfPngDecodesToThePixelsCairosOwnReaderGives)
{
    const PngKind kinds[] = {
        { "RGB", PNG_COLOR_TYPE_RGB, 8 },
        { "RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8 },
        { "RGB, 16 bits", PNG_COLOR_TYPE_RGB, 16 },
        { "RGBA, 16 bits", PNG_COLOR_TYPE_RGB_ALPHA, 16 },
        { "RGB with a transparent colour", PNG_COLOR_TYPE_RGB, 8, false, true },
        { "grey, 1 bit", PNG_COLOR_TYPE_GRAY, 1 },
        { "grey, 4 bits", PNG_COLOR_TYPE_GRAY, 4 },
        { "grey", PNG_COLOR_TYPE_GRAY, 8 },
        { "grey with a transparent shade", PNG_COLOR_TYPE_GRAY, 8, false, true },
        { "grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8 },
        { "palette, 2 bits", PNG_COLOR_TYPE_PALETTE, 2 },
        { "palette with transparent entries", PNG_COLOR_TYPE_PALETTE, 8, false, true },
        { "interlaced RGB", PNG_COLOR_TYPE_RGB, 8, true },
        { "interlaced RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8, true },
        { "interlaced palette", PNG_COLOR_TYPE_PALETTE, 4, true, true },
    };
    // Rows of a few pixels, and of more than a step of four with some left over at the end.
    for (const int width : { 1, 5, 6, 13 }) {
        // With a step of four, width 5 leaves one pixel over, 6 leaves two, and 13 is three steps
        // and one more; width 1 has no full step at all.
        for (const auto& kind : kinds) {
            SCOPED_TRACE(std::string(kind.name) + ", " + std::to_string(width) + " wide");
            // At width 1 some Adam7 passes hold no pixel, since the second pass starts at column
            // 4, so the decoder also meets empty passes.
            const auto png = writePng(kind, width, 7);
            ASSERT_FALSE(png.empty());
            const auto image = Image::fromBytes(png);
            ASSERT_TRUE(image);
            // Opaque kinds must give ARGB32 too. The word comparison that follows depends on this
            // format.
            EXPECT_EQ(cairo_image_surface_get_format(image->surface()), CAIRO_FORMAT_ARGB32);
            // Equality is exact, so premultiplying has to round just as Cairo does; being one step
            // off in a single channel fails.
            EXPECT_EQ(pixelsOf(*image), cairoPixels(png));
        }
    }
}

TEST(ImageTest, PngRoundTripKeepsPixelsAndAlpha)
{
    const auto original = twoToneImage();
    ASSERT_TRUE(original);
    const auto png = original->pngData();
    ASSERT_TRUE(png);
    // A PNG file starts with one non-text byte, 0x89, so the letters begin at index 1.
    EXPECT_EQ(png->substr(1, 3), "PNG");

    // The scale comes from the caller, not from the file: 8 x 4 pixels at scale 2 measure 4 x 2
    // points.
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
    // The start-of-image marker FF D8, followed by the first byte of the next marker.
    EXPECT_EQ(jpeg->substr(0, 3), "\xFF\xD8\xFF");

    const auto decoded = Image::fromBytes(*jpeg);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixelWidth(), 16);
    // The tolerance is wider than for PNG because JPEG is lossy even for one flat colour.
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
    // Eight bytes are the PNG signature alone, and the three JPEG bytes below only the opening
    // marker: enough to tell the kind, but with no picture behind it.
    EXPECT_FALSE(Image::fromBytes(png.substr(0, 8)));
    EXPECT_FALSE(Image::fromBytes(jpeg.substr(0, 3)));

    // Every cut of each file is damaged, never a crash.
    for (const auto* file : { &png, &jpeg }) {
        // The step gives roughly a hundred cuts in a large file and every length in a small one:
        // 970 bytes are cut every 10, and fewer than 194 bytes at each byte. The full length is
        // left out because it is a valid file.
        for (std::size_t length = 0; length < file->size(); length += std::max<std::size_t>(1, file->size() / 97))
            EXPECT_FALSE(Image::fromBytes(file->substr(0, length))) << "cut at " << length;
    }

    // A flipped byte in the middle of the PNG's compressed data breaks its checksum.
    auto corrupt = png;
    // XOR with a non-zero value changes the byte whatever it was, so the file is sure to differ
    // from the good one.
    corrupt[corrupt.size() / 2] = static_cast<char>(corrupt[corrupt.size() / 2] ^ 0x5A);
    EXPECT_FALSE(Image::fromBytes(corrupt));
}

TEST(ImageTest, AHugeDeclaredSizeIsRefusedBeforeDecoding)
{
    // Starts from a valid tiny file and changes only the declared size. The 900 million pixels
    // claimed would need 3.6 GB at four bytes each.
    auto png = *Image::filled(1, 1, Color::white())->pngData();
    // Width and height in the header chunk: 30000 x 30000 pixels.
    const std::string huge = std::string("\x00\x00\x75\x30", 4);
    // The signature takes 8 bytes, the chunk length 4 and the chunk type 4, so the width is at 16
    // and the height at 20. Both are big-endian, 0x7530 being 30000, and the string above needs
    // its explicit length because it starts with zero bytes.
    png.replace(16, 4, huge);
    png.replace(20, 4, huge);
    EXPECT_FALSE(Image::fromBytes(png));
}

TEST(ImageTest, FromFileReadsPngAndFailsOnMissingFiles)
{
    // The new UUID keeps runs that share the temporary folder out of each other's way.
    const auto folder = std::filesystem::temp_directory_path() / ("gamebox-image-" + Device::newUUID());
    // Nothing here creates the folder, so the write is relied on to do it.
    ASSERT_TRUE(FileIO::writeAtomically(folder / "a.png", *Image::filled(3, 2, Color::white())->pngData()));
    const auto image = Image::fromFile(folder / "a.png", 3);
    ASSERT_TRUE(image);
    // 3 x 2 pixels at scale 3: the size in points stays a fraction and isn't rounded to whole
    // points.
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
    // Both samples lie far from the seam, which the tenfold stretch moves from x = 4 to x = 40, so
    // smoothing between the halves can't reach them.
    expectNear(pixelOf(*resized, 5, 40), Color::fromRGB(0xFF0000));
    expectNear(pixelOf(*resized, 75, 40), Color::fromRGB(0x0000FF, 0.5));

    // 10.5 points at scale 2 are 21 whole pixels, so a fractional size in points survives the
    // resize exactly.
    const auto retina = image->resized({ 10.5, 4 }, 2);
    ASSERT_TRUE(retina);
    EXPECT_EQ(retina->pixelWidth(), 21);
    EXPECT_EQ(retina->pixelHeight(), 8);
    EXPECT_EQ(retina->scale(), 2);
    EXPECT_EQ(retina->size(), (Size { 10.5, 4 }));

    // A side or a scale of zero would leave no pixels, and the answer is null rather than an empty
    // image.
    EXPECT_FALSE(image->resized({ 0, 10 }, 1));
    EXPECT_FALSE(image->resized({ 10, 10 }, 0));
}

TEST(ImageTest, ASharedSurfaceIsShownAsItsMakerKeepsItAndLetGoWithTheLastImage)
{
    // Pixels owned by their maker, who learns when the surface lets them go.
    std::vector<std::uint32_t> pixels(4 * 2, 0xFF1E3A8A);
    bool released = false;
    // The stride is 16 bytes, four pixels of four bytes. Cairo doesn't copy or free this memory,
    // so the vector has to outlive the surface.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
        CAIRO_FORMAT_ARGB32, 4, 2, 4 * 4);
    static cairo_user_data_key_t key;
    // Cairo runs this callback when the surface itself is destroyed, that is, when its last
    // reference goes. The key only matters by its address.
    cairo_surface_set_user_data(surface, &key, &released, [](void* flag) { *static_cast<bool*>(flag) = true; });

    auto image = Image::sharingSurface(surface, 2);
    // Drops the maker's reference right away. The surface lives on only if the image has taken a
    // reference of its own.
    cairo_surface_destroy(surface);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->surface(), surface) << "no copy";
    EXPECT_EQ(image->size(), (Size { 2, 1 }));
    expectNear(pixelOf(*image, 3, 1), Color::fromRGB(0x1E3A8A));
    EXPECT_FALSE(released);
    // The flag turns true only if the image held the last reference, so drawing it in pixelOf must
    // not have left one behind either.
    image.reset();
    EXPECT_TRUE(released);

    // An A8 surface holds one alpha byte a pixel and no colour, so it can't serve as an image. A
    // refused surface stays the caller's, which is why the test destroys it.
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, 4, 4);
    EXPECT_FALSE(Image::sharingSurface(mask, 1));
    EXPECT_FALSE(Image::sharingSurface(nullptr, 1));
    cairo_surface_destroy(mask);
}

class NamedImageTest : public EnvironmentTest {
protected:
    // Writes a white square PNG into the folder Image::named searches, replacing a file of the
    // same name. Tests give each file a different side, so the width of the result tells which one
    // was read.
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

    // The environment's device starts with scale 3. The three files are all 10 points wide at
    // their own scales, so only pixels and scale tell them apart.
    auto image = Image::named("icon");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 30);
    EXPECT_EQ(image->scale(), 3);
    EXPECT_EQ(image->size(), (Size { 10, 10 }));
    EXPECT_EQ(image->name(), "icon");

    // The same name must now give the 2x file, although the 3x image has just been looked up and
    // is still held.
    Device::current().setProfile(DeviceProfile::classic());
    image = Image::named("icon");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 20);
    EXPECT_EQ(image->scale(), 2);

    // Removing the file that was just served shows that a lookup notices when a file has gone and
    // moves on to the next choice.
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
    // The extension turns off the search by scale: the 2x file is taken although a 3x one exists
    // for this 3x device. The scale is still read from the name.
    auto image = Image::named("banner@2x.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 20);
    EXPECT_EQ(image->scale(), 2);

    put("photo.png", 7);
    image = Image::named("photo.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->scale(), 1);
    // An exact name has no fallback, so the plain photo.png isn't offered in its place.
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
    // The same name gave null a moment ago, so a failed lookup must not be remembered once a good
    // file appears.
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
    // The pointers are compared, not the pixels: both lookups must give the very same object.
    EXPECT_EQ(first.get(), second.get());

    // The first image is still held here, so sharing has to depend on the file's state and not on
    // the name alone.
    put("tab@3x.png", 60);
    const auto changed = Image::named("tab");
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->pixelWidth(), 60);
}

TEST_F(NamedImageTest, APictureDecodedAheadIsTheOneNamedGivesAsIfReadThen)
{
    put("splash@3x.png", 30);
    put("splash@2x.png", 20);
    // Without a picture queue, nothing is decoded ahead and nothing changes.
    Image::prepareNamed("splash");
    EXPECT_EQ(Image::named("splash")->pixelWidth(), 30);

    // Setting a queue on the current environment is what turns decoding ahead on; from here on
    // prepareNamed has an effect.
    Environment::current().pictureDecoding = std::make_shared<WorkQueue>("pictures");
    Image::prepareNamed("splash");
    Image::prepareNamed("splash");
    const auto image = Image::named("splash");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 30);
    EXPECT_EQ(image->scale(), 3);
    EXPECT_EQ(image->name(), "splash");
    EXPECT_EQ(Image::named("splash").get(), image.get()) << "shared once taken";
    // Asked ahead while someone holds it: the same image, not a second decode.
    Image::prepareNamed("splash");
    EXPECT_EQ(Image::named("splash").get(), image.get());

    // A file changed after its decode started is read again.
    put("tab@3x.png", 30);
    Image::prepareNamed("tab");
    // The file is rewritten whether or not the decode has finished by then. In both cases the
    // picture made from the old 30-pixel file must be dropped.
    put("tab@3x.png", 60);
    EXPECT_EQ(Image::named("tab")->pixelWidth(), 60);

    // A damaged best file decoded ahead still falls back to a good one.
    ASSERT_TRUE(FileIO::writeAtomically(env.bundleFolder() / "broken@3x.png", "not an image"));
    put("broken@2x.png", 20);
    Image::prepareNamed("broken");
    EXPECT_EQ(Image::named("broken")->scale(), 2);
    Image::prepareNamed("nothing");
    EXPECT_FALSE(Image::named("nothing"));
    // Goes back to the state the test began in, where nothing is decoded ahead.
    Environment::current().pictureDecoding.reset();
}

TEST(ImageTest, APixelLimitRefusesLargerPicturesOfEitherKindAndTheHeaderTellsTheSize)
{
    const auto picture = Image::filled(4, 2, Color::white());
    const std::string files[] = { *picture->pngData(), *picture->jpegData(0.9) };
    for (const auto& bytes : files) {
        const auto size = ImageCodec::pixelSize(bytes);
        ASSERT_TRUE(size);
        EXPECT_EQ(size->width, 4);
        EXPECT_EQ(size->height, 2);
        // The picture has 4 x 2 = 8 pixels. A limit of 7 refuses it and a limit of 8 lets it
        // through, so the limit itself is still allowed.
        EXPECT_EQ(Image::fromBytes(bytes, 7, 1), nullptr);
        const auto decoded = Image::fromBytes(bytes, 8, 1);
        ASSERT_NE(decoded, nullptr);
        EXPECT_EQ(decoded->pixelWidth(), 4);
        // Twelve bytes are too few to reach the size; in a PNG the width starts only at byte 16.
        EXPECT_FALSE(ImageCodec::pixelSize(bytes.substr(0, 12)));
    }
    EXPECT_FALSE(ImageCodec::pixelSize("GIF89a"));
}
