#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/KZAverageShowView.h"
#include "foundation/ui/KZSubControlTableViewCell.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "tests/support/AppTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform::ui;
using design::h;
using design::hex;
using design::w;

namespace {

class KZAverageShowViewTest : public AppTest {
protected:
    KZAverageShowViewTest()
    {
        ui.boot(screen);
        screen->view()->setBackgroundColor(hex("#2B2F3A"));
        screen->view()->addSubview(strip);
    }

    KZSubControlEntity entity(std::string name, std::string image)
    {
        return { name, image, false, [this, name, image] { tapped.push_back(name + image); } };
    }

    KZSubControlTableViewCell& cell(std::size_t index) { return dynamic_cast<KZSubControlTableViewCell&>(strip->item(index)); }
    std::vector<bool> underlines()
    {
        std::vector<bool> shown;
        for (std::size_t index = 0; index < strip->itemCount(); ++index)
            shown.push_back(!cell(index).lineView().isHidden());
        return shown;
    }

    std::shared_ptr<ViewController> screen = std::make_shared<ViewController>();
    std::shared_ptr<KZAverageShowView> strip = View::make<KZAverageShowView>(Rect { 0, 300, 360, 60 });
    platform::testing::UiDriver ui { env };
    std::vector<std::string> tapped;
};

} // namespace

TEST_F(KZAverageShowViewTest, ItemsShareTheStripAndOnlyTheOwnerMovesTheUnderline)
{
    strip->updateControlData(std::vector { entity("云游戏", ""), entity("最近在玩", ""), entity("我的收藏", "") });
    ui.pump();
    ASSERT_EQ(strip->itemCount(), 3u);
    for (std::size_t index = 0; index < 3; ++index)
        EXPECT_EQ(strip->item(index).frame(), (Rect { 120.0 * static_cast<double>(index), 0, 120, 60 })) << index;
    EXPECT_EQ(underlines(), (std::vector { false, false, false }));

    strip->selectTabByIndex(1);
    ui.pump();
    EXPECT_EQ(underlines(), (std::vector { false, true, false }));
    const auto& line = cell(1).lineView();
    EXPECT_EQ(line.backgroundColor(), hex("#2089FE"));
    EXPECT_NEAR(line.frame().width(), w(100), 1e-9);
    EXPECT_NEAR(line.frame().maxY(), 60, 1e-9);

    // A tap runs the item's action and leaves the underline where it was.
    ASSERT_TRUE(ui.tapText("我的收藏"));
    ui.pump();
    EXPECT_EQ(tapped, (std::vector<std::string> { "我的收藏" }));
    EXPECT_EQ(underlines(), (std::vector { false, true, false }));

    for (const std::int32_t outside : { -1, 3 }) {
        strip->selectTabByIndex(2);
        strip->selectTabByIndex(outside);
        ui.pump();
        EXPECT_EQ(underlines(), (std::vector { false, false, false })) << outside;
    }
    ui.screenshotNamed("equal-width-strip-texts");
}

TEST_F(KZAverageShowViewTest, AnItemShowsItsIconAndItsTitleByItsKind)
{
    strip->setFrame({ 0, 300, 360, 80 });
    strip->updateControlData(std::vector { entity("游客", "home_login_btn_tourist"), entity("", "loading_btn_loading_QQ"), entity("文字", "") });
    strip->selectTabByIndex(0);
    ui.pump();
    ASSERT_EQ(strip->itemCount(), 3u);

    auto& both = cell(0);
    EXPECT_FALSE(both.iconImg().isHidden());
    EXPECT_NEAR(both.iconImg().frame().width(), w(90), 1e-9);
    EXPECT_NEAR(both.iconImg().frame().midX(), 60, 1e-9);
    EXPECT_EQ(both.iconImg().frame().y(), 0);
    EXPECT_EQ(both.nameLabel().textColor(), platform::graphics::Color::white());
    EXPECT_NEAR(both.nameLabel().frame().y(), both.iconImg().frame().maxY() + h(15), 1e-9);

    // Icons only, as the login ways show them.
    EXPECT_TRUE(cell(1).nameLabel().isHidden());
    EXPECT_FALSE(cell(1).iconImg().isHidden());

    // A text item's black title stands where the icon's middle would be.
    auto& text = cell(2);
    EXPECT_TRUE(text.iconImg().isHidden());
    EXPECT_EQ(text.nameLabel().textColor(), platform::graphics::Color::black());
    EXPECT_NEAR(text.nameLabel().frame().y(), w(90) - h(45), 1e-9);
    ui.screenshotNamed("equal-width-strip-icons");

    // Found by its image, a tap runs that item's action only; one without an action does nothing.
    ASSERT_TRUE(ui.tap(*ui.findIdentifier("loading_btn_loading_QQ")));
    EXPECT_EQ(tapped, (std::vector<std::string> { "loading_btn_loading_QQ" }));
    strip->controlArray[2].actionblock = nullptr;
    strip->reloadData();
    ui.pump();
    ASSERT_TRUE(ui.tapText("文字"));
    EXPECT_EQ(tapped.size(), 1u);
}

TEST_F(KZAverageShowViewTest, AMissingListKeepsTheItemsAndANewOneReplacesThem)
{
    strip->updateControlData(std::vector { entity("", "loading_btn_loading_QQ"), entity("", "loading_btn_loading_wechat") });
    strip->updateControlData(std::nullopt);
    ui.pump();
    EXPECT_EQ(strip->itemCount(), 2u);
    strip->updateControlData(std::vector { entity("", "home_login_btn_tourist") });
    ui.pump();
    ASSERT_EQ(strip->itemCount(), 1u);
    EXPECT_EQ(strip->item(0).frame().width(), 360);
    EXPECT_EQ(ui.findIdentifier("loading_btn_loading_QQ"), nullptr);
}
