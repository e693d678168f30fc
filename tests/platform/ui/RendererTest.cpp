#include "platform/graphics/Bitmap.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"

#include <gtest/gtest.h>

using namespace platform::ui;
using platform::testing::EnvironmentTest;

using RendererTest = EnvironmentTest;

namespace {

bool near(Color a, Color b)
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
    EXPECT_TRUE(near(bitmap->pixelAt({ 5, 5 }), Color::white()));
    // The red child is clipped by the card's rounded corner: the corner pixel stays white.
    EXPECT_TRUE(near(bitmap->pixelAt({ 21, 21 }), Color::white()));
    EXPECT_TRUE(near(bitmap->pixelAt({ 100, 30 }), Color::fromRGB(0xff0000)));
    EXPECT_TRUE(near(bitmap->pixelAt({ 100, 95 }), Color::fromRGB(0x2089fe)));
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
