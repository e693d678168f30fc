#include "platform/core/Device.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Image.h"

#include <cairo.h>
#include <gtest/gtest.h>

using namespace platform::graphics;

namespace {

void expectColor(const Bitmap& bitmap, Point point, Color expected, double tolerance = 0.02)
{
    SCOPED_TRACE(::testing::Message() << "at " << point.x << ", " << point.y);
    const auto actual = bitmap.pixelAt(point);
    EXPECT_NEAR(actual.red, expected.red, tolerance);
    EXPECT_NEAR(actual.green, expected.green, tolerance);
    EXPECT_NEAR(actual.blue, expected.blue, tolerance);
    EXPECT_NEAR(actual.alpha, expected.alpha, tolerance);
}

const Color red = Color::fromRGB(0xFF0000);
const Color blue = Color::fromRGB(0x0000FF);
const Color white = Color::white();

// Left half red, right half blue: 20 x 10 pixels at 1x.
std::shared_ptr<Image> halvesImage()
{
    Bitmap bitmap({ 20, 10 }, 1);
    Canvas canvas(bitmap);
    canvas.fillRect({ 0, 0, 10, 10 }, red);
    canvas.fillRect({ 10, 0, 10, 10 }, blue);
    return bitmap.toImage();
}

} // namespace

TEST(BitmapTest, SizeScaleAndPixelsInPoints)
{
    Bitmap bitmap({ 10.5, 4 }, 3);
    EXPECT_EQ(bitmap.size(), (Size { 10.5, 4 }));
    EXPECT_EQ(bitmap.scale(), 3);
    EXPECT_EQ(bitmap.pixelWidth(), 32);
    EXPECT_EQ(bitmap.pixelHeight(), 12);
    expectColor(bitmap, { 1, 1 }, Color::clear());
    expectColor(bitmap, { -1, 1 }, Color::clear());
    expectColor(bitmap, { 11, 1 }, Color::clear());

    Canvas(bitmap).fillRect({ 0, 0, 1, 1 }, Color::fromRGB(0x336699, 0.4));
    // Un-premultiplied: the colour comes back as it was given, with its alpha.
    expectColor(bitmap, { 0.5, 0.5 }, Color::fromRGB(0x336699, 0.4), 0.02);
    expectColor(bitmap, { 1.1, 0.5 }, Color::clear());

    const auto image = bitmap.toImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->scale(), 3);
    EXPECT_EQ(image->pixelWidth(), 32);
    // The copy is pixel for pixel: drawn back at its own size it lands where it was.
    Bitmap copy(image->size(), 3);
    Canvas(copy).drawImage(*image, { { 0, 0 }, image->size() }, ContentMode::scaleToFill);
    expectColor(copy, { 0.5, 0.5 }, Color::fromRGB(0x336699, 0.4), 0.02);
    expectColor(copy, { 1.1, 0.5 }, Color::clear());
}

TEST(BitmapTest, AnImpossibleSizeDrawsNothingAndFailsQuietly)
{
    Bitmap bitmap({ 1e6, 1e6 }, 3);
    EXPECT_FALSE(bitmap.isValid());
    Canvas(bitmap).fillRect({ 0, 0, 10, 10 }, red);
    expectColor(bitmap, { 1, 1 }, Color::clear());
    EXPECT_FALSE(bitmap.toImage());
    EXPECT_FALSE(bitmap.writePng(std::filesystem::temp_directory_path() / "gamebox-never.png"));
}

TEST(CanvasTest, FillsClipsAndRoundedCorners)
{
    Bitmap bitmap({ 100, 100 }, 2);
    Canvas canvas(bitmap);
    canvas.fillRect({ 0, 0, 100, 100 }, Color::black(0.5));
    canvas.save();
    canvas.clipToRoundedRect({ 10, 10, 40, 40 }, 10);
    canvas.fillRect({ 0, 0, 100, 100 }, red);
    canvas.restore();
    canvas.fillRoundedRect({ 60, 10, 30, 30 }, 15, CornerMask::top(), blue);

    expectColor(bitmap, { 5, 95 }, Color::black(0.5));
    expectColor(bitmap, { 30, 30 }, red);
    // The clipped corner keeps the background; the edge away from the corner is filled.
    expectColor(bitmap, { 10.5, 10.5 }, Color::black(0.5));
    expectColor(bitmap, { 30, 10.5 }, red);
    expectColor(bitmap, { 55, 30 }, Color::black(0.5));
    // Only the top corners of the blue square are round.
    expectColor(bitmap, { 60.5, 10.5 }, Color::black(0.5));
    expectColor(bitmap, { 89.5, 10.5 }, Color::black(0.5));
    expectColor(bitmap, { 60.5, 39.5 }, blue);
    expectColor(bitmap, { 89.5, 39.5 }, blue);
}

TEST(CanvasTest, RoundedCornerLeavesTheCornerPixelTransparent)
{
    Bitmap bitmap({ 40, 40 }, 3);
    Canvas canvas(bitmap);
    canvas.clipToRoundedRect({ 0, 0, 40, 40 }, 8);
    canvas.fillRect({ 0, 0, 40, 40 }, white);
    for (Point corner : { Point { 0.1, 0.1 }, Point { 39.9, 0.1 }, Point { 0.1, 39.9 }, Point { 39.9, 39.9 } })
        expectColor(bitmap, corner, Color::clear());
    expectColor(bitmap, { 20, 0.1 }, white);
}

TEST(CanvasTest, BorderIsDrawnInsideTheBounds)
{
    Bitmap bitmap({ 50, 50 }, 2);
    Canvas canvas(bitmap);
    canvas.strokeRoundedBorder({ 10, 10, 30, 30 }, 0, CornerMask::all(), blue, 2);
    expectColor(bitmap, { 9.5, 20 }, Color::clear());
    expectColor(bitmap, { 10.5, 20 }, blue);
    expectColor(bitmap, { 11.5, 20 }, blue);
    expectColor(bitmap, { 12.5, 20 }, Color::clear());
    expectColor(bitmap, { 39.5, 20 }, blue);
    expectColor(bitmap, { 40.5, 20 }, Color::clear());

    // With a radius the square corner stays empty.
    canvas.strokeRoundedBorder({ 0, 0, 50, 50 }, 10, CornerMask::all(), red, 1);
    expectColor(bitmap, { 0.25, 0.25 }, Color::clear());
    expectColor(bitmap, { 25, 0.5 }, red);
}

TEST(CanvasTest, GradientRunsFromStartToEndColour)
{
    Bitmap bitmap({ 100, 20 }, 2);
    LinearGradient gradient;
    gradient.colors = { Color::fromRGB(0xFF0000), Color::fromRGB(0x0000FF) };
    gradient.startPoint = { 0, 0.5 };
    gradient.endPoint = { 1, 0.5 };
    Canvas(bitmap).fillLinearGradient({ 0, 0, 100, 20 }, 0, CornerMask::all(), gradient);
    expectColor(bitmap, { 0.1, 10 }, red, 0.03);
    expectColor(bitmap, { 99.9, 10 }, blue, 0.03);
    const auto middle = bitmap.pixelAt({ 50, 10 });
    EXPECT_NEAR(middle.red, 0.5, 0.05);
    EXPECT_NEAR(middle.blue, 0.5, 0.05);

    // Locations hold the first colour up to 0.5.
    Bitmap held({ 100, 20 }, 1);
    gradient.locations = { 0.5, 1 };
    Canvas(held).fillLinearGradient({ 0, 0, 100, 20 }, 10, CornerMask::all(), gradient);
    expectColor(held, { 30, 10 }, red, 0.03);
    expectColor(held, { 0.5, 0.5 }, Color::clear());
}

TEST(CanvasTest, ShadowIsSoftOffsetAndUnderTheShape)
{
    Bitmap bitmap({ 100, 100 }, 2);
    Canvas canvas(bitmap);
    Shadow shadow { Color::black(), { 2, 5 }, 0.5, 5 };
    canvas.drawShadow({ 30, 30, 40, 40 }, 10, CornerMask::all(), shadow);

    // Deep under the shape: the full opacity; far outside: nothing; at the offset edge: half of it.
    EXPECT_NEAR(bitmap.pixelAt({ 52, 55 }).alpha, 0.5, 0.02);
    EXPECT_EQ(bitmap.pixelAt({ 5, 5 }).alpha, 0);
    const double edge = bitmap.pixelAt({ 50, 75 }).alpha;
    EXPECT_GT(edge, 0.15);
    EXPECT_LT(edge, 0.35);
    // The offset moves it right and down.
    EXPECT_GT(bitmap.pixelAt({ 50, 78 }).alpha, bitmap.pixelAt({ 50, 22 }).alpha);

    // No opacity, no shadow.
    Bitmap none({ 20, 20 }, 1);
    Canvas(none).drawShadow({ 5, 5, 10, 10 }, 0, CornerMask::all(), { Color::black(), {}, 0, 3 });
    EXPECT_EQ(none.pixelAt({ 10, 10 }).alpha, 0);
}

TEST(CanvasTest, ImageContentModes)
{
    const auto image = halvesImage();
    ASSERT_TRUE(image);

    // A 20 x 10 image in a 10 x 10 rect.
    struct Case {
        ContentMode mode;
        Color left;
        Color right;
        Color aboveMiddle;
    } cases[] = {
        // Squeezed: both halves, full height.
        { ContentMode::scaleToFill, red, blue, red },
        // Fit: 10 x 5 in the middle, empty above.
        { ContentMode::scaleAspectFit, red, blue, Color::clear() },
        // Fill: 20 x 10 centred and cropped, so the left edge is red's middle, the right blue's.
        { ContentMode::scaleAspectFill, red, blue, red },
        // Centre: natural size, cropped to the rect the same way.
        { ContentMode::center, red, blue, red },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Bitmap bitmap({ 30, 30 }, 2);
        Canvas(bitmap).drawImage(*image, { 10, 10, 10, 10 }, c.mode);
        expectColor(bitmap, { 11, 15 }, c.left);
        expectColor(bitmap, { 19, 15 }, c.right);
        expectColor(bitmap, { 11, 11 }, c.aboveMiddle);
        // Nothing outside the rect, whatever the mode.
        expectColor(bitmap, { 5, 15 }, Color::clear());
        expectColor(bitmap, { 25, 15 }, Color::clear());
    }

    // Aspect fill crops: a wide rect takes the image's middle rows only, all of its width.
    Bitmap wide({ 40, 10 }, 1);
    Canvas(wide).drawImage(*image, { 0, 0, 40, 10 }, ContentMode::scaleAspectFill);
    expectColor(wide, { 1, 5 }, red);
    expectColor(wide, { 39, 5 }, blue);
}

TEST(CanvasTest, TransparencyLayerAppliesAlphaToTheWholeGroup)
{
    Bitmap bitmap({ 20, 10 }, 1);
    Canvas canvas(bitmap);
    canvas.beginTransparencyLayer(0.5);
    canvas.fillRect({ 0, 0, 20, 10 }, red);
    // Overlapping drawing inside the layer does not add up: blue over red, then half of it.
    canvas.fillRect({ 10, 0, 10, 10 }, blue);
    canvas.translate(100, 100);
    canvas.endTransparencyLayer();
    expectColor(bitmap, { 5, 5 }, red.withAlpha(0.5));
    expectColor(bitmap, { 15, 5 }, blue.withAlpha(0.5));

    // The translation made inside the layer ended with it.
    canvas.fillRect({ 0, 0, 1, 1 }, white);
    expectColor(bitmap, { 0.5, 0.5 }, white);
    // An end without a begin does nothing.
    canvas.endTransparencyLayer();
}

TEST(CanvasTest, DrawsThroughAGivenContextWithItsTransform)
{
    Bitmap bitmap({ 20, 20 }, 2);
    cairo_t* context = cairo_create(bitmap.surface());
    cairo_translate(context, 10, 10);
    {
        Canvas canvas(context);
        canvas.fillRect({ 0, 0, 5, 5 }, red);
        EXPECT_EQ(canvas.context(), context);
    }
    cairo_destroy(context);
    expectColor(bitmap, { 12, 12 }, red);
    expectColor(bitmap, { 2, 2 }, Color::clear());
}

TEST(CanvasTest, SceneWrittenAsPngDecodesAgain)
{
    Bitmap bitmap({ 120, 80 }, 3);
    {
        Canvas canvas(bitmap);
        canvas.fillRect({ 0, 0, 120, 80 }, Color::fromRGB(0xF5F5F5));
        canvas.drawShadow({ 10, 10, 100, 40 }, 12, CornerMask::all(), { Color::fromRGB(0x2089FE), { 2, 5 }, 0.5, 5 });
        canvas.fillRoundedRect({ 10, 10, 100, 40 }, 12, CornerMask::all(), Color::fromRGB(0x2089FE));
        TextAttributes title;
        title.font = Font::named("PingFang-SC-Medium", 16);
        title.color = Color::white();
        const AttributedString text("立即下载 Go", title);
        const auto size = TextLayout::measure(text, {});
        canvas.drawText(text, { 60 - size.width / 2, 30 - size.height / 2, size.width, size.height }, {});
        canvas.strokeRoundedBorder({ 10, 58, 100, 16 }, 8, CornerMask::all(), Color::fromRGB(0xFFA229), 1);
    }
    const auto folder = std::filesystem::temp_directory_path() / ("gamebox-canvas-" + platform::core::Device::newUUID());
    const auto path = folder / "scene.png";
    ASSERT_TRUE(bitmap.writePng(path));
    const auto decoded = Image::fromFile(path, 3);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->size(), (Size { 120, 80 }));
    EXPECT_EQ(decoded->pixelWidth(), 360);
    std::filesystem::remove_all(folder);
}
