#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Image.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

#include <cairo.h>
#include <cstring>
#include <optional>
#include <gtest/gtest.h>

using namespace platform::ui;
using platform::graphics::Image;
using platform::testing::EnvironmentTest;

using RendererTest = EnvironmentTest;

namespace {

bool rendererNear(Color a, Color b)
{
    constexpr double tolerance = 0.02;
    return std::abs(a.red - b.red) < tolerance && std::abs(a.green - b.green) < tolerance
        && std::abs(a.blue - b.blue) < tolerance && std::abs(a.alpha - b.alpha) < tolerance;
}

} // namespace

TEST_F(RendererTest, ASmallTreeShowsBackgroundsRoundedCornersAndText)
{
    auto page = View::make(Rect { 0, 0, 200, 120 });
    page->setBackgroundColor(Color::white());
    auto card = View::make(Rect { 20, 20, 160, 80 });
    card->setBackgroundColor(Color::fromRGB(0x2089fe));
    card->layer().cornerRadius = 20;
    card->setClipsToBounds(true);
    auto inner = View::make(Rect { 0, 0, 160, 40 });
    inner->setBackgroundColor(Color::fromRGB(0xff0000));
    card->addSubview(inner);
    auto label = View::make<Label>(Rect { 10, 45, 140, 30 });
    label->setText("游戏");
    label->setTextColor(Color::black());
    card->addSubview(label);
    auto hidden = View::make(Rect { 0, 0, 200, 120 });
    hidden->setBackgroundColor(Color::black());
    hidden->setHidden(true);
    page->addSubview(card);
    page->addSubview(hidden);

    const auto bitmap = Renderer::render(*page, 2);
    ASSERT_EQ(bitmap->pixelWidth(), 400);
    EXPECT_TRUE(rendererNear(bitmap->pixelAt({ 5, 5 }), Color::white()));
    // The red child is clipped by the card's rounded corner: the corner pixel stays white.
    EXPECT_TRUE(rendererNear(bitmap->pixelAt({ 21, 21 }), Color::white()));
    EXPECT_TRUE(rendererNear(bitmap->pixelAt({ 100, 30 }), Color::fromRGB(0xff0000)));
    EXPECT_TRUE(rendererNear(bitmap->pixelAt({ 100, 95 }), Color::fromRGB(0x2089fe)));
    // Somewhere in the label's area the text has inked dark pixels.
    bool inked = false;
    for (double x = 30; x < 170 && !inked; x += 0.5) {
        for (double y = 65; y < 95 && !inked; y += 0.5)
            inked = bitmap->pixelAt({ x, y }).red < 0.3;
    }
    EXPECT_TRUE(inked);

    const auto path = env.folder() / "tree.png";
    ASSERT_TRUE(Renderer::writePng(*page, path));
    EXPECT_GT(std::filesystem::file_size(path), 0u);
}

TEST_F(RendererTest, AlphaAppliesToTheWholeSubtree)
{
    auto page = View::make(Rect { 0, 0, 100, 100 });
    page->setBackgroundColor(Color::white());
    auto faded = View::make(Rect { 0, 0, 100, 100 });
    faded->setAlpha(0.5);
    auto child = View::make(Rect { 0, 0, 100, 100 });
    child->setBackgroundColor(Color::black());
    faded->addSubview(child);
    page->addSubview(faded);

    const auto bitmap = Renderer::render(*page, 1);
    const Color middle = bitmap->pixelAt({ 50, 50 });
    EXPECT_NEAR(middle.red, 0.5, 0.02);
}

TEST_F(RendererTest, AMaskShapeCutsTheBackgroundAndBorderOnItsRoundedCornersOnly)
{
    auto page = View::make(Rect { 0, 0, 100, 100 });
    page->setBackgroundColor(Color::white());
    auto sheet = View::make(Rect { 0, 0, 100, 100 });
    sheet->setBackgroundColor(Color::fromRGB(0x2089fe));
    sheet->layer().borderWidth = 2;
    sheet->layer().borderColor = Color::fromRGB(0xff0000);
    sheet->layer().mask = Layer::RoundedMask { { 0, 0, 100, 100 }, 30, platform::graphics::CornerMask::top() };
    page->addSubview(sheet);

    const auto bitmap = Renderer::render(*page, 1);
    // The rounded top corners show the page behind; the square bottom ones keep the border.
    EXPECT_TRUE(rendererNear(bitmap->pixelAt({ 1, 1 }), Color::white()));
    EXPECT_TRUE(rendererNear(bitmap->pixelAt({ 98, 1 }), Color::white()));
    EXPECT_TRUE(rendererNear(bitmap->pixelAt({ 1, 98 }), Color::fromRGB(0xff0000)));
    EXPECT_TRUE(rendererNear(bitmap->pixelAt({ 50, 50 }), Color::fromRGB(0x2089fe)));
}

TEST_F(RendererTest, ControlsDrawWhatTheirStateShows)
{
    auto page = View::make(Rect { 0, 0, 200, 150 });
    page->setBackgroundColor(Color::white());
    // A button whose selected image is green over a normal red one, drawn selected.
    auto button = View::make<Button>(Rect { 0, 0, 40, 40 });
    button->setImage(Image::filled(40, 40, Color::fromRGB(0xff0000)));
    button->setImage(Image::filled(40, 40, Color::fromRGB(0x00ff00)), ControlState::selected);
    button->setSelected(true);
    page->addSubview(button);
    // An aspect-fit picture of a wide image leaves bands above and below.
    auto picture = View::make<ImageView>(Rect { 50, 0, 40, 40 });
    picture->setImage(Image::filled(40, 20, Color::fromRGB(0x0000ff)));
    picture->setContentMode(platform::graphics::ContentMode::scaleAspectFit);
    page->addSubview(picture);
    // An empty field shows its placeholder in the placeholder's colour.
    auto field = View::make<TextField>(Rect { 0, 60, 200, 40 });
    field->setPlaceholder("请输入账号");
    field->setPlaceholderColor(Color::fromRGB(0x00ff00));
    page->addSubview(field);
    // A faded view shows half its colour over the page.
    auto faded = View::make(Rect { 100, 0, 40, 40 });
    faded->setBackgroundColor(Color::black());
    faded->setAlpha(0.5);
    page->addSubview(faded);

    const auto bitmap = Renderer::render(*page, 2);
    EXPECT_TRUE(rendererNear(bitmap->pixelAt({ 20, 20 }), Color::fromRGB(0x00ff00)));
    EXPECT_TRUE(rendererNear(bitmap->pixelAt({ 70, 20 }), Color::fromRGB(0x0000ff)));
    EXPECT_TRUE(rendererNear(bitmap->pixelAt({ 70, 5 }), Color::white()));
    EXPECT_TRUE(rendererNear(bitmap->pixelAt({ 120, 20 }), Color { 0.5, 0.5, 0.5, 1 }));
    bool placeholderInked = false;
    for (double x = 0; x < 120 && !placeholderInked; x += 0.5) {
        for (double y = 60; y < 100 && !placeholderInked; y += 0.5) {
            const Color pixel = bitmap->pixelAt({ x, y });
            placeholderInked = pixel.green > 0.9 && pixel.red < 0.3;
        }
    }
    EXPECT_TRUE(placeholderInked);
}

TEST_F(RendererTest, APressedButtonDarkensItsImagesUnlessToldNotTo)
{
    auto page = View::make(Rect { 0, 0, 100, 40 });
    page->setBackgroundColor(Color::white());
    auto pressedButton = [&](double x, bool dims) {
        auto button = View::make<Button>(Rect { x, 0, 40, 40 });
        button->setImage(Image::filled(20, 20, Color::fromRGB(0xff0000)));
        button->setAdjustsImageWhenHighlighted(dims);
        button->setHighlighted(true);
        page->addSubview(button);
    };
    pressedButton(0, true);
    pressedButton(50, false);

    const auto bitmap = Renderer::render(*page, 2);
    EXPECT_TRUE(rendererNear(bitmap->pixelAt({ 20, 20 }), Color { 0.7, 0, 0, 1 }));
    EXPECT_TRUE(rendererNear(bitmap->pixelAt({ 5, 5 }), Color::white())) << "the page around the image stays as it is";
    EXPECT_TRUE(rendererNear(bitmap->pixelAt({ 70, 20 }), Color::fromRGB(0xff0000)));
}

TEST_F(RendererTest, ATextViewKeepsLongTextInsideItsFrame)
{
    auto page = View::make(Rect { 0, 0, 200, 200 });
    page->setBackgroundColor(Color::white());
    auto notes = View::make<TextView>(Rect { 0, 0, 200, 60 });
    std::string text;
    for (int line = 1; line <= 20; ++line)
        text += "第" + std::to_string(line) + "行更新说明\n";
    notes->setText(text);
    notes->setFont(platform::graphics::Font::system(15));
    page->addSubview(notes);

    const auto bitmap = Renderer::render(*page, 1);
    bool inkedInside = false;
    bool inkedBelow = false;
    for (double x = 0; x < 200; x += 1) {
        for (double y = 0; y < 200; y += 1) {
            if (bitmap->pixelAt({ x, y }).red < 0.5)
                (y < 60 ? inkedInside : inkedBelow) = true;
        }
    }
    EXPECT_TRUE(inkedInside);
    EXPECT_FALSE(inkedBelow);
}

TEST_F(RendererTest, AButtonsBackgroundImageMayFillItsBoundsKeepingItsProportions)
{
    // A wide picture, red in its left quarter and blue elsewhere, on two square buttons.
    auto surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 20);
    auto* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 0, 0, 10, 20);
    cairo_fill(cr);
    cairo_destroy(cr);
    const auto picture = Image::fromSurface(surface, 1);
    cairo_surface_destroy(surface);

    auto page = View::make(Rect { 0, 0, 100, 40 });
    for (const auto& [x, mode] : { std::pair { 0.0, platform::graphics::ContentMode::scaleToFill },
             std::pair { 50.0, platform::graphics::ContentMode::scaleAspectFill } }) {
        auto button = View::make<Button>(Rect { x, 0, 40, 40 });
        button->setBackgroundImage(picture);
        button->setBackgroundImageContentMode(mode);
        button->setClipsToBounds(true);
        page->addSubview(button);
    }
    const auto bitmap = Renderer::render(*page, 2);
    // Stretched, the red quarter reaches the top left; filled, it is cut off at the left.
    EXPECT_TRUE(rendererNear(bitmap->pixelAt({ 5, 5 }), Color::fromRGB(0xff0000)));
    EXPECT_TRUE(rendererNear(bitmap->pixelAt({ 55, 5 }), Color::fromRGB(0x0000ff)));
    EXPECT_TRUE(rendererNear(bitmap->pixelAt({ 85, 35 }), Color::fromRGB(0x0000ff)));
}

namespace {

// A view that counts the times its content is drawn; it draws a solid square over its bounds.
class CountingView : public View {
public:
    using View::View;
    void drawContent(platform::graphics::Canvas& canvas) const override
    {
        ++draws;
        canvas.fillRect(bounds(), Color::fromRGB(0x00ff00));
    }
    std::optional<Rect> contentDrawingBounds() const override { return bounds(); }
    mutable int draws { 0 };
};

bool samePixels(const platform::graphics::Bitmap& a, const platform::graphics::Bitmap& b)
{
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight())
        return false;
    cairo_surface_flush(a.surface());
    cairo_surface_flush(b.surface());
    const int rowBytes = a.pixelWidth() * 4;
    for (int y = 0; y < a.pixelHeight(); ++y) {
        const auto* rowA = cairo_image_surface_get_data(a.surface()) + y * cairo_image_surface_get_stride(a.surface());
        const auto* rowB = cairo_image_surface_get_data(b.surface()) + y * cairo_image_surface_get_stride(b.surface());
        if (std::memcmp(rowA, rowB, static_cast<std::size_t>(rowBytes)) != 0)
            return false;
    }
    return true;
}

} // namespace

TEST_F(RendererTest, WhatCannotBeSeenIsNotDrawnAndTheFrameIsTheSame)
{
    auto page = View::make(Rect { 0, 0, 200, 200 });
    page->setBackgroundColor(Color::white());
    // A pager that clips: its second page, with a card inside, lies beyond its right edge.
    auto pager = View::make(Rect { 0, 0, 200, 100 });
    pager->setClipsToBounds(true);
    auto shown = View::make<CountingView>(Rect { 10, 10, 50, 50 });
    auto nextPage = View::make(Rect { 200, 0, 200, 100 });
    nextPage->setBackgroundColor(Color::fromRGB(0xff0000));
    auto offCard = View::make<CountingView>(Rect { 10, 10, 50, 50 });
    nextPage->addSubview(offCard);
    pager->addSubview(shown);
    pager->addSubview(nextPage);
    page->addSubview(pager);
    // Below the pager: a view that an opaque sheet drawn later covers whole, one it covers in part,
    // and one under a sheet that is see-through.
    auto covered = View::make<CountingView>(Rect { 10, 110, 40, 40 });
    auto halfCovered = View::make<CountingView>(Rect { 90, 110, 40, 40 });
    auto underGlass = View::make<CountingView>(Rect { 150, 150, 40, 40 });
    page->addSubview(covered);
    page->addSubview(halfCovered);
    page->addSubview(underGlass);
    auto sheet = View::make(Rect { 0, 105, 110, 50 });
    sheet->setBackgroundColor(Color::fromRGB(0x2089fe));
    page->addSubview(sheet);
    auto glass = View::make(Rect { 145, 145, 50, 50 });
    glass->setBackgroundColor(Color::fromRGB(0x000000, 0.5));
    page->addSubview(glass);

    const auto bitmap = Renderer::render(*page, 2);
    EXPECT_EQ(shown->draws, 1);
    EXPECT_EQ(offCard->draws, 0) << "a card on a page beyond the pager's clip";
    EXPECT_EQ(covered->draws, 0) << "a view that an opaque sheet drawn later hides";
    EXPECT_EQ(halfCovered->draws, 1);
    EXPECT_EQ(underGlass->draws, 1);
    EXPECT_TRUE(rendererNear(bitmap->pixelAt({ 30, 30 }), Color::fromRGB(0x00ff00)));
    EXPECT_TRUE(rendererNear(bitmap->pixelAt({ 30, 130 }), Color::fromRGB(0x2089fe)));
    EXPECT_TRUE(rendererNear(bitmap->pixelAt({ 120, 130 }), Color::fromRGB(0x00ff00)));
    EXPECT_TRUE(rendererNear(bitmap->pixelAt({ 170, 170 }), Color { 0, 0.5, 0, 1 }));

    // What is left out changes no pixel: with the sheet see-through the covered view is drawn under
    // it, and made opaque again the frame is the one drawn before.
    sheet->setAlpha(0.99);
    const auto seeThrough = Renderer::render(*page, 2);
    EXPECT_EQ(covered->draws, 1);
    sheet->setAlpha(1);
    EXPECT_TRUE(samePixels(*Renderer::render(*page, 2), *bitmap));
}

TEST_F(RendererTest, AKeptFrameShowsNothingOfTheLastWhereAViewBecameTransparent)
{
    auto page = View::make(Rect { 0, 0, 100, 100 });
    page->setBackgroundColor(Color::white());
    auto card = View::make(Rect { 20, 20, 40, 40 });
    card->setBackgroundColor(Color::fromRGB(0xff0000));
    card->layer().shadowOpacity = 0.5;
    card->layer().shadowRadius = 4;
    card->layer().cornerRadius = 6;
    page->addSubview(card);
    auto label = View::make<Label>(Rect { 10, 70, 80, 20 });
    label->setText("礼包");
    page->addSubview(label);

    Renderer renderer;
    const auto& first = renderer.drawFrame(*page, 2);
    EXPECT_TRUE(rendererNear(first.pixelAt({ 40, 40 }), Color::fromRGB(0xff0000)));
    EXPECT_TRUE(samePixels(first, *Renderer::render(*page, 2)));
    // Moved, the card leaves nothing where it was: the opaque page paints over the whole last frame.
    card->setFrame({ 50, 20, 40, 40 });
    EXPECT_TRUE(samePixels(renderer.drawFrame(*page, 2), *Renderer::render(*page, 2)));
    EXPECT_TRUE(rendererNear(first.pixelAt({ 30, 40 }), Color::white()));

    // The page and the card turn transparent: the kept buffer shows the clear frame, not the last one.
    page->setBackgroundColor(Color::clear());
    card->setBackgroundColor(Color::fromRGB(0xff0000, 0.5));
    const auto& second = renderer.drawFrame(*page, 2);
    EXPECT_EQ(&second, &first) << "the same buffer, drawn again";
    EXPECT_EQ(second.pixelAt({ 5, 5 }).alpha, 0);
    const double cardAlpha = second.pixelAt({ 70, 40 }).alpha;
    EXPECT_TRUE(cardAlpha > 0.4 && cardAlpha < 0.9) << "the half-transparent card over its shadow, not the opaque card of before";
    EXPECT_TRUE(samePixels(second, *Renderer::render(*page, 2)));

    // Another scale takes a buffer of its own size.
    const auto& larger = renderer.drawFrame(*page, 3);
    EXPECT_EQ(larger.pixelWidth(), 300);
    EXPECT_TRUE(samePixels(larger, *Renderer::render(*page, 3)));
}
