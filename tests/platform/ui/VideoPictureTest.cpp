#include "platform/graphics/Image.h"
#include "platform/sdk/VideoPictureView.h"
#include "platform/testing/PixelCount.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/ui/Renderer.h"

#include <gtest/gtest.h>

using namespace platform::ui;
using platform::graphics::Color;
using platform::graphics::Image;
using platform::sdk::VideoPictureView;
using platform::sdk::VideoRenderMode;
using platform::testing::pixelsNear;

namespace {

// A view with a white cover and a player's picture over it.
class VideoPictureTest : public platform::testing::EnvironmentTest {
protected:
    VideoPictureTest()
    {
        cover->setBackgroundColor(Color::white());
        cover->addSubview(picture);
    }

    std::unique_ptr<platform::graphics::Bitmap> drawn()
    {
        cover->layoutIfNeeded();
        return Renderer::render(*cover, 1);
    }

    std::shared_ptr<View> cover = View::make(Rect { 0, 0, 100, 100 });
    std::shared_ptr<VideoPictureView> picture = View::make<VideoPictureView>();
};

} // namespace

TEST_F(VideoPictureTest, WithoutAFrameTheCoverShowsAndTouchesGoThrough)
{
    EXPECT_EQ(pixelsNear(*drawn(), { 0, 0, 100, 100 }, Color::white()), 100 * 100);
    EXPECT_EQ(picture->frame(), cover->bounds());
    EXPECT_FALSE(picture->isUserInteractionEnabled());
}

TEST_F(VideoPictureTest, ALyingFrameFitsWithBlackBarsOrFillsTheViewCropped)
{
    picture->setPicture(Image::filled(200, 100, Color::fromRGB(0xFF0000)));
    picture->setRenderMode(VideoRenderMode::fit);
    auto fit = drawn();
    EXPECT_EQ(pixelsNear(*fit, { 0, 25, 100, 50 }, Color::fromRGB(0xFF0000)), 100 * 50);
    EXPECT_EQ(pixelsNear(*fit, { 0, 0, 100, 25 }, Color::black()), 100 * 25);
    EXPECT_EQ(pixelsNear(*fit, { 0, 75, 100, 25 }, Color::black()), 100 * 25);

    picture->setRenderMode(VideoRenderMode::fill);
    EXPECT_EQ(pixelsNear(*drawn(), { 0, 0, 100, 100 }, Color::fromRGB(0xFF0000)), 100 * 100);
}
