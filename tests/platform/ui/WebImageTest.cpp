#include "platform/graphics/WebImageLoader.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebImage.h"
#include "platform/ui/Window.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using namespace platform::ui;
using platform::graphics::Image;
using platform::graphics::WebImageError;
using platform::graphics::WebImageLoader;
using platform::testing::EnvironmentTest;
using platform::testing::FakeReply;
using platform::testing::UiDriver;

namespace {

const std::string redURL = "https://img.example.com/red.png";
const std::string blueURL = "https://img.example.com/blue.png";

// Images told apart by their width: red ones are 2 pixels wide, blue ones 3.
class WebImageTest : public EnvironmentTest {
protected:
    void SetUp() override
    {
        env.server().route("/red.png", FakeReply::bytes(*Image::filled(2, 2, Color::fromRGB(0xff0000))->pngData(), "image/png"));
        env.server().route("/blue.png", FakeReply::bytes(*Image::filled(3, 3, Color::fromRGB(0x0000ff))->pngData(), "image/png"));
    }

    static int widthOf(const std::shared_ptr<Image>& image) { return image ? image->pixelWidth() : 0; }
};

} // namespace

TEST_F(WebImageTest, AViewGivenAnotherAddressNeverShowsTheFirstImage)
{
    env.server().setHoldsReplies(true);
    auto view = View::make<ImageView>(Rect { 0, 0, 60, 60 });
    std::vector<std::string> completions;
    WebImage::setImage(*view, redURL, [&](auto, int) { completions.push_back("red"); });
    WebImage::setImage(*view, blueURL, [&](auto, int) { completions.push_back("blue"); });

    // The first reply arrives last and changes nothing.
    env.server().deliverHeldReply(1);
    env.pump();
    EXPECT_EQ(widthOf(view->image()), 3);
    env.server().deliverHeldReply(0);
    env.pump();
    EXPECT_EQ(widthOf(view->image()), 3);
    EXPECT_EQ(completions, std::vector<std::string> { "blue" });
}

TEST_F(WebImageTest, AnEmptyAddressLoadsNothingClearsNothingAndDropsTheLoadUnderWay)
{
    env.server().setHoldsReplies(true);
    auto view = View::make<ImageView>(Rect { 0, 0, 60, 60 });
    auto shown = Image::filled(5, 5, Color::black());
    view->setImage(shown);
    WebImage::setImage(*view, redURL);
    EXPECT_EQ(view->image(), nullptr) << "a valid address clears the old picture while it loads";

    view->setImage(shown);
    int error = -1;
    WebImage::setImage(*view, "", [&](auto, int code) { error = code; });
    env.server().deliverHeldReply(0);
    env.pump();
    EXPECT_EQ(view->image(), shown);
    EXPECT_EQ(error, static_cast<int>(WebImageError::invalidURL));
    EXPECT_EQ(env.server().requests().size(), 1u);
}

TEST_F(WebImageTest, AFailedLoadKeepsThePlaceholderAndReportsTheError)
{
    env.server().route("/broken.png", FakeReply::text("nope", 500));
    auto view = View::make<ImageView>(Rect { 0, 0, 60, 60 });
    auto placeholder = Image::filled(1, 1, Color::fromRGB(0xe2e2e2));
    int error = 0;
    WebImage::setImage(*view, "https://img.example.com/broken.png", [&](auto, int code) { error = code; }, placeholder);
    env.pump();
    EXPECT_EQ(view->image(), placeholder);
    EXPECT_NE(error, 0);
}

TEST_F(WebImageTest, ButtonsTakeImagesAndBackgroundsPerState)
{
    auto button = View::make<Button>(Rect { 0, 0, 80, 40 });
    WebImage::setImage(*button, redURL, ControlState::normal);
    WebImage::setBackgroundImage(*button, blueURL, ControlState::selected);
    env.pump();
    EXPECT_EQ(widthOf(button->image(ControlState::normal)), 2);
    EXPECT_EQ(widthOf(button->backgroundImage(ControlState::selected)), 3);
    EXPECT_EQ(button->backgroundImage(ControlState::normal), nullptr);

    // A cached image is shown at once, with no turn of the loop.
    WebImage::setImage(*button, blueURL, ControlState::selected);
    EXPECT_EQ(widthOf(button->image(ControlState::selected)), 3);
}

TEST_F(WebImageTest, AReusedRowShowsOnlyItsOwnRecordsPicture)
{
    // Each row's picture is slow; the rows scroll away and back before the first arrives.
    env.server().setHoldsReplies(true);
    auto screen = std::make_shared<ViewController>();
    UiDriver ui(env);
    ui.boot(screen);
    auto table = View::make<TableView>(Rect { 0, 0, 375, 88 });
    table->numberOfRows = [](int) { return 40; };
    table->cellForRow = [](TableView& view, IndexPath path) {
        auto cell = view.dequeueReusableCell("Row");
        if (!cell) {
            cell = View::make<TableViewCell>("Row");
            cell->contentView().addSubview(View::make<ImageView>(Rect { 0, 0, 44, 44 }));
        }
        auto& icon = static_cast<ImageView&>(*cell->contentView().subviews().back());
        WebImage::setImage(icon, path.row < 2 ? redURL : blueURL);
        return cell;
    };
    screen->view()->addSubview(table);
    ui.pump();
    // Rows 0 and 1 ask for red; two rows further down their cells serve rows 2 and 3, which ask for
    // blue. Blue comes first, then the late red.
    ASSERT_TRUE(ui.scrollTo(*table, { 0, 88 }));
    ASSERT_EQ(env.server().heldReplyCount(), 2u);
    while (env.server().heldReplyCount() > 0)
        env.server().deliverHeldReply(env.server().heldReplyCount() - 1);
    env.pump();
    for (int row : { 2, 3 }) {
        auto* cell = table->cellForRowAt({ 0, row });
        auto& icon = static_cast<ImageView&>(*cell->contentView().subviews().back());
        EXPECT_EQ(widthOf(icon.image()), 3) << "row " << row;
    }
}
